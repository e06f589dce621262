unit GaugeReg;

interface

implementation

end.
