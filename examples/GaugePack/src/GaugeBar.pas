unit GaugeBar;

interface

implementation

end.
