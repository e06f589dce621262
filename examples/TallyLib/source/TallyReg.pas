unit TallyReg;

interface

implementation

end.
