unit HbReg;

{ Registers the components and their editors. }

interface

implementation

end.
