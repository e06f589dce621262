// What build scripts and both shells rely on: --check, argument files, the wildcards the
// Windows build expands itself, a source's extension in another case, and the slips that
// stop a run before anything is written.

#include "runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program's name as the expected notes spell it. CommandLine.SlipsStopBeforeAnythingIsWritten
// builds the command lines that the tool suggests from it, so both must agree on the extension.
std::string Program()
{
    return g_options.windows ? "Quillan.exe" : "quillan";
}

/// A folder separator as the system under test writes it in an argument.
std::string Sep()
{
    return g_options.windows ? "\\" : "/";
}

// Written over the scene's X.dpk to give the package one unit. The expected output names only
// X.bpk as changed, because the main source lists none of the package's units.
const char kUnitSource[] = "package X;\r\ncontains\r\n  U in 'U.pas';\r\nend.\r\n";

TEST(Check, TellsWhatARunWouldChangeAndWritesNothing)
{
    Scene scene;
    const Sandbox& box = scene.Box();
    // The steps run in order on one scene and each starts from what the step before left, so they
    // can't be reordered or run alone. The status is 0 when both files are up to date and 2 when
    // at least one would change.
    struct Step {
        const char* name;
        const char* prepare; // "run" converts first, "unit" adds a unit to the source,
                             // "edit" changes the main source beyond its stamp, "" nothing
        int status;
        std::string output;
    } const steps[] = {
        {"no outputs yet", "", 2, "Wait...\nX.bpk would change\nX.cpp would change\n"},
        {"after a run", "run", 0, "Wait...\nFiles X.bpk && X.cpp are up to date.\n"},
        {"a unit added", "unit", 2, "Wait...\nX.bpk would change\n"},
        {"after a run again", "run", 0, "Wait...\nFiles X.bpk && X.cpp are up to date.\n"},
        {"the main source edited", "edit", 2, "Wait...\nX.cpp would change\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string prepare = step.prepare;
        if (prepare == "run") {
            // An assertion, since the later steps mean nothing without the converted files.
            ASSERT_EQ(box.Run({"X"}).status, 0);
        }
        if (prepare == "unit")
            box.Write("X.dpk", kUnitSource);
        // The stamp alone must not count as a change, or the up-to-date steps would fail as soon
        // as the clock moved on. A line added by hand does count.
        if (prepare == "edit")
            box.Write("X.cpp", box.Read("X.cpp") + "// mine\r\n");
        // False only in the first step. X.bpk stands for both files here, as one run writes the
        // two together.
        const bool existed = box.Exists("X.bpk");
        // The second conversion may leave backups of the files it replaces, so the check is held
        // to leaving their presence as it was, not to there being none.
        const bool backups = box.Exists("X.~bpk") || box.Exists("X.~cpp");
        const std::string project = existed ? box.Read("X.bpk") : "";
        const std::string source = existed ? box.Read("X.cpp") : "";
        // The time shows a file that was rewritten with the same bytes, which comparing the
        // contents would miss. The default value is never compared.
        const auto time = existed ? fs::last_write_time(scene.Work("X.bpk")) : fs::file_time_type();
        const RunResult run = box.Run({"--check", "X"});
        EXPECT_EQ(run.status, step.status);
        EXPECT_EQ(AfterBanner(run), step.output);
        EXPECT_EQ(Warnings(run), "");
        ASSERT_EQ(box.Exists("X.bpk"), existed);
        EXPECT_EQ(box.Exists("X.~bpk") || box.Exists("X.~cpp"), backups);
        if (existed) {
            EXPECT_EQ(box.Read("X.bpk"), project);
            EXPECT_EQ(box.Read("X.cpp"), source);
            EXPECT_EQ(fs::last_write_time(scene.Work("X.bpk")), time);
        }
        EXPECT_TRUE(scene.LeftBehind().empty());
    }
    // What a run could not replace fails the check as it would fail the run.
    fs::permissions(scene.Work("X.bpk"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // X.bpk is up to date here and X.cpp still has the line added in the last step, which by
    // itself would give 2. The read-only project turns that into an error with status 1, and no
    // "would change" line is printed.
    const RunResult run = box.Run({"--check", "X"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot create file X.bpk\n");
    EXPECT_EQ(Warnings(run), "Note: it is a read-only file\n");
}

TEST(Check, GroupUpToDateThenOneProjectChanged)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("A.dpk", "package A;\r\n");
    box.Write("B.dpk", "package B;\r\nrequires\r\n  A;\r\nend.\r\n");
    const std::vector<std::string> group = {"--group", "G", "A", "B"};
    ASSERT_EQ(box.Run(group).status, 0);
    // --check goes in front because the tool refuses it after --group or a package.
    std::vector<std::string> check = {"--check"};
    check.insert(check.end(), group.begin(), group.end());
    // Changes add up from row to row: B is never converted again after its unit is added, so
    // "B.bpk would change" shows in the third row too.
    struct Step {
        const char* name;
        int status;
        std::string output;
    } const steps[] = {
        {"up to date", 0,
         "Wait...\nFiles A.bpk && A.cpp are up to date.\nWait...\nFiles B.bpk && B.cpp are up "
         "to date.\nGroup G.bpg is up to date.\n"},
        {"a unit added to B", 2,
         "Wait...\nFiles A.bpk && A.cpp are up to date.\nWait...\nB.bpk would change\nGroup "
         "G.bpg is up to date.\n"},
        {"no group yet", 2,
         "Wait...\nFiles A.bpk && A.cpp are up to date.\nWait...\nB.bpk would change\nG.bpg "
         "would change\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The row's name selects its preparation, so renaming a row means changing the comparisons
        // here and at the end of the loop as well.
        if (std::string(step.name) == "a unit added to B")
            box.Write("B.dpk", "package B;\r\nrequires\r\n  A;\r\ncontains\r\n  U;\r\nend.\r\n");
        if (std::string(step.name) == "no group yet")
            fs::remove(box.Work() + "/G.bpg");
        const std::string project = box.Read("B.bpk");
        const RunResult run = box.Run(check);
        EXPECT_EQ(run.status, step.status);
        EXPECT_EQ(AfterBanner(run), step.output);
        EXPECT_EQ(box.Read("B.bpk"), project);
        // The check must report the missing group file without creating it.
        EXPECT_EQ(box.Exists("G.bpg"), std::string(step.name) != "no group yet");
    }
    // A failing package is an error, whatever else would change.
    fs::remove(box.Work() + "/A.dpk");
    // Three things are now true at once: A has no source, B.bpk would change and G.bpg is missing.
    // The failure decides the status, 1 and not 2, and the count is 1 of 2 because B itself can
    // still be checked.
    const RunResult run = box.Run(check);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(AfterBanner(run).find("Error: Group G.bpg not written: 1 of 2 packages failed\n"),
              std::string::npos);
}

TEST(ArgumentFile, StandsForItsLinesWherePackagesAreGiven)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output;
        // Given with '/' on both systems, since the test looks these up itself; only arguments and
        // output use Sep().
        std::vector<const char*> written;
        // What standard error must hold. A row that leaves it out expects nothing there.
        std::string errors = {};
    } const cases[] = {
        {"a group's packages",
         {"--group", "G", "@list.txt"},
         0,
         "Wait...\nFiles A.bpk && A.cpp created.\nWait...\nFiles sub" + Sep() + "B.bpk && sub" +
             Sep() + "B.cpp created.\nGroup G.bpg created.\n",
         {"A.bpk", "sub/B.bpk", "G.bpg"}},
        {"one package, and one more ignored",
         {"@list.txt"},
         0,
         "Wait...\nFiles A.bpk && A.cpp created.\n",
         {"A.bpk"},
         "Warning: 1 more argument ignored: only A.dpk is converted; to convert several and "
         "make their project group, use --group\n"},
        {"a missing file, before anything is converted",
         {"--group", "G", "A", "@nope.txt"},
         1,
         "Error: Cannot open file nope.txt\n",
         {},
         "Note: there is no such file\n"},
        {"a line that begins with '-'",
         {"--group", "G", "@dash.txt"},
         1,
         "Error: The argument file dash.txt names -v, which begins with '-'\n",
         {},
         "Note: a package whose name begins with '-' is given as ./-v\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("A.dpk", "package A;\r\n");
        box.Write("sub/B.dpk", "package B;\r\n");
        // One line of each kind: a comment, a name with blanks around it, an empty line and a
        // path. Only A and the path to B.dpk remain, so with --group there are two packages, and
        // without it A is converted and 1 argument is ignored.
        box.Write("list.txt", "# the library\r\n  A \r\n\r\nsub" + Sep() + "B.dpk\r\n");
        // A valid name comes before the bad one, so a tool that converted while reading the list
        // would leave A.bpk behind. The lines end in a bare '\n' here, unlike those of list.txt.
        box.Write("dash.txt", "A\n-v\n");
        const RunResult run = box.Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(AfterBanner(run), c.output);
        EXPECT_EQ(Warnings(run), c.errors);
        // Checked both ways: a file the row lists must exist, and one it doesn't list must be
        // absent.
        for (const char* file : {"A.bpk", "sub/B.bpk", "G.bpg"}) {
            bool written = false;
            for (const char* w : c.written)
                written = written || std::string(w) == file;
            EXPECT_EQ(box.Exists(file), written) << file;
        }
    }
}

TEST(CommandLine, WildcardsAreExpandedByTheWindowsBuildOnly)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("src/b.dpk", "package b;\r\n");
    // The upper-case extension must match *.dpk too, while c.pas must not. Written after b.dpk but
    // expected first, so the order of creation can't pass for the order of names.
    box.Write("src/A.DPK", "package A;\r\n");
    box.Write("src/c.pas", "unit c;\r\n");
    if (!g_options.windows) {
        // The shell expands; a pattern it left is a name like any other.
        const RunResult run = box.Run({"src/*.dpk"});
        // The pattern already ends in .dpk, so it is reported as given, with no second extension.
        EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot open file src/*.dpk\n");
        return;
    }
    // In the folder's order of names, case-blind.
    RunResult run = box.Run({"--group", "G", "src\\*.dpk"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), "Wait...\nFiles src\\A.bpk && src\\A.cpp created.\nWait...\n"
                                "Files src\\b.bpk && src\\b.cpp created.\nGroup G.bpg created.\n");
    // The first pattern matches both packages and the second matches nothing. One empty pattern
    // stops the whole command before the first "Wait...", so no group is written for the files
    // that did match.
    run = box.Run({"--group", "H", "src\\?.dpk", "src\\*.dcp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Error: No file matches src\\*.dcp\n");
    EXPECT_FALSE(box.Exists("H.bpg"));
}

TEST(CommandLine, SourceWhoseExtensionDiffersInCaseIsRead)
{
    // With and without the extension. Where file names are case-sensitive there is no ZRPT6.dpk,
    // so the tool has to find the source under its other spelling; the outputs still get
    // lower-case extensions.
    for (const char* argument : {"ZRPT6.DPK", "ZRPT6"}) {
        SCOPED_TRACE(argument);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("ZRPT6.DPK", "package ZRPT6;\r\n");
        const RunResult run = box.Run({argument});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(AfterBanner(run), "Wait...\nFiles ZRPT6.bpk && ZRPT6.cpp created.\n");
        EXPECT_TRUE(box.Exists("ZRPT6.bpk"));
        EXPECT_TRUE(box.Exists("ZRPT6.cpp"));
    }
}

TEST(CommandLine, SlipsStopBeforeAnythingIsWritten)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        std::string note; // its beginning
    } const cases[] = {
        {{"--group", "Packages/D6/HarborCore.dpk", "Packages/D6/HarborData.dpk"},
         "The group's name is missing: --group is followed by the package source "
         "Packages/D6/HarborCore.dpk",
         "type the group's name first: " + Program() +
             " --group GROUP Packages/D6/HarborCore.dpk ..."},
        {{"ClockKit", "--dry-run"}, "Unknown option --dry-run", "--dry-run is no option of"},
        {{"-v"}, "Unknown option -v", "-v is no option of"},
        {{"ClockKit", "--check"},
         "--check must come before the package or --group",
         "type: " + Program() + " --check ClockKit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        // Every name in the rows has a source, even -v. A slip taken for a package would therefore
        // convert without error and show up as a written .bpk, instead of failing for want of a
        // file.
        for (const char* name :
             {"ClockKit", "-v", "Packages/D6/HarborCore", "Packages/D6/HarborData"})
            box.Write(std::string(name) + ".dpk", "package p;\r\n");
        const RunResult run = box.Run(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run), "Error: " + c.error + "\n");
        const std::string errors = Warnings(run);
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the note and leaves its ending free.
        EXPECT_EQ(errors.rfind("Note: " + c.note, 0), 0u) << errors;
        for (const char* name :
             {"ClockKit", "-v", "Packages/D6/HarborCore", "Packages/D6/HarborData"})
            EXPECT_FALSE(box.Exists(std::string(name) + ".bpk")) << name;
        // This file would show that the first package's path had been taken for the group's name.
        EXPECT_FALSE(box.Exists("Packages/D6/HarborCore.bpg"));
    }
    // The package named like an option, given as a path.
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("-v.dpk", "package p;\r\n");
    // The leading "./" keeps the argument from beginning with '-', and it stays in the reported
    // names.
    EXPECT_EQ(AfterBanner(box.Run({"./-v"})), "Wait...\nFiles ./-v.bpk && ./-v.cpp created.\n");
}

TEST(PackageSource, Utf8MarkedSourceAndTemplateAreUtf8InEveryCodePage)
{
    // Under this locale Wine's ANSI code page is 1252.
    const std::map<std::string, std::string> western = {{"LC_ALL", "C.UTF-8"}};
    // %9$s picks the ninth value, the description, and nothing else. If the mark were ignored
    // under code page 1252, C3 A9 would be read as two characters and come out in UTF-8 as C3 83
    // C2 A9.
    Scene source("\xEF\xBB\xBFpackage X;\r\n{$DESCRIPTION 'caf\xC3\xA9'}\r\n", "%9$s\n");
    EXPECT_EQ(source.Run("X", {}, western), kSuccess);
    EXPECT_EQ(source.Box().Read("X.bpk"), "caf\xC3\xA9\r\n");
    // On Windows the mark is dropped as a UTF-16 mark is; natively the text is UTF-8 anyway
    // and the template's bytes are written as they are.
    Scene templated("package X;\r\n", "\xEF\xBB\xBF%1$s caf\xC3\xA9\n");
    EXPECT_EQ(templated.Run("X", {}, western), kSuccess);
    EXPECT_EQ(templated.Box().Read("X.bpk"),
              std::string(g_options.windows ? "" : "\xEF\xBB\xBF") + "X.bpl caf\xC3\xA9\r\n");
}

} // namespace
