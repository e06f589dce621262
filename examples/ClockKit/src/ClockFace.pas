unit ClockFace;

interface

implementation

end.
