unit GaugeEditor;

interface

implementation

end.
