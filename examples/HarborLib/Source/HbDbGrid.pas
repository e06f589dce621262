unit HbDbGrid;

{ A data-aware grid. }

interface

implementation

end.
