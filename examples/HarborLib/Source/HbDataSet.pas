unit HbDataSet;

{ A data set over the data access layer. }

interface

implementation

end.
