unit ClockReg;

interface

implementation

end.
