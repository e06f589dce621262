unit TallyCount;

interface

implementation

end.
