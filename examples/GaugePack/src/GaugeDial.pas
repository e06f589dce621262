unit GaugeDial;

interface

implementation

end.
