/*
 * Turns the words of a command line into a run's request, options and packages, and expands
 * package arguments into file names. ParseCommandLine reads leading options by the table in
 * OptionTable, then an optional --group with its name, then the packages; it looks at no file.
 * ExpandPackages is a separate step on a package list, replacing argument files first and
 * wildcards after them. Slips throw an Exception whose second text helps the user to correct the
 * line, often with words joined by Typed. Too few words leave the request at Usage.
 */
#include "text/command_options.h"

#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/string_list.h"
#include "text/trim.h"
#include "text/wildcard.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

const char kGroupOption[] = "--group";

/// Where each option of the table puts what it is given.
void SetOption(RunOptions& options, std::string_view name, const AnsiString& value)
{
    // The names repeat those of OptionTable: a row added there without a branch here would be
    // accepted and have no effect.
    if (name == "--check")
        options.check = true;
    else if (name == "--into")
        options.into = value;
    else if (name == "--lib-suffix")
        options.libSuffix = value;
}

const OptionEntry* FindOption(std::string_view argument)
{
    // Names match exactly, letter case included. The returned pointer stays valid because the
    // table is a static that never changes.
    const std::vector<OptionEntry>& table = OptionTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const OptionEntry& entry) {
        return argument == entry.name;
    });
    return found == table.end() ? nullptr : &*found;
}

bool IsRequest(std::string_view argument, const CommandRules& rules)
{
    return argument == "--help" || argument == "-h" || argument == "--version" ||
           (rules.slashQuestionIsHelp && argument == "/?");
}

bool LooksLikeOption(std::string_view argument)
{
    // A lone "-" counts too, while an empty argument does not.
    return !argument.empty() && argument[0] == '-';
}

/// The words joined by blanks, after the program's name: what to type.
AnsiString Typed(const CommandRules& rules, const std::vector<AnsiString>& words)
{
    AnsiString line = rules.program;
    for (const AnsiString& word : words)
        line += " " + word;
    return line;
}

/// The note for an argument that begins with '-' and that the tool does not know.
AnsiString UnknownOptionNote(const AnsiString& argument, const CommandRules& rules)
{
    AnsiString options;
    for (const OptionEntry& entry : OptionTable()) {
        options += entry.name;
        if (entry.value)
            options += AnsiString(" ") + entry.value;
        // The comma after the last option leads on to "then" in the note: --check, --into FOLDER,
        // --lib-suffix TEXT, then --group.
        options += ", ";
    }
    return argument + " is no option of " + rules.program + "; its options are " + options +
           "then --group GROUP or the package (" + rules.program +
           " --help); a package whose name begins with '-' is given as ./" + argument;
}

/// Refuses an argument that begins with '-' where packages are given (at, in arguments):
/// one of the tool's options in the wrong place, or none of them.
[[noreturn]] void RefuseOptionAmongPackages(const std::vector<AnsiString>& arguments,
                                            std::size_t at, std::size_t optionsEnd,
                                            const CommandRules& rules)
{
    const AnsiString& argument = arguments[at];
    if (IsRequest(argument, rules))
        throw Exception(argument + " is a request of its own", "type: " + Typed(rules, {argument}));
    if (argument == kGroupOption)
        throw Exception(AnsiString(kGroupOption) + " must come before the packages",
                        "type: " + Typed(rules, {"--group", "GROUP", "PACKAGE..."}));
    const OptionEntry* option = FindOption(argument);
    if (!option)
        throw Exception("Unknown option " + argument, UnknownOptionNote(argument, rules));
    // The same words with the option moved before the package or --group.
    const std::size_t taken = option->value && at + 1 < arguments.size() ? 2 : 1;
    // For the arguments a --into out, at is 1 and optionsEnd is 0: no words come before
    // optionsEnd, --into out is moved up, and a follows, giving --into out a.
    std::vector<AnsiString> words;
    for (std::size_t i = 0; i < optionsEnd; ++i)
        words.push_back(arguments[i]);
    for (std::size_t i = at; i < at + taken; ++i)
        words.push_back(arguments[i]);
    // The option stood last, so the name of its value fills the gap: a --into gives --into FOLDER
    // a.
    if (option->value && taken == 1)
        words.push_back(option->value);
    for (std::size_t i = optionsEnd; i < arguments.size(); ++i) {
        if (i < at || i >= at + taken)
            words.push_back(arguments[i]);
    }
    throw Exception(argument + " must come before the package or --group",
                    "type: " + Typed(rules, words));
}

} // namespace

const std::vector<OptionEntry>& OptionTable()
{
    static const std::vector<OptionEntry> table = {
        {"--check", nullptr,
         "converts as a run would but writes nothing: prints \"X would change\" for each "
         "output that would be written with other bytes or does not exist yet; exit status "
         "0 when everything is up to date, 2 when something would change"},
        {"--into", "FOLDER",
         "writes the projects, main sources and backups into FOLDER (made if missing), with "
         "the paths they hold rewritten from there"},
        {"--lib-suffix", "TEXT",
         "gives every library of the run the suffix TEXT in place of the source's; \"\" "
         "gives none"},
    };
    return table;
}

CommandLine ParseCommandLine(const std::vector<AnsiString>& arguments, const CommandRules& rules)
{
    CommandLine line;
    if (arguments.empty())
        return line;
    // A request counts only when it stands alone: --help a.dpk goes on to the loop below and is
    // refused by RefuseOptionAmongPackages.
    if (arguments.size() == 1 && IsRequest(arguments[0], rules)) {
        line.request = arguments[0] == "--version" ? Request::Version : Request::Help;
        return line;
    }
    std::size_t at = 0;
    // --group also begins with '-' but is not in the table, so it has to end the loop here.
    while (at < arguments.size() && LooksLikeOption(arguments[at]) &&
           arguments[at] != kGroupOption) {
        const AnsiString& argument = arguments[at];
        const OptionEntry* option = FindOption(argument);
        // The call does not return, so option is not null below.
        if (!option)
            RefuseOptionAmongPackages(arguments, at, at, rules);
        AnsiString value;
        if (option->value) {
            // A folder that begins with '-' is more likely a forgotten one.
            const bool missing = at + 1 == arguments.size() ||
                                 (argument == "--into" && LooksLikeOption(arguments[at + 1]));
            if (missing)
                throw Exception(argument + " needs a " + option->value + " after it",
                                "type: " + Typed(rules, {argument, option->value, "PACKAGE"}) +
                                    "; a folder whose name begins with '-' is given as ./-x");
            // Moves at to the value, and the step below moves it past: with --into out a it goes
            // from 0 to 1 to 2. --lib-suffix takes whatever word comes next, even one that begins
            // with '-'.
            value = arguments[++at];
        }
        SetOption(line.options, argument, value);
        ++at;
    }
    // Marks the first word after the options, --group or a package, as the place to which a
    // misplaced option is moved in the suggested line.
    const std::size_t optionsEnd = at;
    const bool group = at < arguments.size() && arguments[at] == kGroupOption;
    if (group)
        ++at;
    // This runs before the words are counted, so a misplaced option gets its own message instead
    // of the usage. The group's name is checked too.
    for (std::size_t i = at; i < arguments.size(); ++i) {
        if (LooksLikeOption(arguments[i]))
            RefuseOptionAmongPackages(arguments, i, optionsEnd, rules);
    }
    // A group and at least one package, or a package.
    if (arguments.size() - at < (group ? 2u : 1u))
        return line;
    if (group) {
        const AnsiString& name = arguments[at];
        // A group name that ends in .dpk is taken for the first package, so --group a.dpk b.dpk is
        // refused.
        if (EqualsUpperCase(ExtractFileExt(name, rules.codePage.isLeadByte), ".DPK", AsciiUpper))
            throw Exception("The group's name is missing: " + AnsiString(kGroupOption) +
                                " is followed by the package source " + name,
                            "type the group's name first: " +
                                Typed(rules, {kGroupOption, "GROUP", name, "..."}));
        line.request = Request::Group;
        line.group = name;
        ++at;
    } else {
        line.request = Request::Convert;
    }
    for (; at < arguments.size(); ++at)
        line.packages.push_back(arguments[at]);
    return line;
}

std::vector<AnsiString> ArgumentFileLines(const FileText& file)
{
    std::vector<AnsiString> lines;
    LineReader reader(file.text);
    std::string_view line;
    while (reader.Next(line)) {
        const std::string_view argument = TrimView(line);
        // The argument is copied out of the file's text, because ExpandPackages passes a temporary
        // file that is gone before its loop reads the lines.
        if (!argument.empty() && argument[0] != '#')
            lines.emplace_back(argument);
    }
    return lines;
}

std::vector<AnsiString> ExpandPackages(const std::vector<AnsiString>& packages,
                                       const Expansion& expansion)
{
    // Every argument file is read first, so that a missing one stops the run before
    // anything is converted.
    std::vector<AnsiString> listed;
    for (const AnsiString& package : packages) {
        if (package.empty() || package[0] != '@') {
            listed.push_back(package);
            continue;
        }
        const AnsiString path = package.substr(1);
        for (AnsiString& line : ArgumentFileLines(expansion.readFile(path))) {
            if (LooksLikeOption(line))
                throw Exception("The argument file " + path + " names " + line +
                                    ", which begins with '-'",
                                "a package whose name begins with '-' is given as ./" + line);
            // A line that itself begins with '@' is kept as a package name and not read as another
            // argument file.
            listed.push_back(std::move(line));
        }
    }
    // Argument files are replaced in either case; their lines are in the list by now, so their
    // wildcards are expanded below too.
    if (!expansion.folderNames)
        return listed;
    std::vector<AnsiString> expanded;
    for (AnsiString& package : listed) {
        const std::string_view name = ExtractFileName(package, expansion.codePage.isLeadByte);
        // Only the name is tested: a '*' in the folder part alone is left as it is.
        if (!HasWildcard(name)) {
            expanded.push_back(std::move(package));
            continue;
        }
        const AnsiString folder(ExtractFilePath(package, expansion.codePage.isLeadByte));
        std::vector<std::string> names;
        try {
            names = expansion.folderNames(folder);
        } catch (const Exception&) {
            // A folder that cannot be listed matches nothing, as in a shell.
        }
        const std::vector<std::string> matches =
            MatchingNames(std::move(names), name, expansion.codePage, expansion.fold);
        if (matches.empty())
            throw Exception("No file matches " + package,
                            "the pattern's '*' and '?' are matched against the names of the "
                            "files in its folder, in any letter case");
        for (const std::string& match : matches)
            expanded.push_back(folder + match);
    }
    return expanded;
}
