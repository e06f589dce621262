// The command line as the tool reads it: the option table, the slips it refuses, argument
// files and the wildcards the tool expands itself on Windows.

#include "text/command_options.h"
#include "text/exceptions.h"
#include "text/wildcard.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The false makes /? a package name like another word; where the option table test passes true
// instead, /? asks for help.
const CommandRules kRules = {"quillan", false, kSingleByte};

TEST(Wildcard, MatchesAsAShellDoesInAnyCase)
{
    // A pattern must cover the whole name, so ZCore.dpk.bak fails *.dpk, and a star may stand for
    // nothing, so .dpk passes. In kShiftJis the bytes \x83\x5C are one character, which one
    // question mark covers; in kSingleByte they are two, and the match fails.
    struct Case {
        const char* name;
        const char* pattern;
        CodePage codePage;
        bool matches;
    } const cases[] = {
        {"ZCore.DPK", "*.dpk", kSingleByte, true},
        {"ZCore.dpk", "z*", kSingleByte, true},
        {".dpk", "*.dpk", kSingleByte, true},
        {"ZCore.dpk.bak", "*.dpk", kSingleByte, false},
        {"a.dpk", "?.dpk", kSingleByte, true},
        {"ab.dpk", "?.dpk", kSingleByte, false},
        {"aXbXc", "a*b*c", kSingleByte, true},
        {"aXbX", "a*b*c", kSingleByte, false},
        {"abc", "a**c", kSingleByte, true},
        {"", "*", kSingleByte, true},
        {"", "?", kSingleByte, false},
        // A double-byte character is one character, and its second byte, here 'a', is
        // never folded: \x82\x61 is not \x82\x41.
        {"\x83\x5C.dpk", "?.dpk", kShiftJis, true},
        {"\x83\x5C.dpk", "?.dpk", kSingleByte, false},
        {"\x82\x41.dpk", "\x82\x61*", kShiftJis, false},
        {"\x82\x61.DPK", "\x82\x61*.dpk", kShiftJis, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern, c.codePage, AsciiUpper), c.matches);
    }
    // Without a fold, case counts.
    EXPECT_FALSE(MatchesWildcard("A.DPK", "*.dpk", kSingleByte, nullptr));
}

TEST(Wildcard, MatchingNamesComeInCaseBlindOrder)
{
    // A plain byte sort would put C.dpk before a.dpk. A.DPK and a.dpk are equal under the fold,
    // yet both are kept.
    EXPECT_EQ(MatchingNames({"b.dpk", "x.bpk", "C.dpk", "A.DPK", "a.dpk"}, "*.dpk", kSingleByte,
                            AsciiUpper),
              (Words{"A.DPK", "a.dpk", "b.dpk", "C.dpk"}));
    EXPECT_TRUE(MatchingNames({"x.bpk"}, "*.dpk", kSingleByte, AsciiUpper).empty());
}

TEST(CommandLineOptions, ReadsTheOptionTableBeforeThePackageOrTheGroup)
{
    // An unset optional means the option was not given, which differs from an empty text:
    // --lib-suffix with an empty argument yields a set, empty suffix. Options read before a usage
    // request stay recorded, so --check alone gives Usage with check true. @list comes back as
    // typed, because ExpandPackages reads argument files later.
    struct Case {
        Words arguments;
        Request request;
        bool check;
        std::optional<std::string> into;
        std::optional<std::string> libSuffix;
        std::string group;
        Words packages;
    } const cases[] = {
        {{}, Request::Usage, false, {}, {}, "", {}},
        {{"--help"}, Request::Help, false, {}, {}, "", {}},
        {{"-h"}, Request::Help, false, {}, {}, "", {}},
        {{"--version"}, Request::Version, false, {}, {}, "", {}},
        {{"/?"}, Request::Convert, false, {}, {}, "", {"/?"}},
        {{"X", "a"}, Request::Convert, false, {}, {}, "", {"X", "a"}},
        {{"--check", "X"}, Request::Convert, true, {}, {}, "", {"X"}},
        {{"--check", "--into", "c6", "--lib-suffix", "", "--group", "L", "a", "@list"},
         Request::Group,
         true,
         "c6",
         "",
         "L",
         {"a", "@list"}},
        // The suffix is text, whatever it begins with; the last of an option given twice.
        {{"--lib-suffix", "-x", "--lib-suffix", "C60", "X"},
         Request::Convert,
         false,
         {},
         "C60",
         "",
         {"X"}},
        {{"./-v"}, Request::Convert, false, {}, {}, "", {"./-v"}},
        // Options alone, or a group without a package, ask for the usage text.
        {{"--check"}, Request::Usage, true, {}, {}, "", {}},
        {{"--group"}, Request::Usage, false, {}, {}, "", {}},
        {{"--check", "--group", "L"}, Request::Usage, true, {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments, kRules);
        EXPECT_EQ(line.request, c.request);
        EXPECT_EQ(line.options.check, c.check);
        EXPECT_EQ(line.options.into, c.into);
        EXPECT_EQ(line.options.libSuffix, c.libSuffix);
        EXPECT_EQ(line.group, c.group);
        EXPECT_EQ(line.packages, c.packages);
    }
    EXPECT_EQ(ParseCommandLine({"/?"}, {"Quillan.exe", true, kSingleByte}).request, Request::Help);
}

TEST(CommandLineOptions, SlipsStopWithWhatToType)
{
    const std::string options = "its options are --check, --into FOLDER, --lib-suffix TEXT, "
                                "then --group GROUP or the package (quillan --help)";
    // Where the values are there, the note is the corrected command: --check X --into c6 Y becomes
    // --check --into c6 X Y. For X --lib-suffix, with no value, TEXT stands in. HarborCore.DPK
    // after --group is taken for a package source, so the group's name counts as missing. --into
    // refuses a next word that begins with '-', while --lib-suffix takes -x as its text.
    struct Case {
        Words arguments;
        std::string message;
        std::string note;
    } const cases[] = {
        {{"ClockKit", "--dry-run"},
         "Unknown option --dry-run",
         "--dry-run is no option of quillan; " + options +
             "; a package whose name begins with '-' is given as ./--dry-run"},
        {{"-v"},
         "Unknown option -v",
         "-v is no option of quillan; " + options +
             "; a package whose name begins with '-' is given as ./-v"},
        {{"--group", "L", "a", "-"},
         "Unknown option -",
         "- is no option of quillan; " + options +
             "; a package whose name begins with '-' is given as ./-"},
        {{"--group", "HarborCore.DPK", "Other.dpk"},
         "The group's name is missing: --group is followed by the package source HarborCore.DPK",
         "type the group's name first: quillan --group GROUP HarborCore.DPK ..."},
        {{"--check", "X", "--into", "c6", "Y"},
         "--into must come before the package or --group",
         "type: quillan --check --into c6 X Y"},
        {{"--group", "L", "a", "--check"},
         "--check must come before the package or --group",
         "type: quillan --check --group L a"},
        {{"X", "--lib-suffix"},
         "--lib-suffix must come before the package or --group",
         "type: quillan --lib-suffix TEXT X"},
        {{"X", "--group", "L"},
         "--group must come before the packages",
         "type: quillan --group GROUP PACKAGE..."},
        {{"--help", "X"}, "--help is a request of its own", "type: quillan --help"},
        {{"--into"},
         "--into needs a FOLDER after it",
         "type: quillan --into FOLDER PACKAGE; a folder whose name begins with '-' is given as "
         "./-x"},
        {{"--into", "--group", "L", "a"},
         "--into needs a FOLDER after it",
         "type: quillan --into FOLDER PACKAGE; a folder whose name begins with '-' is given as "
         "./-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        try {
            ParseCommandLine(c.arguments, kRules);
            // Reached only when the parser throws nothing; without it an accepted slip would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.Note(), c.note);
        }
    }
}

// The files a fake system holds, for the expansion.
std::map<std::string, std::string> g_files;
// Keyed by the folder part of a pattern as typed, delimiter included: src\*.dpk looks up src\, and
// *.dpk looks up the empty key.
std::map<std::string, Words> g_folders;

// Stands in for the file reader handed to ExpandPackages. The message of its exception must reach
// the caller: @missing asks for the path missing and ends in "Cannot open file missing".
FileText ReadFake(const std::string& path)
{
    const auto found = g_files.find(path);
    if (found == g_files.end())
        throw EFOpenError(path, FileFault::NoSuchFile);
    return {found->second, found->second.size(), false, false};
}

Words ListFake(const std::string& folder)
{
    const auto found = g_folders.find(folder);
    if (found == g_folders.end())
        throw EFOpenError(folder, FileFault::NoSuchFile);
    return found->second;
}

TEST(ArgumentFiles, LinesAreArgumentsAndWildcardsExpandWhereTheToolExpands)
{
    // CR LF, a lone LF and a lone CR each end a line, and the last line needs no ending. Blanks
    // inside a line stay, so b c is one argument, while empty lines and those that begin with #
    // are dropped.
    EXPECT_EQ(ArgumentFileLines({"# JVCL\r\n  a.dpk \r\n\r\n\tb c\n#x\rlast", 0, false, false}),
              (Words{"a.dpk", "b c", "last"}));
    g_files = {{"list", "JvCore\n  src\\*.dpk\n"}, {"empty", "# none\n"}, {"bad", "a\n-v\n"}};
    g_folders = {{"src\\", {"b.dpk", "A.DPK", "c.pas"}}, {"", {"x.dpk"}}};
    // Without wildcards @list is still read, but its src\*.dpk stays as typed. With them, that
    // line lists src\, drops c.pas, sorts the rest and puts the folder back in front: src\A.DPK,
    // src\b.dpk. An argument file without names yields an empty list and no error, but a pattern
    // without a match fails.
    struct Case {
        Words packages;
        bool wildcards;
        Words expanded; // or the failure's message
        std::string failure = {};
    } const cases[] = {
        {{"@list", "Z"}, false, {"JvCore", "src\\*.dpk", "Z"}},
        {{"@list"}, true, {"JvCore", "src\\A.DPK", "src\\b.dpk"}},
        {{"@empty"}, true, {}},
        {{"*.dpk", "Z"}, true, {"x.dpk", "Z"}},
        // An '@' after the first character, and one in a file, name packages.
        {{"a@b"}, true, {"a@b"}},
        {{"@missing"}, true, {}, "Cannot open file missing"},
        {{"@bad"}, true, {}, "The argument file bad names -v, which begins with '-'"},
        {{"src\\*.bpk"}, true, {}, "No file matches src\\*.bpk"},
        {{"nowhere/*.dpk"}, true, {}, "No file matches nowhere/*.dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.packages));
        // A null lister is what turns wildcard expansion off; the reader is passed either way.
        const Expansion expansion = {ReadFake, c.wildcards ? ListFake : nullptr, kSingleByte,
                                     AsciiUpper};
        try {
            EXPECT_EQ(ExpandPackages(c.packages, expansion), c.expanded);
            // Catches a case that should have thrown but returned, since failure is empty only
            // where success is expected.
            EXPECT_EQ(c.failure, "");
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.failure);
        }
    }
}

} // namespace
