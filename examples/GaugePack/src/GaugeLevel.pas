unit GaugeLevel;

interface

implementation

end.
