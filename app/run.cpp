#include "app/run.h"

#include "app/convert.h"
#include "app/credits.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// The program as users type it, for the usage text. On Windows "/?" asks for help as
// it does for the system's own commands; elsewhere it is a path like any other.
#ifdef _WIN32
constexpr char kProgramName[] = "Quillan.exe";
constexpr bool kSlashQuestionIsHelp = true;
#else
constexpr char kProgramName[] = "quillan";
constexpr bool kSlashQuestionIsHelp = false;
#endif

enum class Request { NoArgument, Help, Version, Convert };

// Only a lone argument can ask for help or the version: with more than one, the first
// is the package source, as always. A package that really is called "--help.dpk" is
// converted as "./--help".
Request RequestOf(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return Request::NoArgument;
    if (arguments.size() > 1)
        return Request::Convert;
    const std::string& argument = arguments[0];
    if (argument == "--help" || argument == "-h" || (kSlashQuestionIsHelp && argument == "/?"))
        return Request::Help;
    if (argument == "--version")
        return Request::Version;
    return Request::Convert;
}

void PrintUsage()
{
    std::printf("Type: %s delphiprj.dpk\n\n\nContacts: %s\n", kProgramName,
                ContactAddress().c_str());
}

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

int RunRequest(const std::vector<std::string>& arguments)
{
    switch (RequestOf(arguments)) {
    case Request::NoArgument:
        PrintUsage();
        return 1;
    case Request::Help:
        PrintUsage();
        return 0;
    case Request::Version:
        return 0;
    case Request::Convert:
        break;
    }
    std::printf("Wait...\n");
    const RunNames names =
        MakeRunNames(arguments[0], platform::ProgramDirectory(), platform::IsLeadByte);
    ConvertPackage(names);
    std::printf("Files %s && %s created.\n", Printable(names.projectPath).c_str(),
                Printable(names.sourceFilePath).c_str());
    return 0;
}

} // namespace

int RunQuillan(const std::vector<std::string>& arguments)
{
    try {
        std::printf("\n%s\n%s\n", ProductLine().c_str(), CreditLine().c_str());
        return RunRequest(arguments);
    } catch (...) {
        PrintFailure(std::current_exception());
        return 1;
    }
}

void ReportTerminationAsError()
{
    std::set_terminate(ReportTermination);
}
