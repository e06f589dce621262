#pragma once

#include "text/code_page.h"
#include "text/text_reader.h"

#include <optional>
#include <string>
#include <vector>

/// What the options before the package or --group ask of a run.
struct RunOptions {
    bool check = false; // --check: convert, compare with what stands, write nothing
    std::optional<AnsiString> into; // --into FOLDER
    std::optional<AnsiString> libSuffix; // --lib-suffix TEXT, which may be empty
};

/// What a command line asks for.
enum class Request { Usage, Help, Version, Convert, Group };

/// A command line read by the rules of the option table, before any file is looked at.
struct CommandLine {
    Request request = Request::Usage;
    RunOptions options;
    AnsiString group; // for Request::Group, as typed
    std::vector<AnsiString> packages; // as typed; @FILE and wildcards not yet expanded
};

/// How the tool is typed and what the system it runs on adds to the rules.
struct CommandRules {
    const char* program; // "quillan", "Quillan.exe"
    bool slashQuestionIsHelp; // Windows: "/?" asks for help
    CodePage codePage; // for the group name's extension
};

/// One option of the table that may come before the package or --group.
struct OptionEntry {
    const char* name; // "--into"
    const char* value; // the value's name in the help text, "FOLDER"; null for none
    const char* help; // one sentence for the help text
};

/// The options of the tool that come before the package or --group, in the help text's
/// order.
const std::vector<OptionEntry>& OptionTable();

/// Reads a command line. A lone --help, -h (and /? where the rules say) or --version is
/// that request; no argument, or options with no package, or --group without a group or
/// a package, asks for the usage text. Throws Exception with one message and a note that
/// says what to type for a slip: an argument beginning with '-' that is no option of the
/// tool, wherever it stands (a package so named is given as ./-v); an option after the
/// package or a help request among other arguments; an option without its value; a
/// group named like a package source (GROUP.dpk in any letter case).
///   {"--check", "--group", "L", "a", "b"} => Group, check, L, {a, b}
CommandLine ParseCommandLine(const std::vector<AnsiString>& arguments, const CommandRules& rules);

/// The arguments of an argument file's text: each line one, without its line end and the
/// blanks and tabs around it; empty lines and lines that begin with '#' are skipped.
///   "# list\r\n  a.dpk \r\n\r\nb\n" => {a.dpk, b}
std::vector<AnsiString> ArgumentFileLines(const FileText& file);

/// How package arguments are expanded: the system's reads, passed in so that the rule
/// is tested without a disk.
struct Expansion {
    FileText (*readFile)(const std::string& path); // an argument file's text; throws
    /// The names of the files in a folder ("" for the working folder); null where the
    /// shell expands wildcards, so that the tool expands none.
    std::vector<std::string> (*folderNames)(const std::string& folder);
    CodePage codePage;
    UpperMapping fold; // how names are compared by wildcards; null compares exactly
};

/// The packages with every @FILE replaced by its lines (ArgumentFileLines; FILE read by
/// expansion.readFile, a failure naming it), and, where expansion.folderNames is given,
/// every package whose file name holds a wildcard replaced by the names of the files of
/// its folder that match, in MatchingNames order, each behind the folder as typed. No
/// match throws Exception naming the pattern; a package from a file that begins with '-'
/// is refused as on the command line.
///   {"@list"} where list holds "a\nsrc\\*.dpk" => {a, src\A.dpk, src\b.dpk}
std::vector<AnsiString> ExpandPackages(const std::vector<AnsiString>& packages,
                                       const Expansion& expansion);
