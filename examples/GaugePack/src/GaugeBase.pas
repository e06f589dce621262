unit GaugeBase;

interface

implementation

end.
