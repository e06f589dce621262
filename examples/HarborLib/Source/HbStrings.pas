unit HbStrings;

{ String helpers. }

interface

implementation

end.
