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

/// The options that come before the package or --group, in the help text's order.
const std::vector<OptionEntry>& OptionTable();

/// Reads a command line: a lone --help, -h (/? where the rules say) or --version is that
/// request; too little to convert asks for the usage. A slip throws Exception whose note
/// says what to type (the README lists them).
///   {"--check", "--group", "L", "a", "b"} => Group, check, L, {a, b}
CommandLine ParseCommandLine(const std::vector<AnsiString>& arguments, const CommandRules& rules);

/// The arguments of an argument file: each line trimmed, empty ones and '#' ones skipped.
///   "# list\r\n  a.dpk \r\n\r\nb\n" => {a.dpk, b}
std::vector<AnsiString> ArgumentFileLines(const FileText& file);

/// How package arguments are expanded: the system's reads, passed in.
struct Expansion {
    FileText (*readFile)(const std::string& path); // an argument file's text; throws
    /// The names of the files in a folder ("" for the working folder); null where the
    /// shell expands wildcards, so that the tool expands none.
    std::vector<std::string> (*folderNames)(const std::string& folder);
    CodePage codePage;
    UpperMapping fold; // how names are compared by wildcards; null compares exactly
};

/// The packages with each @FILE replaced by its lines (ArgumentFileLines) and, with
/// expansion.folderNames, each wildcard name by the matching files of its folder
/// (MatchingNames). No match, or a line beginning with '-', throws Exception.
///   {"@list"} where list holds "a\nsrc\\*.dpk" => {a, src\A.dpk, src\b.dpk}
std::vector<AnsiString> ExpandPackages(const std::vector<AnsiString>& packages,
                                       const Expansion& expansion);
