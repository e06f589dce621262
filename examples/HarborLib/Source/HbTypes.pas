unit HbTypes;

{ Basic types shared by every Harbor package. }

interface

implementation

end.
