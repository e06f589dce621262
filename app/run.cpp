#include "app/run.h"

#include "app/convert.h"
#include "app/credits.h"
#include "app/group.h"
#include "platform/platform.h"
#include "text/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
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
const char kLibSuffixOption[] = "--lib-suffix";

/// Takes the "--lib-suffix TEXT" options that stand first out of arguments and returns
/// the last one's TEXT; nothing when there is none. Throws Exception for one that has no
/// TEXT after it.
std::optional<AnsiString> TakeLibSuffix(std::vector<std::string>& arguments)
{
    std::optional<AnsiString> suffix;
    while (!arguments.empty() && arguments[0] == kLibSuffixOption) {
        if (arguments.size() < 2)
            throw Exception(AnsiString(kLibSuffixOption) + " needs the suffix after it");
        suffix = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    return suffix;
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
/// banner, then the group; the group is written only when every package was.
int RunGroup(const std::vector<std::string>& arguments, const std::optional<AnsiString>& libSuffix)
{
    const CodePage codePage = platform::SystemCodePage();
    // File names are compared case-blind where the file system does.
    const UpperMapping fileNameFold = platform::kCaseBlindFileNames ? codePage.upper : nullptr;
    GroupNames names =
        MakeGroupNames(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                       platform::ProgramDirectory(), platform::FullPath, codePage, fileNameFold);
    for (RunNames& package : names.packages)
        package.libSuffix = libSuffix;
    const SharedTemplate sharedTemplate = ReadSharedTemplate(names.packages[0].templatePath);
    // Where names are not case-blind, each folder is listed once for all its packages'
    // options files.
    OptionsFileFinder optionsFiles(!platform::kCaseBlindFileNames);
    std::vector<GroupMember> members;
    std::size_t failed = 0;
    for (const RunNames& package : names.packages) {
        std::printf("Wait...\n");
        try {
            Project project = ConvertPackage(package, sharedTemplate, optionsFiles);
            PrintConverted(package, project.warnings);
            members.push_back({package.baseName, package.projectPath,
                               std::move(project.requiresList), std::move(project.libraryName)});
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
    const std::optional<AnsiString> libSuffix = TakeLibSuffix(arguments);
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
        return RunGroup(arguments, libSuffix);
    case Request::Convert:
        break;
    }
    std::printf("Wait...\n");
    RunNames names = MakeRunNames(arguments[0], platform::ProgramDirectory(), platform::IsLeadByte);
    names.libSuffix = libSuffix;
    if (arguments.size() > 1)
        PrintWarning(IgnoredArgumentsWarning(arguments.size() - 1, names.sourcePath));
    PrintConverted(names, ConvertPackage(names));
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
