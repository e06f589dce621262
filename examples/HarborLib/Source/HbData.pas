unit HbData;

{ The data access layer. }

interface

implementation

end.
