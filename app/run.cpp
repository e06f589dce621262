#include "app/run.h"

#include "app/convert.h"
#include "app/credits.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

void PrintFailure(std::exception_ptr failure)
{
    std::printf("Error: %s\n", FailureMessage(failure).c_str());
}

[[noreturn]] void ReportTermination()
{
    PrintFailure(std::current_exception());
    std::fflush(stdout);
    std::_Exit(1);
}

int Convert(const std::vector<std::string>& arguments)
{
    std::printf("%s\n", CreditLine().c_str());
    if (arguments.empty()) {
        std::printf("Type: Quillan.exe delphiprj.dpk\n\n\nContacts: %s\n",
                    ContactAddress().c_str());
        return 1;
    }
    std::printf("Wait...\n");
    const RunNames names =
        MakeRunNames(arguments[0], platform::ProgramDirectory(), platform::IsLeadByte);
    ConvertPackage(names);
    std::printf("Files %s && %s created.\n", Printable(names.ProjectPath).c_str(),
                Printable(names.SourceFilePath).c_str());
    return 0;
}

} // namespace

int RunQuillan(const std::vector<std::string>& arguments)
{
    try {
        std::printf("\n%s\n", ProductLine().c_str());
        return Convert(arguments);
    } catch (...) {
        PrintFailure(std::current_exception());
        return 1;
    }
}

void ReportTerminationAsError()
{
    std::set_terminate(ReportTermination);
}
