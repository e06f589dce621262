unit HbControls;

{ Base classes of the visual controls. }

interface

implementation

end.
