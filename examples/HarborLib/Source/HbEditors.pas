unit HbEditors;

{ Property editors. }

interface

implementation

end.
