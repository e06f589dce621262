unit AlarmTimer;

interface

implementation

end.
