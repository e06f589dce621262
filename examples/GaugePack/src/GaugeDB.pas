unit GaugeDB;

interface

implementation

end.
