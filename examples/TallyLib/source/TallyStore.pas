unit TallyStore;

interface

implementation

end.
