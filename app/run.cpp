#include "app/run.h"

#include "app/convert.h"
#include "app/credits.h"
#include "app/group.h"
#include "output/group_closure.h"
#include "platform/platform.h"
#include "text/command_options.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/printable.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace {

/// The text as a line of the console shows it.
AnsiString Shown(std::string_view text, const System& system)
{
    return Printable(text, system.codePage.utf8);
}

/// The rules of the command line on this system.
CommandRules Rules(const System& system)
{
    return {system.program, system.slashQuestionIsHelp, system.codePage};
}

void PrintUsage(const System& system)
{
    std::printf("Type: %s delphiprj.dpk\n"
                "  or: %s --group library.bpg delphiprj.dpk...\n\n\nContacts: %s\n",
                system.program, system.program, ContactAddress().c_str());
}

/// Where this installation takes its template from, for the help text.
std::string TemplateLocation(const System& system)
{
    try {
        return Shown(TemplatePath(system), system);
    } catch (...) {
        return "defpackage.bpt in the program's own folder, which cannot be found now";
    }
}

/// The text in lines of at most 78 columns, each after the indent, broken at blanks.
std::string Wrapped(std::string_view text, std::string_view indent)
{
    constexpr std::size_t kWidth = 78;
    std::string lines;
    std::string line(indent);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(at, end - at);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
            lines += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size())
            line += ' ';
        line += word;
        at = end + 1;
    }
    return lines + line + "\n";
}

void PrintHelp(const System& system)
{
    PrintUsage(system);
    std::printf("\n"
                "%s converts a Delphi package source into a C++ Builder 6 package project.\n"
                "It reads PACKAGE.dpk (any extension given is replaced by .dpk) and writes\n"
                "beside it PACKAGE.bpk, the project file, and PACKAGE.cpp, the package main\n"
                "source. A file of those names that held other bytes is kept as PACKAGE.~bpk\n"
                "or PACKAGE.~cpp, replacing an older backup; the main source only when more\n"
                "than its \"// Generated:\" line changed.\n"
                "\n"
                "With --group GROUP PACKAGE..., it converts each package in turn, then writes\n"
                "the project group GROUP.bpg (the old one kept as GROUP.~bpg), which builds\n"
                "their libraries, each after the packages of the group it requires; only when\n"
                "every package was written. @FILE stands for the packages named in FILE, one\n"
                "a line (empty lines and lines beginning with # skipped).%s\n"
                "\n"
                "Options, before the package or --group:\n",
                system.program,
                system.expandsWildcards ? " The tool expands\n"
                                          "* and ? in a package's file name itself."
                                        : "");
    for (const OptionEntry& option : OptionTable()) {
        const std::string name =
            std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        std::printf("  %s\n%s", name.c_str(), Wrapped(option.help, "      ").c_str());
    }
    std::printf("\n"
                "The project file is made from the template\n"
                "  %s\n"
                "\n"
                "Exit status: 0 when every file was written (with --check: every output is\n"
                "up to date), 2 with --check when an output would change, 1 when no package\n"
                "was named or the run failed, with one line \"Error: ...\" for each failure.\n"
                "Warnings about what was not read go to standard error and change neither.\n"
                "A package whose name begins with '-' is given as ./-name. The README says\n"
                "more.\n",
                TemplateLocation(system).c_str());
}

/// Prints a warning on standard error, after everything printed so far, so that the two
/// keep their order when they go to the same place.
void PrintWarning(const AnsiString& warning, const System& system)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Warning: %s\n", Shown(warning, system).c_str());
    std::fflush(stderr);
}

/// Prints the "Error: " line on standard output and, when the failure has one, its note
/// on standard error after it.
void PrintFailure(std::exception_ptr failure, bool utf8)
{
    const FailureText text = DescribeFailure(failure, utf8);
    std::printf("Error: %s\n", text.message.c_str());
    if (text.note.empty())
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "Note: %s\n", text.note.c_str());
    std::fflush(stderr);
}

/// Prints what a converted package tells: its warnings, then the files written or, in a
/// check, those that would change. Returns true when something would change.
bool PrintConverted(const RunNames& names, const Project& project, bool check, const System& system)
{
    for (const AnsiString& warning : project.warnings)
        PrintWarning(warning, system);
    if (!check) {
        std::printf("Files %s && %s created.\n", Shown(names.projectPath, system).c_str(),
                    Shown(names.sourceFilePath, system).c_str());
        return false;
    }
    for (const AnsiString& path : project.wouldChange)
        std::printf("%s would change\n", Shown(path, system).c_str());
    if (project.wouldChange.empty())
        std::printf("Files %s && %s are up to date.\n", Shown(names.projectPath, system).c_str(),
                    Shown(names.sourceFilePath, system).c_str());
    return !project.wouldChange.empty();
}

/// The exit status of a check: 2 when something would change.
int CheckStatus(bool wouldChange)
{
    return wouldChange ? 2 : 0;
}

[[noreturn]] void ReportTermination()
{
    // The runtime calls this with nothing to hand it the system's rules: it asks itself.
    PrintFailure(std::current_exception(), platform::SystemCodePage().utf8);
    std::fflush(stdout);
    std::_Exit(1);
}

/// Where --into puts the outputs: the folder ending in a delimiter; "" beside the sources.
AnsiString OutputFolder(const RunOptions& options, const System& system)
{
    if (!options.into)
        return AnsiString();
    AnsiString folder = *options.into;
    if (folder.empty())
        throw Exception("--into names no folder",
                        "type the folder the projects go into: --into FOLDER");
    if (!IsPathDelimiter(folder.back()))
        folder += system.folderDelimiter;
    return folder;
}

/// The conversions of a group, each printed as a run of its own would print it after the
/// banner, then the group; the group is written only when every package was.
int RunGroup(const AnsiString& group, const std::vector<AnsiString>& packages,
             const RunOptions& options, const AnsiString& outputFolder, const System& system)
{
    const AnsiString& templatePath = TemplatePath(system);
    const CodePage& codePage = system.codePage;
    const UpperMapping fileNameFold = system.fileNameFold;
    std::vector<std::string> arguments = {group};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    const GroupNames names = MakeGroupNames(arguments, platform::FullPath, platform::FileIdOf,
                                            codePage, fileNameFold, outputFolder);
    // What would keep the group from being written stops the run before any package is;
    // its folder may be the one --into makes.
    try {
        platform::CheckWritable(names.groupPath);
    } catch (const EFCreateError& e) {
        if (outputFolder.empty() || e.Fault() != FileFault::NoSuchFolder)
            throw;
    }
    const std::vector<ProjectPaths> projects(names.packages.begin(), names.packages.end());
    const std::vector<GroupTarget> targets =
        MakeGroupTargets(names.groupPath, projects, platform::RealPath, codePage, fileNameFold);
    for (const AnsiString& warning : CheckGroupTargets(names.groupPath, targets))
        PrintWarning(warning, system);
    const SharedTemplate sharedTemplate = ReadSharedTemplate(templatePath);
    // Where names are not case-blind, each folder is listed once for all its packages'
    // options files.
    OptionsFileFinder optionsFiles(!system.caseBlindFileNames, system);
    // Every source is read first, so that each project finds the packages of the group it
    // requires; a source that cannot be read fails its package alone.
    std::vector<RunNames> runs = names.packages; // each as its source was found
    for (RunNames& run : runs)
        run.libSuffix = options.libSuffix;
    // Each is parsed once, for the group and for its own project.
    std::vector<ParsedSource> sources(runs.size());
    std::vector<std::exception_ptr> unread(runs.size());
    std::vector<const ParsedSource*> read(runs.size(), nullptr);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        try {
            sources[i] = ParseSource(ReadPackageSource(runs[i], codePage.isLeadByte),
                                     runs[i].baseName, codePage);
            read[i] = &sources[i];
        } catch (...) {
            unread[i] = std::current_exception();
        }
    }
    const std::vector<ProjectPlace> places =
        PlaceGroup(projects, read, platform::FullPath, fileNameFold, codePage);

    std::vector<GroupMember> members;
    std::size_t failed = 0;
    bool changed = false;
    for (std::size_t i = 0; i < names.packages.size(); ++i) {
        const RunNames& package = runs[i];
        std::printf("Wait...\n");
        try {
            if (unread[i])
                std::rethrow_exception(unread[i]);
            Project project = ConvertPackage(package, std::move(sources[i]), sharedTemplate,
                                             places[i], optionsFiles, system, options.check);
            changed = PrintConverted(package, project, options.check, system) || changed;
            // The library is named as the source's directives and the run name it.
            GroupTarget target = targets[i];
            target.library = std::move(project.libraryName);
            members.push_back(
                {package.baseName, std::move(target), std::move(project.requiresList)});
        } catch (...) {
            PrintFailure(std::current_exception(), codePage.utf8);
            ++failed;
        }
    }
    if (failed > 0)
        throw Exception(GroupNotWritten(names.groupPath, failed, names.packages.size()));
    bool groupChanged = false;
    for (const AnsiString& warning : WriteProjectGroup(names.groupPath, members, codePage,
                                                       options.check ? &groupChanged : nullptr))
        PrintWarning(warning, system);
    if (!options.check) {
        std::printf("Group %s created.\n", Shown(names.groupPath, system).c_str());
        return 0;
    }
    if (groupChanged)
        std::printf("%s would change\n", Shown(names.groupPath, system).c_str());
    else
        std::printf("Group %s is up to date.\n", Shown(names.groupPath, system).c_str());
    return CheckStatus(changed || groupChanged);
}

/// The packages of the command line with the argument files and (where the tool expands
/// them) the wildcards replaced by what they stand for; at least one.
std::vector<AnsiString> Packages(const std::vector<AnsiString>& typed, const System& system)
{
    // Wildcards are matched in any case, as the system's own names are.
    const Expansion expansion = {platform::ReadFile,
                                 system.expandsWildcards ? platform::FolderNames : nullptr,
                                 system.codePage, system.fileNameFold};
    std::vector<AnsiString> packages = ExpandPackages(typed, expansion);
    if (packages.empty())
        throw Exception("No package to convert: the argument files name none",
                        "an argument file holds one package a line");
    return packages;
}

int RunRequest(const std::vector<std::string>& arguments, const System& system)
{
    const CommandLine line = ParseCommandLine(arguments, Rules(system));
    const AnsiString outputFolder = OutputFolder(line.options, system);
    switch (line.request) {
    case Request::Usage:
        PrintUsage(system);
        return 1;
    case Request::Help:
        PrintHelp(system);
        return 0;
    case Request::Version:
        return 0;
    case Request::Group:
        return RunGroup(line.group, Packages(line.packages, system), line.options, outputFolder,
                        system);
    case Request::Convert:
        break;
    }
    const std::vector<AnsiString> packages = Packages(line.packages, system);
    std::printf("Wait...\n");
    // A program's folder that cannot be found fails the run before its source is read.
    TemplatePath(system);
    RunNames names = MakeRunNames(packages[0], system.codePage.isLeadByte, outputFolder);
    names.libSuffix = line.options.libSuffix;
    if (packages.size() > 1)
        PrintWarning(IgnoredArgumentsWarning(packages.size() - 1, names.sourcePath), system);
    const bool changed = PrintConverted(names, ConvertPackage(names, system, line.options.check),
                                        line.options.check, system);
    return line.options.check ? CheckStatus(changed) : 0;
}

} // namespace

int RunQuillan(const std::vector<std::string>& arguments, const System& system)
{
    try {
        std::printf("\n%s\n%s\n", ProductLine().c_str(), CreditLine().c_str());
        return RunRequest(arguments, system);
    } catch (...) {
        PrintFailure(std::current_exception(), system.codePage.utf8);
        return 1;
    }
}

void ReportTerminationAsError()
{
    std::set_terminate(ReportTermination);
}

FailureText DescribeFailure(std::exception_ptr failure, bool utf8)
{
    // No exception at all means the runtime could not even allocate one.
    static const char kOutOfMemory[] = "Out of memory";
    if (!failure)
        return {kOutOfMemory, AnsiString()};
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {kOutOfMemory, AnsiString()};
    } catch (const Exception& e) {
        return {Printable(e.what(), utf8), Printable(e.Note(), utf8)};
    } catch (const std::exception& e) {
        return {Printable(e.what(), utf8), AnsiString()};
    } catch (...) {
        return {"Unknown failure", AnsiString()};
    }
}

AnsiString IgnoredArgumentsWarning(std::size_t count, const AnsiString& sourcePath)
{
    return std::to_string(count) + (count == 1 ? " more argument" : " more arguments") +
           " ignored: only " + sourcePath +
           " is converted; to convert several and make their project group, use --group";
}
