#include "app/run.h"

#include "app/convert.h"
#include "app/credits.h"
#include "app/group.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// The program as users type it, for the usage text. On Windows "/?" asks for help as
// it does for the system's own commands; elsewhere it is a path like any other.
// File names are compared case-blind where the file system does.
#ifdef _WIN32
constexpr char kProgramName[] = "Quillan.exe";
constexpr bool kSlashQuestionIsHelp = true;
constexpr bool kCaseBlindFileNames = true;
constexpr char kFolderDelimiter = '\\';
#else
constexpr char kProgramName[] = "quillan";
constexpr bool kSlashQuestionIsHelp = false;
constexpr bool kCaseBlindFileNames = false;
constexpr char kFolderDelimiter = '/';
#endif

/// True when the tool's text is UTF-8, whose controls beyond ASCII's Printable shows too.
bool TextIsUtf8()
{
    return platform::SystemCodePage().utf8;
}

/// The text as a line of the console shows it.
AnsiString Shown(std::string_view text)
{
    return Printable(text, TextIsUtf8());
}

const char kGroupOption[] = "--group";
const char kIntoOption[] = "--into";

/// What the options before the package or --group ask for.
struct RunOptions {
    AnsiString outputFolder; // --into FOLDER, ending in a delimiter; "" beside the sources
    bool complete = true; // false when an option lacks its value
};

/// Takes the options from the front of arguments: "--into FOLDER", where the outputs are
/// written. The rest are the arguments of the request.
RunOptions TakeOptions(std::vector<std::string>& arguments)
{
    RunOptions options;
    std::size_t taken = 0;
    while (taken < arguments.size() && arguments[taken] == kIntoOption) {
        if (taken + 1 >= arguments.size() || arguments[taken + 1].empty()) {
            options.complete = false;
            break;
        }
        options.outputFolder = arguments[taken + 1];
        if (!IsPathDelimiter(options.outputFolder.back()))
            options.outputFolder += kFolderDelimiter;
        taken += 2;
    }
    arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(taken));
    return options;
}

enum class Request { NoArgument, Help, Version, Convert, Group };

// Only a lone argument can ask for help or the version: with more than one, the first
// is the package source, as always. A package that really is called "--help.dpk" is
// converted as "./--help". "--group" first always asks for a group.
Request RequestOf(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return Request::NoArgument;
    if (arguments[0] == kGroupOption)
        return Request::Group;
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
    std::printf("Type: %s delphiprj.dpk\n"
                "  or: %s --group library.bpg delphiprj.dpk...\n\n\nContacts: %s\n",
                kProgramName, kProgramName, ContactAddress().c_str());
}

/// Where this installation takes its template from, for the help text.
std::string TemplateLocation()
{
    try {
        return Shown(platform::ProgramDirectory() + "defpackage.bpt");
    } catch (...) {
        return "defpackage.bpt in the program's own folder, which cannot be found now";
    }
}

void PrintHelp()
{
    PrintUsage();
    std::printf("\n"
                "%s converts a Delphi package source into a C++ Builder 6 package project.\n"
                "It reads PACKAGE.dpk (any extension given is replaced by .dpk) and writes\n"
                "beside it PACKAGE.bpk, the project file, and PACKAGE.cpp, the package main\n"
                "source, replacing files of those names.\n"
                "\n"
                "With --group GROUP PACKAGE..., it converts each package in turn, then writes\n"
                "the project group GROUP.bpg, which builds their libraries, each after the\n"
                "packages of the group it requires; only when every package was written.\n"
                "\n"
                "The project file is made from the template\n"
                "  %s\n"
                "\n"
                "Exit status: 0 when every file was written, 1 when no package was named or\n"
                "the run failed, with one line \"Error: ...\" for each failure. Warnings about\n"
                "what was not read go to standard error and change neither. The README says\n"
                "more.\n",
                kProgramName, TemplateLocation().c_str());
}

/// Prints a warning on standard error, after everything printed so far, so that the two
/// keep their order when they go to the same place.
void PrintWarning(const AnsiString& warning)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Warning: %s\n", Shown(warning).c_str());
    std::fflush(stderr);
}

/// Prints the "Error: " line on standard output and, when the failure has one, its note
/// on standard error after it.
void PrintFailure(std::exception_ptr failure)
{
    std::printf("Error: %s\n", FailureMessage(failure, TextIsUtf8()).c_str());
    const AnsiString note = FailureNote(failure, TextIsUtf8());
    if (note.empty())
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "Note: %s\n", note.c_str());
    std::fflush(stderr);
}

/// Prints what a converted package tells: its warnings, then the files written.
void PrintConverted(const RunNames& names, const Warnings& warnings)
{
    for (const AnsiString& warning : warnings)
        PrintWarning(warning);
    std::printf("Files %s && %s created.\n", Shown(names.projectPath).c_str(),
                Shown(names.sourceFilePath).c_str());
}

[[noreturn]] void ReportTermination()
{
    PrintFailure(std::current_exception());
    std::fflush(stdout);
    std::_Exit(1);
}

/// The conversions of a group, each printed as a run of its own would print it after the
/// banner, then the group; the group is written only when every package was. Every source
/// is read first, so that each project finds the packages of the group it requires.
int RunGroup(const std::vector<std::string>& arguments, const RunOptions& options)
{
    const CodePage codePage = platform::SystemCodePage();
    const UpperMapping fileNameFold = kCaseBlindFileNames ? codePage.upper : nullptr;
    const GroupNames names =
        MakeGroupNames(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                       platform::ProgramDirectory(), platform::FullPath, codePage, fileNameFold,
                       options.outputFolder);
    const SharedTemplate sharedTemplate = ReadSharedTemplate(names.packages[0].templatePath);
    std::vector<FileText> sources(names.packages.size());
    std::vector<std::exception_ptr> unread(names.packages.size());
    std::vector<const FileText*> read(names.packages.size(), nullptr);
    for (std::size_t i = 0; i < names.packages.size(); ++i) {
        try {
            sources[i] = platform::ReadFile(names.packages[i].sourcePath);
            read[i] = &sources[i];
        } catch (...) {
            unread[i] = std::current_exception();
        }
    }
    const std::vector<ProjectPlace> places =
        PlaceGroup(names, read, platform::FullPath, fileNameFold, codePage);

    std::vector<GroupMember> members;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < names.packages.size(); ++i) {
        const RunNames& package = names.packages[i];
        std::printf("Wait...\n");
        try {
            if (unread[i])
                std::rethrow_exception(unread[i]);
            Project project =
                ConvertPackage(package, std::move(sources[i]), sharedTemplate, places[i]);
            PrintConverted(package, project.warnings);
            members.push_back(
                {package.baseName, package.projectPath, std::move(project.requiresList)});
        } catch (...) {
            PrintFailure(std::current_exception());
            ++failed;
        }
    }
    if (failed > 0)
        throw Exception(GroupNotWritten(names.groupPath, failed, names.packages.size()));
    for (const AnsiString& warning : WriteProjectGroup(names.groupPath, members, fileNameFold))
        PrintWarning(warning);
    std::printf("Group %s created.\n", Shown(names.groupPath).c_str());
    return 0;
}

int RunRequest(std::vector<std::string> arguments)
{
    const RunOptions options = TakeOptions(arguments);
    if (!options.complete) {
        PrintUsage();
        return 1;
    }
    switch (RequestOf(arguments)) {
    case Request::NoArgument:
        PrintUsage();
        return 1;
    case Request::Help:
        PrintHelp();
        return 0;
    case Request::Version:
        return 0;
    case Request::Group:
        // A group and at least one package.
        if (arguments.size() < 3) {
            PrintUsage();
            return 1;
        }
        return RunGroup(arguments, options);
    case Request::Convert:
        break;
    }
    std::printf("Wait...\n");
    const RunNames names = MakeRunNames(arguments[0], platform::ProgramDirectory(),
                                        platform::IsLeadByte, options.outputFolder);
    if (arguments.size() > 1)
        PrintWarning(IgnoredArgumentsWarning(arguments.size() - 1, names.sourcePath));
    const CodePage codePage = platform::SystemCodePage();
    PrintConverted(names, ConvertPackage(names, kCaseBlindFileNames ? codePage.upper : nullptr));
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
