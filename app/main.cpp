#include "app/run.h"
#include "platform/platform.h"

int main(int argc, char** argv)
{
    // Nothing may end the process with an abort, not even a failure to split the
    // arguments: the runtime's last resort prints the "Error: " line too.
    ReportTerminationAsError();
    platform::PrepareProcess();
    // The locale's time separator is read as the program starts.
    platform::TimeSeparator();
    return RunQuillan(platform::Arguments(argc, argv));
}
