// A library converted in one run: each package as a run of its own converts it, then the
// project group that builds them in order, written only when every package was.

#include "runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

/// The make commands under each target of a group.
const char kCommands[] = "  $(ROOT)\\bin\\bpr2mak $**\r\n"
                         "  $(ROOT)\\bin\\make -$(MAKEFLAGS) -f$*.mak\r\n"
                         "\r\n";

/// The target line of a library and its project, with its commands.
std::string Target(const std::string& library, const std::string& project)
{
    // The target line and its commands form one block ending in a blank line, so Target results
    // joined with + match a stretch of the group file only when those targets follow each other
    // directly. The tests below use this to check the build order as well as the text.
    return library + ": " + project + "\r\n" + kCommands;
}

// Two orders are at work. The messages follow the order of the arguments, while the targets in the
// group follow what requires what, so HarborDbVcl is converted before HarborVcl but has to be
// built after it. The second order is checked by the comparison with the expected group file.
TEST(Group, ExampleLibraryGivesTheExpectedGroup)
{
    // The order of a shell's *.dpk; HarborDbVcl requires HarborVcl, which comes after it.
    const std::vector<std::string> packages = {"HarborCore", "HarborData", "HarborDbVcl",
                                               "HarborVcl", "dclHarbor"};
    const std::string folder = g_options.examples + "/HarborLib";
    Sandbox box;
    std::vector<std::string> arguments = {"--group", "Packages/HarborLib"};
    std::string output;
    // The path below the example folder is also the path in the sandbox and on the command line,
    // so one string serves all three. The expected output grows in the same pass, one Wait and
    // Files pair for each package in the order given.
    for (const std::string& package : packages) {
        const std::string source = "Packages/D6/" + package + ".dpk";
        box.Write(source, ReadFileBytes(folder + "/" + source));
        arguments.push_back(source);
        output += "Wait...\nFiles Packages/D6/" + package + ".bpk && Packages/D6/" + package +
                  ".cpp created.\n";
    }
    const RunResult run = box.Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), output + "Group Packages/HarborLib.bpg created.\n");
    EXPECT_EQ(Warnings(run), "");
    EXPECT_EQ(box.Read("Packages/HarborLib.bpg"),
              ReadFileBytes(folder + "/expected/HarborLib.bpg"));
}

// The steps share one sandbox and build on each other: the group run, a single run, runs with an
// unreadable options file and a bad line in one, then a run without options. Later steps overwrite
// projects written by earlier ones, so each project has to be read before the next run that writes
// it.
TEST(Group, ALibraryKeepsItsOwnOptionsAndTheSuffixGiven)
{
    // Switches, symbols, image bases and suffixes in the sources, an IDE options file
    // whose extension is in upper case, a command-line one, and --lib-suffix for C++
    // Builder's own names.
    const std::string folder = g_options.examples + "/TallyLib";
    Sandbox box;
    // The options files keep the spelling they have in the example, TallyCore.DOF in upper case,
    // because finding that one beside TallyCore.dpk is part of what is tested.
    for (const char* file : {"TallyCore.dpk", "TallyCore.DOF", "dclTally.dpk", "dclTally.cfg"}) {
        const std::string path = std::string("packages/d6/") + file;
        box.Write(path, ReadFileBytes(folder + "/" + path));
    }
    const RunResult run = box.Run({"--lib-suffix", "C60", "--group", "packages/TallyLib",
                                   "packages/d6/TallyCore.dpk", "packages/d6/dclTally.dpk"});
    EXPECT_EQ(run.status, 0);
    // The options file is found by the first name looked for that the file system has.
    const std::string dof = g_options.windows ? "TallyCore.dof" : "TallyCore.DOF";
    // The whole text of the warnings is compared, so this also shows that dclTally and its options
    // file give none, and that the folder is reported once for the library.
    EXPECT_EQ(Warnings(run), "Warning: packages/d6/" + dof +
                                 ": the folder $(DELPHI)\\Lib names a macro of the Delphi IDE "
                                 "and is left out\n");
    for (const char* project : {"TallyCore.bpk", "dclTally.bpk"}) {
        SCOPED_TRACE(project);
        EXPECT_EQ(box.Read(std::string("packages/d6/") + project),
                  ReadFileBytes(folder + "/expected/" + project));
    }
    EXPECT_EQ(box.Read("packages/TallyLib.bpg"), ReadFileBytes(folder + "/expected/TallyLib.bpg"));
    // A run of one package finds its options file as the group does.
    const RunResult single = box.Run({"--lib-suffix", "C60", "packages/d6/dclTally.dpk"});
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(box.Read("packages/d6/dclTally.bpk"),
              ReadFileBytes(folder + "/expected/dclTally.bpk"));
    // An options file that cannot be read, or a line of it, is told and passed over.
    box.MakeDir("packages/d6/dclTally.dof");
    // The .dof name is tried although dclTally.cfg is still there, and a folder under that name
    // costs a warning, not the conversion: the status stays 0.
    const RunResult folderInItsPlace = box.Run({"packages/d6/dclTally.dpk"});
    EXPECT_EQ(folderInItsPlace.status, 0);
    EXPECT_EQ(Warnings(folderInItsPlace),
              "Warning: Cannot open file packages/d6/dclTally.dof; the options file is not used\n");
    box.Write("packages/d6/Broken.dpk", "package Broken;\r\n{$O+}\r\nend.\r\n");
    box.Write("packages/d6/Broken.cfg", "-$A8\r\nA8\r\n");
    const RunResult broken = box.Run({"packages/d6/Broken.dpk"});
    EXPECT_EQ(broken.status, 0);
    EXPECT_EQ(Warnings(broken), "Warning: packages/d6/Broken.cfg, line 2: cannot be read; the "
                                "options file is not used\n");
    // The text looked for stops after -v, inside the quoted value, so the order of the switches up
    // to there is fixed and what follows is left open.
    EXPECT_NE(box.Read("packages/d6/Broken.bpk").find("<PFLAGS value=\"-$YD -$W -$O+ -$A8 -v"),
              std::string::npos);

    // Without the options files and with an empty suffix, the sources alone speak.
    std::remove((box.Work() + "/packages/d6/TallyCore.DOF").c_str());
    // An empty argument after --lib-suffix counts as a suffix given and is accepted, and the
    // library is then plain TallyCore.bpl. The run further down, where nothing at all follows the
    // option, is an error with status 1.
    const RunResult alone = box.Run({"--lib-suffix", "", "packages/d6/TallyCore.dpk"});
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(Warnings(alone), "");
    const std::string project = box.Read("packages/d6/TallyCore.bpk");
    // Each line is searched with its four leading blanks and its CR LF, so it must match as a
    // whole line. A switch added at either end of a value would make the search fail, not pass as
    // a partial match.
    for (const std::string line :
         {"<PROJECT value=\"TallyCore.bpl\"/>", "<PATHPAS value=\".;..\\..\\source;\"/>",
          "<PFLAGS value=\"-$YD -$W -$O+ -$A4 -$B- -$D- -$R+ -$Z4 -DTALLY_RUNTIME -v -JPHNE "
          "-M\"/>",
          "<LFLAGS value=\"-D&quot;Tally counters&quot; -b:0x4A800000 -aa -Tpp -Gpr -x -Gn -Gl "
          "-Gi -v\"/>"})
        EXPECT_NE(project.find("    " + line + "\r\n"), std::string::npos) << line;
    EXPECT_EQ(project.find("[Linker]"), std::string::npos);
    const RunResult missing = box.Run({"--lib-suffix"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(AfterBanner(missing), "Error: --lib-suffix needs a TEXT after it\n");

    // GTEST_SKIP leaves the test at once, so this part has to stay last: a check placed after it
    // would be lost on a system without xmllint. The shell's command -v gives a status other than
    // 0 when the program is not found.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    // Both files are the ones the latest runs left: TallyCore.bpk from the run with the empty
    // suffix, dclTally.bpk from the run with a folder in place of its .dof. The quotes keep a
    // sandbox path with blanks in one piece for the shell.
    const std::string command = "xmllint --noout '" + box.Work() + "/packages/d6/TallyCore.bpk' '" +
                                box.Work() + "/packages/d6/dclTally.bpk'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The third source has a NUL byte after its first line, so its length is passed to std::string;
// without it the text would end at the NUL. The second source calls its package Other but lies in
// sub/B.dpk, and the group names it B.bpl: the library takes its name from the file, not from the
// package clause.
TEST(Group, EachPackageIsConvertedAsInARunOfItsOwn)
{
    // Sources that warn, and the template read once for all of them. Values 1 to 6 are
    // what a run of its own makes; the group adds to the later ones only.
    const std::vector<std::pair<std::string, std::string>> sources = {
        {"C",
         "package C;\r\nrequires\r\n  rtl, A;\r\ncontains\r\n  U1 in 'src\\U1.pas';\r\nend.\r\n"},
        {"sub/B", "package Other;\r\nrequires\r\n  C;\r\nend.\r\n"},
        {"A", std::string("package A;\r\n\0contains\r\n", 22)},
    };
    // Two sandboxes keep the two ways of converting apart. In one folder the group run would
    // overwrite the files of the single runs, and there would be nothing left to compare.
    Sandbox group;
    Sandbox alone;
    group.SetTemplate(kMinimalTemplate);
    alone.SetTemplate(kMinimalTemplate);
    std::vector<std::string> arguments = {"--group", "G"};
    std::string output;
    std::string errors;
    // The single runs supply the expected text: their output and warnings are joined in the order
    // of the arguments and must equal those of the group run, apart from its closing Group line.
    // ASSERT is used for the status because a failed single run would make every later comparison
    // meaningless. The names are passed without .dpk, which the tool adds.
    for (const auto& [name, source] : sources) {
        group.Write(name + ".dpk", source);
        alone.Write(name + ".dpk", source);
        arguments.push_back(name);
        const RunResult single = alone.Run({name});
        ASSERT_EQ(single.status, 0);
        output += AfterBanner(single);
        errors += Warnings(single);
    }
    const RunResult run = group.Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), output + "Group G.bpg created.\n");
    EXPECT_EQ(Warnings(run), errors);
    // The .bpk files must agree byte for byte. The .cpp files are compared with their dates
    // masked, since the two runs take place at different moments.
    for (const auto& source : sources) {
        SCOPED_TRACE(source.first);
        EXPECT_EQ(group.Read(source.first + ".bpk"), alone.Read(source.first + ".bpk"));
        EXPECT_EQ(MaskDates(group.Read(source.first + ".cpp")),
                  MaskDates(alone.Read(source.first + ".cpp")));
    }
    // The arguments were C, sub/B, A. C requires A and B requires C, so the build order is A, C,
    // B, a full turn away from the order given.
    EXPECT_NE(group.Read("G.bpg").find("PROJECTS = A.bpl C.bpl B.bpl\r\n"), std::string::npos);
}

TEST(Group, CommandLineFormsAndTheirErrors)
{
    const std::string usage =
        std::string("Type: ") + (g_options.windows ? "Quillan.exe" : "quillan") +
        " delphiprj.dpk\n  or: " + (g_options.windows ? "Quillan.exe" : "quillan") +
        " --group library.bpg delphiprj.dpk...\n\n\nContacts: "
        "quillan@example.org\n";
    const std::string a = "Wait...\nFiles A.bpk && A.cpp created.\n";
    // Some rows rest on how names are read. G.txt becomes G.bpg, as the extension is replaced. A,
    // ./A.dpk and A.pas all lead to A.dpk, which is converted once. A and sub/a clash because
    // library names are compared without regard to case. The leading ./ keeps ./--group from being
    // taken as the option.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output; // after the banner
        std::vector<const char*> written; // of A.bpk, sub/a.bpk, G.bpg, --group.bpk
        std::string errors;
    } const cases[] = {
        {"no group", {"--group"}, 1, usage, {}, ""},
        {"no package", {"--group", "G"}, 1, usage, {}, ""},
        {"a source given twice",
         {"--group", "G.txt", "A", "./A.dpk", "A.pas"},
         0,
         a + "Group G.bpg created.\n",
         {"A.bpk", "G.bpg"},
         ""},
        {"two packages that make one library",
         {"--group", "G", "A", "sub/a"},
         1,
         "Error: A.dpk and sub/a.dpk would both make the library A.bpl\n",
         {},
         ""},
        // One file on Windows, whose names are case-blind; two names elsewhere.
        {"a name in another case",
         {"--group", "G", "A", "a"},
         g_options.windows ? 0 : 1,
         g_options.windows ? a + "Group G.bpg created.\n"
                           : "Error: A.dpk and a.dpk would both make the library A.bpl\n",
         g_options.windows ? std::vector<const char*>{"A.bpk", "G.bpg"}
                           : std::vector<const char*>{},
         ""},
        {"--group after a package",
         {"A", "--group"},
         1,
         "Error: --group must come before the packages\n",
         {},
         "Note: type: " + std::string(g_options.windows ? "Quillan.exe" : "quillan") +
             " --group GROUP PACKAGE...\n"},
        {"a package named --group",
         {"./--group"},
         0,
         "Wait...\nFiles ./--group.bpk && ./--group.cpp created.\n",
         {"--group.bpk"},
         ""},
    };
    // Every case starts from the same three sources in a new sandbox. There is no a.dpk beside
    // A.dpk, so where names are case-sensitive the pair A and a is refused for its library name
    // before the tool tries to open the second source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("A.dpk", "package A;\r\n");
        box.Write("sub/a.dpk", "package a;\r\n");
        box.Write("--group.dpk", "package --group;\r\n");
        const RunResult run = box.Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(AfterBanner(run), c.output);
        EXPECT_EQ(Warnings(run), c.errors);
        // Each of the four files is checked for being there or not, so a file written by mistake
        // fails the case just as a missing one does. The names are compared as std::string because
        // == on two char pointers would compare addresses.
        for (const char* file : {"A.bpk", "sub/a.bpk", "G.bpg", "--group.bpk"}) {
            bool written = false;
            for (const char* w : c.written)
                written = written || std::string(w) == file;
            EXPECT_EQ(box.Exists(file), written) << file;
        }
    }
}

// A failure does not stop the run: the packages after it are still converted, but the run ends
// with status 1 and no group. A group naming a project that was not made could not be built.
TEST(Group, AFailingPackageLeavesTheOthersWrittenAndNoGroup)
{
    struct Case {
        const char* name;
        bool withTemplate;
        std::string output;
        std::vector<const char*> written;
        std::string notes; // on standard error, one for each failure
    } const cases[] = {
        {"a missing source",
         true,
         "Wait...\nFiles A.bpk && A.cpp created.\n"
         "Wait...\nError: Cannot open file Missing.dpk\n"
         "Wait...\nFiles C.bpk && C.cpp created.\n"
         "Error: Group G.bpg not written: 1 of 3 packages failed\n",
         {"A.bpk", "C.bpk"},
         "Note: there is no such file\n"},
        // The template is read once, and each package reports it as a run of its own would.
        {"no template",
         false,
         "Wait...\nError: Cannot open file @\n"
         "Wait...\nError: Cannot open file Missing.dpk\n"
         "Wait...\nError: Cannot open file @\n"
         "Error: Group G.bpg not written: 3 of 3 packages failed\n",
         {},
         "Note: @\nNote: there is no such file\nNote: @\n"},
    };
    // An '@' in the expected texts marks a place filled in for each case: in the output it is the
    // path of the template, known only once the sandbox exists, and in the notes the long advice
    // about a missing template. With no template, Missing still reports its own source, so the
    // source is opened before the template matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        if (!c.withTemplate)
            box.RemoveTemplate();
        box.Write("A.dpk", "package A;\r\n");
        box.Write("C.dpk", "package C;\r\nrequires\r\n  A;\r\nend.\r\n");
        // Missing stands between two good packages, so C shows that the run went on after the
        // failure. C requires A, and neither of them is affected by the package that failed.
        const RunResult run = box.Run({"--group", "G", "A", "Missing", "C"});
        EXPECT_EQ(run.status, 1);
        std::string output = c.output;
        // The search starts from the beginning each time and ends when no '@' is left. The text
        // put in must therefore hold no '@' itself, or the loop would not end; this goes for the
        // sandbox path here and for the note below.
        for (std::size_t at; (at = output.find('@')) != std::string::npos;)
            output.replace(at, 1, TemplatePath(box));
        EXPECT_EQ(AfterBanner(run), output);
        std::string notes = c.notes;
        for (std::size_t at; (at = notes.find('@')) != std::string::npos;)
            notes.replace(at, 1,
                          "there is no such file; the tool reads its template from its own "
                          "folder only: copy defpackage.bpt there from the release archive or "
                          "the source tree, or install the tool again");
        EXPECT_EQ(Warnings(run), notes);
        EXPECT_EQ(box.Exists("A.bpk"), c.withTemplate);
        EXPECT_EQ(box.Exists("C.bpk"), c.withTemplate);
        EXPECT_FALSE(box.Exists("G.bpg"));
    }
}

// The output holds the error alone, without any Wait line, which shows that the group file is
// tried before the first package is read. Otherwise a long run would convert every package and
// then fail at its last step.
TEST(Group, AGroupThatCannotBeWrittenStopsTheRunBeforeItsPackages)
{
    struct Case {
        const char* name;
        std::string group;
        std::string note;
    } const cases[] = {
        {"a folder", "G", "it is a folder, not a file"},
        {"a missing folder", "none/G", "there is no such folder"},
        // A device name on Windows, whatever its extension; a FIFO elsewhere.
        {"a device", g_options.windows ? "NUL" : "F",
         g_options.windows ? "it is a device, not a file" : "it is a FIFO, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("A.dpk", "package A;\r\n");
        // Both obstacles are set up in every case and the group name picks one: G meets the folder
        // G.bpg, F the FIFO F.bpg, and none/G a folder that was not made. Opening a FIFO for
        // writing normally blocks until a reader comes, so the tool has to recognise it first or
        // the test would hang.
        box.MakeDir("G.bpg");
        ASSERT_EQ(mkfifo((box.Work() + "/F.bpg").c_str(), 0600), 0);
        const RunResult run = box.Run({"--group", c.group, "A"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run), "Error: Cannot create file " + c.group + ".bpg\n");
        EXPECT_EQ(Warnings(run), "Note: " + c.note + "\n");
        EXPECT_FALSE(box.Exists("A.bpk"));
    }
}

TEST(Group, NamesTheFilesWhereTheSystemPutsThem)
{
    // link leads to real/sub. POSIX follows it before "..", Windows resolves ".." by name.
    const bool windows = g_options.windows;
    const std::string made = "Wait...\nFiles P.bpk && P.cpp created.\n";
    // An '@' at the start of a package stands for the second path to the working folder, known
    // only at run time. An empty target means that the run must be refused. In the first row POSIX
    // goes from link to real/sub and up to real, giving real\P.bpk, while Windows drops link and
    // .. by name and gives P.bpk.
    struct Case {
        const char* name;
        bool nativeOnly;
        std::vector<std::string> packages; // after "--group G"
        std::string output; // after the banner
        std::string warnings;
        std::string target; // the group's target of P.bpl; "" when nothing is written
        std::vector<const char*> written; // of P.bpk, real/P.bpk, a/P.bpk
    } const cases[] = {
        {"through a link and ..",
         false,
         {"link/../P"},
         "Wait...\nFiles link/../P.bpk && link/../P.cpp created.\nGroup G.bpg created.\n",
         "",
         windows ? "P.bpk" : "real\\P.bpk",
         {windows ? "P.bpk" : "real/P.bpk"}},
        {"two files of one spelling with and without the link",
         false,
         {"P", "link/../P"},
         windows ? made + "Group G.bpg created.\n"
                 : "Error: P.dpk and link/../P.dpk would both make the library P.bpl\n",
         "",
         windows ? "P.bpk" : "",
         {windows ? "P.bpk" : nullptr}},
        {"one file by its path through a linked folder",
         true,
         {"a/P", "@/a/P"},
         "Wait...\nFiles a/P.bpk && a/P.cpp created.\nGroup G.bpg created.\n",
         "",
         "a\\P.bpk",
         {"a/P.bpk"}},
        {"a\\P and a/P, two files",
         true,
         {"a\\P", "a/P"},
         "Error: a\\P.dpk and a/P.dpk would both make the library P.bpl\n",
         "",
         "",
         {}},
        {"a control byte in a folder",
         true,
         {"x\r\n!include evil.mak\r\n#/P"},
         "Error: G.bpg: the path x\\x0D\\x0A!include evil.mak\\x0D\\x0A#\\P.bpk would hold the "
         "control character \\x0D, which a make file does not allow\n",
         "",
         "",
         {}},
        {"'#' in a folder",
         false,
         {"a#b/P"},
         "Wait...\nFiles a#b/P.bpk && a#b/P.cpp created.\nGroup G.bpg created.\n",
         "Warning: G.bpg: the path a#b\\P.bpk holds '#', which make reads as the start of a "
         "comment\n",
         "a#b\\P.bpk",
         {}},
        {"a blank in a folder",
         false,
         {"Rad Studio/P"},
         "Wait...\nFiles Rad Studio/P.bpk && Rad Studio/P.cpp created.\nGroup G.bpg created.\n",
         "Warning: G.bpg: the path Rad Studio\\P.bpk holds a blank, which make reads as the end "
         "of the name\n",
         "Rad Studio\\P.bpk",
         {}},
    };
    // The row with control bytes shows why a path is checked before it goes into the group: its CR
    // LF would end the target line, and the text after it would be read as a make directive. '#'
    // and a blank only spoil the name, so those rows warn and the group is still written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These rows need names that Windows does not take as they are meant: a backslash or a
        // line end inside a file name, or a path by way of the host's own link.
        if (c.nativeOnly && windows)
            continue;
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        // Q.dpk is converted by no row; it is there so that the folder real/sub exists for the
        // link to lead to.
        for (const char* source : {"P.dpk", "real/P.dpk", "real/sub/Q.dpk", "a/P.dpk"})
            box.Write(source, "package P;\r\n");
        fs::create_directory_symlink(box.Work() + "/real/sub", box.Work() + "/link");
        // The working folder again, by a link to it.
        const std::string linked = box.Work() + ".link";
        // This link lies beside the sandbox folder, not in it, which is why it is removed by hand
        // straight after the run. Removing a symbolic link leaves the folder it leads to alone.
        fs::create_directory_symlink(box.Work(), linked);
        std::vector<std::string> arguments = {"--group", "G"};
        for (const std::string& package : c.packages) {
            if (package[0] == '@')
                arguments.push_back(linked + package.substr(1));
            else
                arguments.push_back(package);
            // Rows with folders of their own, such as a#b or Rad Studio, get their source here. A
            // source that exists already is left as it is.
            if (package[0] != '@' && !box.Exists(package + ".dpk"))
                box.Write(package + ".dpk", "package P;\r\n");
        }
        const RunResult run = box.Run(arguments);
        fs::remove(linked);
        // One field decides the outcome: without a target the status must be 1 and G.bpg absent;
        // with one, the group must hold that exact target and its commands.
        EXPECT_EQ(run.status, c.target.empty() ? 1 : 0);
        EXPECT_EQ(AfterBanner(run), c.output);
        EXPECT_EQ(Warnings(run), c.warnings);
        if (c.target.empty()) {
            EXPECT_FALSE(box.Exists("G.bpg"));
        } else {
            EXPECT_NE(box.Read("G.bpg").find(Target("P.bpl", c.target)), std::string::npos)
                << box.Read("G.bpg");
        }
        // Projects in other folders, such as a#b/P.bpk, are not among these three, so their rows
        // list nothing and the loop checks that no project went to a wrong place. A row may hold a
        // null pointer where POSIX writes nothing, and it has to be tested before a std::string is
        // made from it.
        for (const char* file : {"P.bpk", "real/P.bpk", "a/P.bpk"}) {
            bool written = false;
            for (const char* w : c.written)
                written = written || (w != nullptr && std::string(w) == file);
            EXPECT_EQ(box.Exists(file), written) << file;
        }
    }
}

// The runs depend on each other: the first makes the group, the second must find it unchanged, and
// the third meets the edited text. The absence of G.~bpg has to be checked between them, because
// the third run creates it.
TEST(Group, AReplacedGroupThatDiffersIsKept)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("A.dpk", "package A;\r\n");
    ASSERT_EQ(box.Run({"--group", "G", "A"}).status, 0);
    const std::string group = box.Read("G.bpg");
    // The same group again keeps nothing; an edited one is kept as G.~bpg.
    ASSERT_EQ(box.Run({"--group", "G", "A"}).status, 0);
    EXPECT_FALSE(box.Exists("G.~bpg"));
    box.Write("G.bpg", "edited\r\n");
    ASSERT_EQ(box.Run({"--group", "G", "A"}).status, 0);
    EXPECT_EQ(box.Read("G.bpg"), group);
    EXPECT_EQ(box.Read("G.~bpg"), "edited\r\n");
}

// A requires b in lower case and B requires A, so the circle closes only if package names are
// matched without regard to case. Base is given last but required by B from outside the circle, so
// it still moves to the front, and just A and B keep the order given.
TEST(Group, ACircleIsBuiltInTheOrderGivenWithOneWarning)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("lib/A.dpk", "package A;\r\nrequires\r\n  b;\r\nend.\r\n");
    box.Write("lib/B.dpk", "package B;\r\nrequires\r\n  A, Base;\r\nend.\r\n");
    box.Write("Base.dpk", "package Base;\r\n");
    // The folder of the group has to exist before the run, as a group in a missing folder is
    // refused.
    box.MakeDir("out");
    const RunResult again = box.Run({"--group", "out/G", "lib/A", "lib/B", "Base"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(Warnings(again), "Warning: out/G.bpg: A and B require each other in a circle; "
                               "they are built in the order given\n");
    const std::string group = box.Read("out/G.bpg");
    EXPECT_NE(group.find("PROJECTS = Base.bpl A.bpl B.bpl\r\n"), std::string::npos) << group;
    // The group lies in out, so each project is named by a path that first leaves that folder:
    // lib/A becomes ..\lib\A.bpk.
    EXPECT_NE(group.find(Target("Base.bpl", "..\\Base.bpk") + Target("A.bpl", "..\\lib\\A.bpk") +
                         Target("B.bpl", "..\\lib\\B.bpk")),
              std::string::npos)
        << group;
}

TEST(Group, AFullPathBeyond260CharactersConvertsAsAlone)
{
    // 246 characters from the working folder, which the single run takes on every system;
    // the full path is longer than the 260 characters of Windows' old limit.
    std::string folder;
    // Four folders of 50 letters with their slashes make 204 characters; the folder of 40 and /P
    // add 42, which gives the 246 checked below. The length is spread over several folders because
    // file systems also limit a single name, commonly to 255.
    for (int i = 0; i < 4; ++i)
        folder += std::string(50, static_cast<char>('a' + i)) + "/";
    const std::string package = folder + std::string(40, 'p') + "/P";
    ASSERT_EQ(package.size(), 246u);
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write(package + ".dpk", "package P;\r\n");
    // The sum is the working folder, a slash, the package and .dpk: the folder's length plus 251.
    // It passes 260 as soon as the working folder has 10 characters. The check stops the test
    // where a shorter folder would leave the limit untested.
    ASSERT_GT(box.Work().size() + 1 + package.size() + 4, 260u);
    const RunResult alone = box.Run({package});
    ASSERT_EQ(alone.status, 0) << alone.output;
    const RunResult group = box.Run({"--group", "G", package});
    EXPECT_EQ(group.status, 0) << group.output;
    EXPECT_EQ(AfterBanner(group), AfterBanner(alone) + "Group G.bpg created.\n");
    // The group lies in the working folder itself, so the target is the package's path as given,
    // with only the slashes turned into backslashes.
    std::string project = package + ".bpk";
    std::replace(project.begin(), project.end(), '/', '\\');
    EXPECT_NE(box.Read("G.bpg").find(Target("P.bpl", project)), std::string::npos);
}

/// A small library in d6: a chain, LibVcl on LibCore, and a design package on LibVcl
/// that requires dclstd; a template with the values the group adds to.
struct SmallLibrary {
    // The spellings differ on purpose: dclLib requires libvcl, while the file is LibVcl.dpk. The
    // template is cut down to one line for each value, so a whole project can be compared as one
    // string; its plain line ends come out as CR LF in the projects.
    Sandbox box;
    SmallLibrary()
    {
        box.SetTemplate("PROJECT=%1$s\nOBJFILES=%11$s\nRESFILES=%3$s%8$s\nPACKAGES=%12$s\n"
                        "PATHPAS=.;%7$s\nPFLAGS=-M%14$s\n%13$sEND\n");
        box.Write("d6/LibCore.dpk", "package LibCore;\r\nrequires\r\n  rtl;\r\ncontains\r\n"
                                    "  LcBase in 'LcBase.pas',\r\n"
                                    "  LcTypes in '..\\src\\core\\LcTypes.pas';\r\nend.\r\n");
        box.Write("d6/LibVcl.dpk", "package LibVcl;\r\n{$R '..\\res\\LcCtrls.dcr'}\r\nrequires\r\n"
                                   "  vcl, LibCore;\r\ncontains\r\n"
                                   "  LcCtrls in '..\\src\\vcl\\LcCtrls.pas';\r\nend.\r\n");
        box.Write("d6/dclLib.dpk", "package dclLib;\r\n{$R *.dcr}\r\nrequires\r\n"
                                   "  dclstd, libvcl;\r\ncontains\r\n"
                                   "  LcReg in '..\\src\\design\\LcReg.pas';\r\nend.\r\n");
    }
};

/// The BPITool entries of the packages.
std::string Imports13(const std::vector<std::string>& packages)
{
    // The closing END belongs to the result because the template has its END straight after the
    // entries. A call therefore has to come last in an expected project text.
    std::string entries;
    for (const std::string& package : packages)
        entries += IdeEntry(package + ".bpi", package, "BPITool");
    return entries + "END\r\n";
}

TEST(Group, EachProjectFindsThePackagesItRequires)
{
    // The design package gets the folders and imports of both packages below it, in build
    // order, and designide, which dclstd requires; the run-time chain gets its own.
    SmallLibrary library;
    // The design package is given first, so it is converted before the two packages it draws on.
    // Its folders and imports must come from their sources, not from projects already written.
    const RunResult run =
        library.box.Run({"--group", "d6/Lib", "d6/dclLib", "d6/LibCore", "d6/LibVcl"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Warnings(run), "");
    EXPECT_EQ(
        library.box.Read("d6/LibCore.bpk"),
        "PROJECT=LibCore.bpl\r\nOBJFILES=LibCore.obj LcBase.obj ..\\src\\core\\LcTypes.obj\r\n"
        "RESFILES=LibCore.res\r\nPACKAGES=rtl.bpi\r\nPATHPAS=.;..\\src\\core;\r\n"
        "PFLAGS=-M\r\n" +
            IdeEntry("LibCore.cpp", "LibCore", "CCompiler") +
            IdeEntry("LibCore.res", "LibCore.res", "ResTool") +
            IdeEntry("LcBase.pas", "LcBase", "PascalCompiler") +
            IdeEntry("..\\src\\core\\LcTypes.pas", "LcTypes", "PascalCompiler") +
            Imports13({"rtl"}));
    // rtl leads the packages although LibVcl.dpk does not name it. LibVcl's own folder comes first
    // in PATHPAS and LibCore's src\core follows. LcBase lies beside the project, in d6, so it adds
    // no folder here.
    EXPECT_EQ(library.box.Read("d6/LibVcl.bpk"),
              "PROJECT=LibVcl.bpl\r\nOBJFILES=LibVcl.obj ..\\src\\vcl\\LcCtrls.obj\r\n"
              "RESFILES=LibVcl.res ..\\res\\LcCtrls.dcr\r\nPACKAGES=rtl.bpi vcl.bpi LibCore.bpi\r\n"
              "PATHPAS=.;..\\src\\vcl;..\\src\\core;\r\nPFLAGS=-M\r\n" +
                  IdeEntry("LibVcl.cpp", "LibVcl", "CCompiler") +
                  IdeEntry("LibVcl.res", "LibVcl.res", "ResTool") +
                  IdeEntry("..\\src\\vcl\\LcCtrls.pas", "LcCtrls", "PascalCompiler") +
                  IdeEntry("..\\res\\LcCtrls.dcr", "", "DcrTool") +
                  Imports13({"rtl", "vcl", "LibCore"}));
    // The packages named in the source come first, with libvcl spelled as it is there, then those
    // found through the group: designide, vcl and LibCore. LibVcl is not added a second time under
    // its other spelling. Each design-time package also gives an -LU switch, so there are two here
    // and one when dclLib is converted alone.
    EXPECT_EQ(library.box.Read("d6/dclLib.bpk"),
              "PROJECT=dclLib.bpl\r\nOBJFILES=dclLib.obj ..\\src\\design\\LcReg.obj\r\n"
              "RESFILES=dclLib.res dclLib.dcr\r\n"
              "PACKAGES=rtl.bpi dclstd.bpi libvcl.bpi designide.bpi vcl.bpi LibCore.bpi\r\n"
              "PATHPAS=.;..\\src\\design;..\\src\\core;..\\src\\vcl;\r\n"
              "PFLAGS=-M -LUdclstd -LUdesignide\r\n" +
                  IdeEntry("dclLib.cpp", "dclLib", "CCompiler") +
                  IdeEntry("dclLib.res", "dclLib.res", "ResTool") +
                  IdeEntry("..\\src\\design\\LcReg.pas", "LcReg", "PascalCompiler") +
                  IdeEntry("dclLib.dcr", "", "DcrTool") +
                  Imports13({"rtl", "dclstd", "libvcl", "designide", "vcl", "LibCore"}));
    // Alone, a package finds nothing beyond its own source.
    ASSERT_EQ(library.box.Run({"d6/dclLib"}).status, 0);
    EXPECT_EQ(library.box.Read("d6/dclLib.bpk"),
              "PROJECT=dclLib.bpl\r\nOBJFILES=dclLib.obj ..\\src\\design\\LcReg.obj\r\n"
              "RESFILES=dclLib.res dclLib.dcr\r\nPACKAGES=rtl.bpi dclstd.bpi libvcl.bpi\r\n"
              "PATHPAS=.;..\\src\\design;\r\nPFLAGS=-M -LUdclstd\r\n" +
                  IdeEntry("dclLib.cpp", "dclLib", "CCompiler") +
                  IdeEntry("dclLib.res", "dclLib.res", "ResTool") +
                  IdeEntry("..\\src\\design\\LcReg.pas", "LcReg", "PascalCompiler") +
                  IdeEntry("dclLib.dcr", "", "DcrTool") + Imports13({"rtl", "dclstd", "libvcl"}));
}

TEST(Group, IntoAFolderOfItsOwnEveryPathIsNamedFromThere)
{
    // JVCL's layout: the C++ Builder projects in c6 beside the Delphi sources in d6, and
    // the group in c6 naming them from there.
    SmallLibrary library;
    // The tool adds its system's own delimiter to a folder given without one, so the file names in
    // the messages differ between the systems. The group's name is printed as it was typed.
    const std::string c6 = g_options.windows ? "c6\\" : "c6/";
    const RunResult run = library.box.Run(
        {"--into", "c6", "--group", "c6/Lib", "d6/dclLib", "d6/LibCore", "d6/LibVcl"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(AfterBanner(run),
              "Wait...\nFiles " + c6 + "dclLib.bpk && " + c6 +
                  "dclLib.cpp created.\nWait...\nFiles " + c6 + "LibCore.bpk && " + c6 +
                  "LibCore.cpp created.\nWait...\nFiles " + c6 + "LibVcl.bpk && " + c6 +
                  "LibVcl.cpp created.\nGroup c6/Lib.bpg created.\n");
    // With --into the projects must appear in c6 and not beside their sources as well. The three
    // names take one file from each package, both .bpk and .cpp.
    for (const char* beside : {"d6/dclLib.bpk", "d6/LibCore.cpp", "d6/LibVcl.bpk"})
        EXPECT_FALSE(library.box.Exists(beside)) << beside;
    // The project no longer lies beside its source, so a path bare in d6 now has to lead back:
    // LcBase.pas becomes ..\d6\LcBase.pas and d6 joins PATHPAS. The path to LcTypes stays the same
    // because c6 and d6 have the same parent. LibCore.cpp and LibCore.res stay bare, as they
    // belong to the project.
    EXPECT_EQ(library.box.Read("c6/LibCore.bpk"),
              "PROJECT=LibCore.bpl\r\n"
              "OBJFILES=LibCore.obj ..\\d6\\LcBase.obj ..\\src\\core\\LcTypes.obj\r\n"
              "RESFILES=LibCore.res\r\nPACKAGES=rtl.bpi\r\nPATHPAS=.;..\\d6;..\\src\\core;\r\n"
              "PFLAGS=-M\r\n" +
                  IdeEntry("LibCore.cpp", "LibCore", "CCompiler") +
                  IdeEntry("LibCore.res", "LibCore.res", "ResTool") +
                  IdeEntry("..\\d6\\LcBase.pas", "LcBase", "PascalCompiler") +
                  IdeEntry("..\\src\\core\\LcTypes.pas", "LcTypes", "PascalCompiler") +
                  Imports13({"rtl"}));
    // Here ..\d6 comes from LibCore, whose LcBase lies there, and so takes LibCore's place in the
    // order, before ..\src\core. The {$R *.dcr} of the source means a file beside that source,
    // hence ..\d6\dclLib.dcr.
    EXPECT_EQ(library.box.Read("c6/dclLib.bpk"),
              "PROJECT=dclLib.bpl\r\nOBJFILES=dclLib.obj ..\\src\\design\\LcReg.obj\r\n"
              "RESFILES=dclLib.res ..\\d6\\dclLib.dcr\r\n"
              "PACKAGES=rtl.bpi dclstd.bpi libvcl.bpi designide.bpi vcl.bpi LibCore.bpi\r\n"
              "PATHPAS=.;..\\src\\design;..\\d6;..\\src\\core;..\\src\\vcl;\r\n"
              "PFLAGS=-M -LUdclstd -LUdesignide\r\n" +
                  IdeEntry("dclLib.cpp", "dclLib", "CCompiler") +
                  IdeEntry("dclLib.res", "dclLib.res", "ResTool") +
                  IdeEntry("..\\src\\design\\LcReg.pas", "LcReg", "PascalCompiler") +
                  IdeEntry("..\\d6\\dclLib.dcr", "", "DcrTool") +
                  Imports13({"rtl", "dclstd", "libvcl", "designide", "vcl", "LibCore"}));
    // Group and projects share c6, so the targets are bare file names although the sources were
    // given as d6/... .
    const std::string group = library.box.Read("c6/Lib.bpg");
    EXPECT_NE(group.find("PROJECTS = LibCore.bpl LibVcl.bpl dclLib.bpl\r\n"), std::string::npos);
    EXPECT_NE(group.find(Target("LibCore.bpl", "LibCore.bpk") + Target("LibVcl.bpl", "LibVcl.bpk") +
                         Target("dclLib.bpl", "dclLib.bpk")),
              std::string::npos)
        << group;
}

TEST(Into, CommandLineFormsAndTheirErrors)
{
    const std::string usage =
        std::string("Type: ") + (g_options.windows ? "Quillan.exe" : "quillan") +
        " delphiprj.dpk\n  or: " + (g_options.windows ? "Quillan.exe" : "quillan") +
        " --group library.bpg delphiprj.dpk...\n\n\nContacts: "
        "quillan@example.org\n";
    // A delimiter is added only where there is none: out/c6 gets the system's own, while out/c6/
    // in a later row is kept as typed and reads the same on both systems.
    const std::string into = g_options.windows ? "out/c6\\" : "out/c6/";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output; // after the banner
        bool written; // out/c6/A.bpk
        std::string errors;
    } const cases[] = {
        {"no folder",
         {"--into"},
         1,
         "Error: --into needs a FOLDER after it\n",
         false,
         std::string("Note: type: ") + (g_options.windows ? "Quillan.exe" : "quillan") +
             " --into FOLDER PACKAGE; a folder whose name begins with '-' is given as ./-x\n"},
        {"an empty folder",
         {"--into", "", "A"},
         1,
         "Error: --into names no folder\n",
         false,
         "Note: type the folder the projects go into: --into FOLDER\n"},
        {"no package", {"--into", "out/c6"}, 1, usage, false, ""},
        {"one package, its folders made",
         {"--into", "out/c6", "A"},
         0,
         "Wait...\nFiles " + into + "A.bpk && " + into + "A.cpp created.\n",
         true,
         ""},
        {"a folder given with its delimiter",
         {"--into", "out/c6/", "A"},
         0,
         "Wait...\nFiles out/c6/A.bpk && out/c6/A.cpp created.\n",
         true,
         ""},
        {"a file where the folder would be",
         {"--into", "A.dpk", "A"},
         1,
         "Wait...\nError: Cannot create folder A.dpk\n",
         false,
         "Note: there is no such folder\n"},
        {"a source that cannot be read makes no folder",
         {"--into", "out/c6", "Missing"},
         1,
         "Wait...\nError: Cannot open file Missing.dpk\n",
         false,
         "Note: there is no such file\n"},
    };
    // The last two rows fix the order of the steps. With A.dpk as the folder, the source is read
    // and then the folder cannot be made; with Missing, the source fails first and no folder may
    // appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("A.dpk", "package A;\r\n");
        const RunResult run = box.Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(AfterBanner(run), c.output);
        EXPECT_EQ(Warnings(run), c.errors);
        EXPECT_EQ(box.Exists("out/c6/A.bpk"), c.written);
        EXPECT_EQ(box.Exists("out/c6/A.cpp"), c.written);
        // The outer folder is checked too, since a failed run must not leave even an empty out
        // behind.
        EXPECT_EQ(box.Exists("out"), c.written);
        EXPECT_FALSE(box.Exists("A.bpk"));
    }
}

// In their own folders a/Core and b/Core would give two separate projects, but both make Core.bpl,
// and in c6 one would overwrite the other. The clash is found before anything is created, so not
// even the folder c6 may exist afterwards.
TEST(Group, IntoOneFolderTwoSourcesOfOneNameWriteNothing)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("a/Core.dpk", "package Core;\r\n");
    box.Write("b/Core.dpk", "package Core;\r\n");
    const RunResult run = box.Run({"--into", "c6", "--group", "G", "a/Core", "b/Core"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run),
              "Error: a/Core.dpk and b/Core.dpk would both make the library Core.bpl\n");
    EXPECT_FALSE(box.Exists("c6"));
    EXPECT_FALSE(box.Exists("G.bpg"));
}

// Under Wine a drive is a link in the prefix's dosdevices folder: the test makes one for
// a folder of the sandbox.
TEST(WindowsGroup, AProjectOnAnotherDriveIsNamedByItsFullPath)
{
    if (!g_options.windows)
        GTEST_SKIP() << "the Windows build";
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr)
        GTEST_SKIP() << "WINEPREFIX is not set";
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("lib/Near.dpk", "package Near;\r\nrequires\r\n  Far;\r\nend.\r\n");
    box.Write("sub dir/Deep.dpk", "package Deep;\r\n");
    box.Write("other/Far.dpk", "package Far;\r\n");
    // The letters q to y are tried until a link can be made. create_symlink fails on a name
    // already taken, so a drive the prefix has is left alone and the next letter is tried. For 'q'
    // the link is q: and the drive is typed as Q:. The loop stops before another letter is tried,
    // so link still names the one just made.
    std::string drive;
    fs::path link;
    for (char letter = 'q'; letter <= 'y' && drive.empty(); ++letter) {
        link = fs::path(prefix) / "dosdevices" / (std::string(1, letter) + ":");
        std::error_code taken;
        fs::create_symlink(box.Work() + "/other", link, taken);
        if (!taken)
            drive = std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":";
    }
    // Leaving here is right when every letter was taken: link then names a drive that the test did
    // not make, and it must not reach the removal below.
    ASSERT_FALSE(drive.empty()) << "no free drive letter";
    const RunResult run =
        box.Run({"--group", "lib\\G", "lib\\Near", "sub dir\\Deep", drive + "\\Far",
                 "other\\Far"}); // the same file by a path on the first drive
    // The link lies in the Wine prefix, outside the sandbox, so it is removed straight after the
    // run and before the checks.
    fs::remove(link);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(AfterBanner(run), "Wait...\nFiles lib\\Near.bpk && lib\\Near.cpp created.\n"
                                "Wait...\nFiles sub dir\\Deep.bpk && sub dir\\Deep.cpp created.\n"
                                "Wait...\nFiles " +
                                    drive + "\\Far.bpk && " + drive +
                                    "\\Far.cpp created.\n"
                                    "Group lib\\G.bpg created.\n");
    const std::string group = box.Read("lib/G.bpg");
    // The order given was Near, Deep, Far. Near requires Far and so moves behind it, which leaves
    // Deep, Far, Near. Far appears once although it was given by two paths.
    EXPECT_NE(group.find("PROJECTS = Deep.bpl Far.bpl Near.bpl\r\n"), std::string::npos) << group;
    // There is no relative path from one drive to another, so Far keeps its drive letter, while
    // Deep is named from lib and Near, beside the group, by its bare name.
    EXPECT_NE(group.find(Target("Deep.bpl", "..\\sub dir\\Deep.bpk") +
                         Target("Far.bpl", drive + "\\Far.bpk") + Target("Near.bpl", "Near.bpk")),
              std::string::npos)
        << group;
    // The project written by way of the new drive has to turn up in the folder the link led to.
    EXPECT_TRUE(box.Exists("other/Far.bpk"));
}

} // namespace
