unit HbGrid;

{ A string grid. }

interface

implementation

end.
