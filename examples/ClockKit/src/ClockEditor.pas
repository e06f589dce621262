unit ClockEditor;

interface

implementation

end.
