#include "app/run.h"
#include "app/system.h"
#include "platform/platform.h"

int main(int argc, char** argv)
{
    // Nothing may end the process with an abort, not even a failure to split the
    // arguments: the runtime's last resort prints the "Error: " line too.
    ReportTerminationAsError();
    platform::PrepareProcess();
    // The system's rules, the locale's time separator among them, are read as the
    // program starts.
    const System system = TheSystem();
    return RunQuillan(platform::Arguments(argc, argv), system);
}
