unit GaugeConsts;

interface

implementation

end.
