#include "runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The five single values on one line, then the file list.
const char kListTemplate[] = "%s|%s|%s|%s|%s\n%s";

/// The lines of a text, each without its '\n'.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

/// What a help text must hold, whatever its prose: the usage first, the program's name,
/// each option of the tool with its value's name and its sentence indented below it, the
/// template of this installation and the exit statuses.
void ExpectHelp(const std::string& help, const std::string& usage, const std::string& program,
                const std::string& templatePath)
{
    EXPECT_EQ(help.compare(0, usage.size() + 1, usage + "\n"), 0) << help;
    EXPECT_NE(help.find("\n" + program + " converts a Delphi package source"), std::string::npos);
    const std::vector<std::string> lines = LinesOf(help);
    const auto heading =
        std::find(lines.begin(), lines.end(), "Options, before the package or --group:");
    ASSERT_NE(heading, lines.end()) << help;
    std::vector<std::string> options;
    for (auto line = heading + 1; line != lines.end() && !line->empty(); ++line) {
        // The sentences are broken at blanks into lines of at most 78 columns.
        if (line->compare(0, 6, "      ") == 0) {
            EXPECT_LE(line->size(), 78u) << *line;
            continue;
        }
        options.push_back(*line);
        EXPECT_TRUE(line + 1 != lines.end() && (line + 1)->compare(0, 6, "      ") == 0)
            << *line << " has no sentence";
    }
    EXPECT_EQ(options,
              (std::vector<std::string>{"  --check", "  --into FOLDER", "  --lib-suffix TEXT"}));
    EXPECT_NE(help.find("\nThe project file is made from the template\n  " + templatePath + "\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\nExit status: 0 "), std::string::npos) << help;
    // The Windows command prompt expands no wildcard, and the help says that the tool does.
    EXPECT_EQ(help.find("* and ?") != std::string::npos, g_options.windows) << help;
}

// Packages named like the requests lie ready, so that a request taken for a package
// would show as files written.
TEST(CommandLine, LoneArgumentMayAskForHelpOrVersion)
{
    const std::string program = g_options.windows ? "Quillan.exe" : "quillan";
    const std::string usage = "Type: " + program + " delphiprj.dpk\n  or: " + program +
                              " --group library.bpg delphiprj.dpk...\n\n\nContacts: "
                              "quillan@example.org\n";
    // The help, checked by ExpectHelp.
    const std::string help = "@help";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output; // after the banner
        const char* converted; // the package whose files were written, or none
    } const cases[] = {
        {{}, 1, usage, nullptr},
        {{"--help"}, 0, help, nullptr},
        {{"-h"}, 0, help, nullptr},
        {{"--version"}, 0, "", nullptr},
        // Help on Windows only; elsewhere a path in the root folder.
        {{"/?"},
         g_options.windows ? 0 : 1,
         g_options.windows ? help : "Wait...\nError: Cannot open file /?.dpk\n",
         nullptr},
        {{"./--help"}, 0, "Wait...\nFiles ./--help.bpk && ./--help.cpp created.\n", "--help"},
        // Among other arguments a request is a slip, and nothing is converted.
        {{"--help", "-h"}, 1, "Error: --help is a request of its own\n", nullptr},
        {{"X", "--version"}, 1, "Error: --version is a request of its own\n", nullptr},
    };
    const char* const packages[] = {"--help", "-h", "--version"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        for (const char* package : packages)
            box.Write(std::string(package) + ".dpk", "package p;\r\n");
        const RunResult run = box.Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (c.output == help)
            ExpectHelp(AfterBanner(run), usage, program, TemplatePath(box));
        else
            EXPECT_EQ(AfterBanner(run), c.output);
        for (const char* package : packages) {
            const bool converted = c.converted && std::strcmp(package, c.converted) == 0;
            EXPECT_EQ(box.Exists(std::string(package) + ".bpk"), converted) << package;
            EXPECT_EQ(box.Exists(std::string(package) + ".cpp"), converted) << package;
        }
    }
}

// Rows marked Windows-only are about the Windows build's own splitting of its command
// line and its paths with '\'; the native run leaves them out.

TEST(CommandLine, MissingSourceIsReportedAsTyped)
{
    struct Case {
        const char* argument;
        const char* reported;
        bool windowsOnly;
    } const cases[] = {
        {"pkg", "pkg.dpk", false},
        {"pkg.txt", "pkg.dpk", false},
        {"dir.v2/pkg", "dir.v2/pkg.dpk", false},
        {"", ".dpk", false},
        // Quotes inside a word are not removed (wildcards: CommandLine.Wildcards...).
        {"a\"b", "a\"b.dpk", true},
    };
    for (const Case& c : cases) {
        if (c.windowsOnly && !g_options.windows)
            continue;
        SCOPED_TRACE(c.argument);
        Sandbox box;
        box.Write("a.dpk", "package a;\r\n");
        box.Write("b.dpk", "package b;\r\n");
        const RunResult run = box.Run({c.argument});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run),
                  std::string("Wait...\nError: Cannot open file ") + c.reported + "\n");
        EXPECT_FALSE(box.Exists("a.bpk"));
        EXPECT_FALSE(box.Exists("b.bpk"));
    }
}

TEST(CommandLine, ArgumentFormsReadTheDpkBesideThem)
{
    struct Case {
        const char* argument;
        const char* file; // where the source lies, without extension, in the host's terms
        const char* stem; // the files reported, without extension
        bool windowsOnly;
    } const cases[] = {
        {"pkg", "pkg", "pkg", false},
        {"pkg.txt", "pkg", "pkg", false},
        {"dir.v2/pkg", "dir.v2/pkg", "dir.v2/pkg", false},
        {"dir.v2\\pkg", "dir.v2/pkg", "dir.v2\\pkg", true},
        {"src\\MyPack", "src/MyPack", "src\\MyPack", true},
        {"my pkg", "my pkg", "my pkg", true}, // one argument, quoted on the command line
        {"sub dir\\a b.txt", "sub dir/a b", "sub dir\\a b", true},
    };
    for (const Case& c : cases) {
        if (c.windowsOnly && !g_options.windows)
            continue;
        SCOPED_TRACE(c.argument);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        const std::string file = c.file;
        box.Write(file + ".dpk", "package pkg;\r\n");
        const RunResult run = box.Run({c.argument, "ignored", "also ignored"});
        EXPECT_EQ(run.status, 0);
        const std::string stem = c.stem;
        EXPECT_EQ(AfterBanner(run),
                  "Wait...\nFiles " + stem + ".bpk && " + stem + ".cpp created.\n");
        EXPECT_TRUE(box.Exists(file + ".bpk"));
        EXPECT_TRUE(box.Exists(file + ".cpp"));
    }
}

TEST(Warnings, WhatWasNotReadIsSaidOnStandardError)
{
    const std::string utf16WithoutMark("p\0a\0c\0k\0a\0g\0e\0 \0X\0;\0\r\0\n\0", 24);
    struct Case {
        const char* name;
        std::string source; // of the file X.dpk, or of "a\tb.dpk" when the argument is that
        std::vector<std::string> arguments;
        std::string errors;
        bool nativeOnly;
    } const cases[] = {
        {"a sound package", "package X;\r\n", {"X"}, "", false},
        {"a name differing only in case", "package x;\r\n", {"X"}, "", false},
        {"NUL bytes and blanks only at the end",
         std::string("package X;\r\n\0\0 \r\n\0", 17),
         {"X"},
         "",
         false},
        {"arguments after the first",
         "package X;\r\n",
         {"X", "Y.dpk", "Z.dpk"},
         "Warning: 2 more arguments ignored: only X.dpk is converted; to convert several and "
         "make their project group, use --group\n",
         false},
        {"one argument after the first",
         "package X;\r\n",
         {"X", "Y.dpk"},
         "Warning: 1 more argument ignored: only X.dpk is converted; to convert several and "
         "make their project group, use --group\n",
         false},
        {"text after a NUL",
         std::string("package X;\r\n\0\0contains\r\n", 24),
         {"X"},
         "Warning: X.dpk: reading stopped at byte offset 12, a NUL; the text after it is "
         "ignored\n",
         false},
        {"no package line",
         "",
         {"X"},
         "Warning: X.dpk: no package line; the project's first object file is \".obj\"\n",
         false},
        {"UTF-16 without its mark",
         utf16WithoutMark,
         {"X"},
         "Warning: X.dpk: the file looks like UTF-16 without its byte-order mark, so reading "
         "stopped at byte offset 1, a NUL: save it again as UTF-8, or as UTF-16 with its "
         "byte-order mark\n",
         false},
        {"a dagger after a UTF-16 NUL, its bytes two blanks",
         std::string("\xFF\xFEp\0;\0\r\0\n\0\0\0\x20\x20", 14),
         {"X"},
         "Warning: X.dpk: reading stopped at byte offset 10, a NUL; the text after it is "
         "ignored\n"
         "Warning: X.dpk: no package line; the project's first object file is \".obj\"\n",
         false},
        {"C1 controls and direction overrides in the package line",
         "package Y\xC2\x9B[2J\xE2\x80\xAE;\r\n",
         {"X"},
         "Warning: X.dpk: the package line names Y\\xC2\\x9B[2J\\xE2\\x80\\xAE, not X; the "
         "project's first object file is named after the package line: "
         "Y\\xC2\\x9B[2J\\xE2\\x80\\xAE.obj\n",
         true},
        {"another package's name",
         "package G113CR69;\r\n",
         {"X"},
         "Warning: X.dpk: the package line names G113CR69, not X; the project's first object "
         "file is named after the package line: G113CR69.obj\n",
         false},
        {"control bytes in the file's name",
         "package Y;\r\n",
         {"a\tb"},
         "Warning: a\\x09b.dpk: the package line names Y, not a\\x09b; the project's first "
         "object file is named after the package line: Y.obj\n",
         true},
    };
    for (const Case& c : cases) {
        if (c.nativeOnly && g_options.windows)
            continue;
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        const std::string stem = c.arguments[0];
        box.Write(stem + ".dpk", c.source);
        const RunResult run = box.Run(c.arguments);
        // Standard output and the exit status are those of any conversion.
        EXPECT_EQ(run.status, 0);
        const std::string shown = std::regex_replace(stem, std::regex("\t"), "\\x09");
        EXPECT_EQ(AfterBanner(run),
                  "Wait...\nFiles " + shown + ".bpk && " + shown + ".cpp created.\n");
        EXPECT_EQ(Warnings(run), c.errors);
        EXPECT_TRUE(box.Exists(stem + ".bpk"));
    }
}

TEST(Warnings, FailedRunPrintsNone)
{
    // The failure is what counts; what was read of the source no longer matters.
    Scene scene(std::string("contains\0x", 10), "%d");
    const std::string output = scene.Run("X");
    EXPECT_EQ(output.compare(0, 15, "Wait...\nError: "), 0) << output;
    EXPECT_EQ(scene.Errors(), "");
}

TEST(ProjectFile, FullPackageListsEveryFileInOrder)
{
    Sandbox box;
    box.SetTemplate(kListTemplate);
    box.Write("Bar.dpk", "\xEF\xBB\xBFpackage Foo;\n"
                         "{$R *.res}\n"
                         "{$R 'Comp.Dcr'}\n"
                         "{$R 'dir\\Icons.res'}\n"
                         "requires\n"
                         "  vcl,\n"
                         "  rtl,\n"
                         "  dbrtl\n"
                         "  ;\n"
                         "contains\n"
                         "  A in 'src\\A.pas',\n"
                         "  Frame1 in 'ui\\Frame1.pas' {Frame1: TFrame},\n"
                         "  Bare;\n"
                         "end.\n");
    ASSERT_EQ(box.Run({"Bar"}).status, 0);
    EXPECT_EQ(
        box.Read("Bar.bpk"),
        Crlf({"Bar.bpl|Foo.obj src\\A.obj ui\\Frame1.obj Bare.obj|Bar.res|"
              "rtl.bpi vcl.bpi rtl.bpi dbrtl.bpi|Bar.cpp",
              Entry("Bar.cpp", "Bar", "CCompiler"), Entry("Bar.res", "Bar.res", "ResTool"),
              Entry("src\\A.pas", "A", "PascalCompiler"),
              Entry("ui\\Frame1.pas", "Frame1", "PascalCompiler"),
              Entry("Bare.pas", "Bare", "PascalCompiler"), Entry("Comp.Dcr", "", "DcrTool"),
              Entry("dir\\Icons.res", "Icons.res", "ResTool"), Entry("rtl.bpi", "rtl", "BpiTool"),
              Entry("vcl.bpi", "vcl", "BpiTool"), Entry("rtl.bpi", "rtl", "BpiTool"),
              Entry("dbrtl.bpi", "dbrtl", "BpiTool"), ""}));
}

TEST(ProjectFile, DottedSourceNameGivesDottedProjectNames)
{
    Sandbox box;
    box.SetTemplate(kListTemplate);
    box.Write("my.pkg.dpk", "package my.pkg;\n");
    const RunResult run = box.Run({"my.pkg.dpk"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), "Wait...\nFiles my.pkg.bpk && my.pkg.cpp created.\n");
    EXPECT_EQ(box.Read("my.pkg.bpk"), Crlf({"my.pkg.bpl|my.obj|my.pkg.res|rtl.bpi|my.pkg.cpp",
                                            Entry("my.pkg.cpp", "my.pkg", "CCompiler"),
                                            Entry("my.pkg.res", "my.pkg.res", "ResTool"),
                                            Entry("rtl.bpi", "rtl", "BpiTool"), ""}));
    EXPECT_TRUE(box.Exists("my.pkg.cpp"));
}

TEST(ProjectFile, TemplateIsFilledAndCopiedWithNormalisedLineEnds)
{
    struct Case {
        const char* name;
        std::string templateText;
        std::string expected;
    } const cases[] = {
        {"the six values", kMinimalTemplate, MinimalProject("X.obj")},
        {"no conversion", "a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {"doubled percent", "100%% %s\n", "100% X.bpl\r\n"},
        {"empty", "", ""},
        {"last line without break", "x=%s", "x=X.bpl\r\n"},
        {"width and precision", "[%8s][%-8s][%.3s][%6.2s][%-+ #06.1s][%.s]\n",
         "[   X.bpl][X.obj   ][X.r][    rt][X     ][]\r\n"},
        {"NUL ends the template", std::string("a%s\nb\0%d\n", 10), "aX.bpl\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(c.templateText);
        box.Write("X.dpk", "package X;\n");
        ASSERT_EQ(box.Run({"X"}).status, 0);
        EXPECT_EQ(box.Read("X.bpk"), c.expected);
    }
}

TEST(ProjectFile, RejectedTemplateWritesNothing)
{
    struct Case {
        const char* templateText;
        const char* message; // what the error line must name after the template path
    } const cases[] = {
        {"%d\n", "line 1: only \"%s\" and \"%%\" are supported, not \"%d\""},
        {"a\n%ls\n", "line 2: length modifiers are not supported in \"%l\""},
        {"%*s\n", "line 1: a '*' width is not supported in \"%*\""},
        {"%s%s%s%s%s%s%s\n", "line 1: more than 6 values are asked for by \"%s\""},
        {"50%", "line 1: incomplete conversion \"%\""},
        {"%-5", "line 1: incomplete conversion \"%-5\""},
        {"%99999999999s", "line 1: the width is too large in \"%99999999999\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        Sandbox box;
        box.SetTemplate(c.templateText);
        box.Write("X.dpk", "package X;\n");
        const RunResult run = box.Run({"X"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run),
                  "Wait...\nError: Template " + TemplatePath(box) + ", " + c.message + "\n");
        EXPECT_FALSE(box.Exists("X.bpk"));
        EXPECT_FALSE(box.Exists("X.cpp"));
    }
}

/// A file of the example's expected output.
std::string Expected(const std::string& name)
{
    return ReadFileBytes(g_options.examples + "/ClockKit/expected/" + name);
}

TEST(PackageSource, SixteenFixedLinesWithTheGenerationStamp)
{
    if (g_options.examples.empty())
        GTEST_SKIP() << "no --examples folder given";
    // The package main source names nothing of the package: any package gives the
    // example's lines.
    Sandbox box;
    box.Write("dir/Pkg.dpk", "package Pkg;\n");
    ASSERT_EQ(box.Run({"dir/Pkg"}).status, 0);
    EXPECT_EQ(MaskDates(box.Read("dir/Pkg.cpp")), Expected("ClockKit.cpp"));
}

/// Line 3 of the package source written under the given environment.
std::string GeneratedLine(const std::map<std::string, std::string>& environment)
{
    Sandbox box;
    box.Write("P.dpk", "package P;\n");
    EXPECT_EQ(box.Run({"P"}, environment).status, 0);
    const std::string text = box.Read("P.cpp");
    const std::size_t start = text.find("// Generated: ");
    return start == std::string::npos ? text : text.substr(start, text.find('\r', start) - start);
}

TEST(PackageSource, StampUsesTheTimeSeparatorOfTheUserLocale)
{
    const std::regex colon(R"(// Generated: \d\d-\d\d-\d{4}  \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(GeneratedLine({{"LC_ALL", "C"}}), colon));

    // A Finnish locale writes "23.59.58"; it is compiled into a private folder so the
    // test needs no locale installed system-wide.
    if (std::system("command -v localedef >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "localedef is not installed";
    Sandbox locales;
    const std::string command =
        "localedef -i fi_FI -f UTF-8 '" + locales.Work() + "/fi_FI.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !locales.Exists("fi_FI.UTF-8"))
        GTEST_SKIP() << "the fi_FI locale source is not available";
    const std::string line =
        GeneratedLine({{"LOCPATH", locales.Work()}, {"LC_ALL", "fi_FI.UTF-8"}});
    EXPECT_TRUE(
        std::regex_match(line, std::regex(R"(// Generated: \d\d-\d\d-\d{4}  \d\d\.\d\d\.\d\d)")))
        << line;
}

/// The local date and time a stamp "dd-mm-yyyy  hh:nn:ss" names, as seconds counted
/// as if that local time were UTC; -1 when the line holds no valid stamp.
long long StampSeconds(const std::string& line)
{
    static const std::regex stamp(
        R"(// Generated: (\d\d)-(\d\d)-(\d{4})  (\d\d)[[:punct:]](\d\d)[[:punct:]](\d\d))");
    std::smatch m;
    if (!std::regex_match(line, m, stamp))
        return -1;
    std::tm parts{};
    parts.tm_mday = std::stoi(m[1]);
    parts.tm_mon = std::stoi(m[2]) - 1;
    parts.tm_year = std::stoi(m[3]) - 1900;
    parts.tm_hour = std::stoi(m[4]);
    parts.tm_min = std::stoi(m[5]);
    parts.tm_sec = std::stoi(m[6]);
    const std::tm given = parts;
    const long long seconds = timegm(&parts);
    // timegm carries a field out of its range into the next; a stamp must need no carry.
    const bool valid = parts.tm_mday == given.tm_mday && parts.tm_mon == given.tm_mon &&
                       parts.tm_year == given.tm_year && parts.tm_hour == given.tm_hour &&
                       parts.tm_min == given.tm_min && parts.tm_sec == given.tm_sec;
    return valid ? seconds : -1;
}

TEST(PackageSource, StampIsTheLocalTimeOfTheRun)
{
    // A zone far from UTC, without daylight saving, half an hour and a quarter off the
    // hour, and on a different day than UTC for part of each day: the stamp must be
    // the local time, in every field, between the clock read before and after the run.
    const long long offset = 12 * 3600 + 45 * 60;
    const long long before = static_cast<long long>(std::time(nullptr)) + offset;
    const std::string line = GeneratedLine({{"TZ", "<+1245>-12:45"}});
    const long long after = static_cast<long long>(std::time(nullptr)) + offset;
    const long long stamp = StampSeconds(line);
    EXPECT_LE(before, stamp) << line;
    EXPECT_LE(stamp, after) << line;
}

TEST(DefaultTemplate, ExampleGivesTheExpectedFiles)
{
    if (g_options.examples.empty())
        GTEST_SKIP() << "no --examples folder given";
    Sandbox box;
    box.Write("ClockKit/ClockKit.dpk",
              ReadFileBytes(g_options.examples + "/ClockKit/ClockKit.dpk"));
    const RunResult run = box.Run({"ClockKit/ClockKit.dpk"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run),
              "Wait...\nFiles ClockKit/ClockKit.bpk && ClockKit/ClockKit.cpp created.\n");
    EXPECT_EQ(box.Read("ClockKit/ClockKit.bpk"), Expected("ClockKit.bpk"));
    EXPECT_EQ(MaskDates(box.Read("ClockKit/ClockKit.cpp")), Expected("ClockKit.cpp"));

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    const std::string command = "xmllint --noout '" + box.Work() + "/ClockKit/ClockKit.bpk'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DefaultTemplate, PathsResourcesDescriptionAndUsageGoWhereTheIdeHasThem)
{
    // Folders and files with blanks are enclosed in &quot;, and the description's XML
    // characters become entities, so the project stays well-formed XML.
    Sandbox box;
    box.Write("P.dpk",
              "package P;\r\n{$R *.res}\r\n{$R 'res\\P.dcr'}\r\n{$R 'my icons.res'}\r\n"
              "{$DESCRIPTION 'Tom''s <\"A\" & B>'}\r\n{$RUNONLY}\r\nrequires\r\n  rtl;\r\n"
              "contains\r\n  A in 'src\\A.pas',\r\n  B in '..\\run\\library surface\\B.pas',"
              "\r\n  C in 'SRC/C.pas';\r\nend.\r\n");
    ASSERT_EQ(box.Run({"P"}).status, 0);
    const std::string project = box.Read("P.bpk");
    const std::string folders = "src;&quot;..\\run\\library surface&quot;;";
    for (const std::string& line :
         {std::string("<RESFILES value=\"P.res res\\P.dcr &quot;my icons.res&quot;\"/>"),
          "<PATHPAS value=\".;" + folders + "\"/>",
          "<INCLUDEPATH value=\"" + folders + "$(BCB)\\include;$(BCB)\\include\\vcl\"/>",
          "<LIBPATH value=\"" + folders + "$(BCB)\\lib\\obj;$(BCB)\\lib\"/>",
          std::string("<LFLAGS value=\"-D&quot;Tom's &lt;'A' &amp; B&gt;&quot; -aa "
                      "-Tpp -Gpr -x -Gn -Gl -Gi -v\"/>")}) {
        EXPECT_NE(project.find("    " + line + "\r\n"), std::string::npos) << line;
    }

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    const std::string command = "xmllint --noout '" + box.Work() + "/P.bpk'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DefaultTemplate, HostileDescriptionsAndPathsGiveWellFormedXml)
{
    // An entity, a '"' and a ';' in names and in the description, forms, older Delphi
    // packages and an unquoted resource: the project stays one XML document, the
    // linker's -D"..." one option and the search path one list. The 'e' with an acute
    // accent is in the tool's own text: UTF-8, or code page 1252 on Windows; the project
    // file has it in UTF-8 on both.
    Sandbox box;
    const std::string acute = g_options.windows ? "\xE9" : "\xC3\xA9";
    box.Write("H.dpk", "package H;\r\n{$R 'a&b<c>.res'}\r\n{$R ..\\Design\\H.dcr}\r\n"
                       "{$DESIGNONLY}{$DESCRIPTION 'x\" -Gpr -Gi- -D\"y & <Tom> " +
                           acute +
                           "'}\r\n"
                           "requires\r\n  rtl, vcl50, VCLX50, VCLJPG50, VCLIE50, dsnide50;\r\n"
                           "contains\r\n  A in 'lib;C:\\evil\\A.pas',\r\n"
                           "  B in '..\\..\\run\\library surface\\B.pas' {Form1},\r\n"
                           "  C in 'x&y<z>\"q\\C.pas' { Frame1 : TFrame };\r\nend.\r\n");
    const RunResult run = box.Run({"H"}, {{"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Warnings(run),
              "Warning: H.dpk: requires vcl50, a package of an older Delphi; C++ Builder 6 names "
              "it vcl\n"
              "Warning: H.dpk: requires VCLX50, a package of an older Delphi; C++ Builder 6 names "
              "it vclx\n"
              "Warning: H.dpk: requires VCLJPG50, a package of an older Delphi; C++ Builder 6 "
              "names it vcljpg\n"
              "Warning: H.dpk: requires VCLIE50, a package of an older Delphi; C++ Builder 6 names "
              "it vclie\n"
              "Warning: H.dpk: requires dsnide50, a package of an older Delphi; C++ Builder 6 "
              "names it designide\n");
    const std::string project = box.Read("H.bpk");
    const std::string folders = "&quot;lib;C:\\evil&quot;;&quot;..\\..\\run\\library "
                                "surface&quot;;x&amp;y&lt;z&gt;&quot;q;";
    for (const std::string& line : {
             std::string("    <OBJFILES value=\"H.obj &quot;lib;C:\\evil\\A.obj&quot; "
                         "&quot;..\\..\\run\\library surface\\B.obj&quot; "
                         "x&amp;y&lt;z&gt;&quot;q\\C.obj\"/>"),
             std::string("    <RESFILES value=\"H.res a&amp;b&lt;c&gt;.res ..\\Design\\H.dcr\"/>"),
             std::string("    <PACKAGES value=\"rtl.bpi vcl.bpi vclx.bpi vcljpg.bpi vclie.bpi "
                         "designide.bpi\"/>"),
             "    <PATHPAS value=\".;" + folders + "\"/>",
             std::string("    <PFLAGS value=\"-$YD -$W -$O- -$A8 -v -JPHNE -M -LUdesignide\"/>"),
             std::string("    <LFLAGS value=\"-D&quot;x' -Gpr -Gi- -D'y &amp; &lt;Tom&gt; "
                         "\xC3\xA9&quot; -aa -Tpp -Gpd -x -Gn -Gl -Gi -v\"/>"),
             std::string("      <FILE FILENAME=\"..\\..\\run\\library surface\\B.pas\" "
                         "FORMNAME=\"Form1\" UNITNAME=\"B\" CONTAINERID=\"PascalCompiler\" "
                         "DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>"),
             std::string("      <FILE FILENAME=\"x&amp;y&lt;z&gt;&quot;q\\C.pas\" "
                         "FORMNAME=\"Frame1\" UNITNAME=\"C\" CONTAINERID=\"PascalCompiler\" "
                         "DESIGNCLASS=\"TFrame\" LOCALCOMMAND=\"\"/>"),
         }) {
        EXPECT_NE(project.find(line + "\r\n"), std::string::npos) << line;
    }

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    const std::string command = "xmllint --noout '" + box.Work() + "/H.bpk'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DefaultTemplate, EveryFileNameGivesWellFormedXmlOrOneError)
{
    // Every byte but NUL and '/' as a name of its own, and names with XML's characters.
    // Under Wine a byte above 0x7F is the character U+0080 to U+00FF in the host's UTF-8,
    // which Windows gives the tool in its code page or as '?'.
    std::vector<std::string> names = {"R&D", "a<b", "q\"x", "it's"};
    for (int c = 1; c < 256; ++c) {
        if (c == '/')
            continue;
        if (c < 0x80 || !g_options.windows)
            names.emplace_back(1, static_cast<char>(c));
        else
            names.push_back(
                {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))});
    }
    Sandbox box;
    box.MakeDir("ok");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string folder = "n" + std::to_string(i);
        const std::string& name = names[i];
        SCOPED_TRACE(testing::PrintToString(name));
        box.Write(folder + "/" + name + ".dpk", "package P;\r\n");
        const RunResult run = box.Run({folder + "/" + name});
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(box.Work() + "/" + folder))
            files.push_back(entry.path());
        if (run.status == 0) {
            // The project under a name the shell takes as it is, for xmllint.
            ASSERT_EQ(files.size(), 3u);
            fs::copy_file(box.Work() + "/" + folder + "/" + name + ".bpk",
                          box.Work() + "/ok/" + folder + ".bpk");
            continue;
        }
        EXPECT_EQ(run.status, 1);
        // Under Windows a character the code page lacks reaches the tool as '?', which is
        // then a wildcard that matches nothing: an error before any conversion begins.
        std::string output = AfterBanner(run);
        if (output.compare(0, 8, "Wait...\n") == 0)
            output.erase(0, 8);
        EXPECT_EQ(output.compare(0, 7, "Error: "), 0) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_EQ(files.size(), 1u) << "written";
    }
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    const std::string command = "xmllint --noout '" + box.Work() + "'/ok/*.bpk";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DefaultTemplate, AControlByteInAWrittenValueStopsTheRun)
{
    // XML 1.0 allows no byte 0x01 to 0x1F but the tab, the line breaks read as blanks, in
    // an attribute.
    Sandbox box;
    box.Write("C.dpk", "package C;\r\ncontains\r\n  A in 'a\x01\\A.pas';\r\nend.\r\n");
    const RunResult run = box.Run({"C"});
    EXPECT_EQ(run.status, 1);
    // The first value the default template writes that holds it names it.
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: C.dpk: value 11, the object files, would hold "
                                "the control character \\x01, which XML does not allow\n");
    EXPECT_FALSE(std::filesystem::exists(box.Work() + "/C.bpk"));
    EXPECT_FALSE(std::filesystem::exists(box.Work() + "/C.cpp"));
}

// What only the Windows build shows: the Windows user's locale and code page, and files
// shared with other programs. The native run leaves these out.

TEST(WindowsLocale, GenerationStampUsesTheUserTimeSeparator)
{
    // Wine keeps the user's locale settings in the prefix's registry and rewrites them
    // whenever a program of another locale starts, so one of its background programs
    // starting in the same moment can hand the run ':'. A tool that ignores the user's
    // separator never writes '.', so a '.' in one of three runs is the proof.
    const std::regex stamp(
        R"(// Generated: [0-3][0-9]-[01][0-9]-[0-9]{4}  [0-2][0-9]([.:])[0-5][0-9]\1[0-6][0-9])");
    std::string separators;
    for (int run = 0; run < 3 && separators.find('.') == std::string::npos; ++run) {
        const std::string line = GeneratedLine({{"LC_ALL", "fi_FI.UTF-8"}});
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, stamp)) << line;
        separators += match[1].str();
    }
    EXPECT_NE(separators.find('.'), std::string::npos) << "separators seen: " << separators;
}

TEST(WindowsLocale, DoubleByteCodePageKeepsTrailBytesOutOfFileNames)
{
    // 0x95 0x5C is one character in code page 932: its '\' is no delimiter there.
    const std::string unit = "x.\x95\\";
    struct Case {
        const char* locale;
        std::string objects;
        std::string entry;
    } const cases[] = {
        {"ja_JP.UTF-8", "P.obj x.obj", Entry("x.pas", "x", "PascalCompiler")},
        // In code page 1252 the character is U+2022, and the project file is UTF-8.
        {"en_US.UTF-8", "P.obj x.\xE2\x80\xA2\\.obj",
         Entry("x.\xE2\x80\xA2\\.pas", "", "PascalCompiler")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Sandbox box;
        box.SetTemplate(kListTemplate);
        box.Write("P.dpk", "package P;\r\ncontains\r\n  U in '" + unit + "';\r\nend.\r\n");
        ASSERT_EQ(box.Run({"P"}, {{"LC_ALL", c.locale}}).status, 0);
        EXPECT_EQ(box.Read("P.bpk"),
                  Crlf({"P.bpl|" + c.objects + "|P.res|rtl.bpi|P.cpp",
                        Entry("P.cpp", "P", "CCompiler"), Entry("P.res", "P.res", "ResTool"),
                        c.entry, Entry("rtl.bpi", "rtl", "BpiTool"), ""}));
    }
}

TEST(WindowsFiles, SharedOnlyAsFarAsItIsSafe)
{
    struct Case {
        const char* name;
        const char* mode; // how the other program holds the file
        const char* held; // relative to the work folder
        const char* error; // nullptr when the conversion succeeds; '@' is the template
    } const cases[] = {
        {"source being written", "write", "X.dpk", "Cannot open file X.dpk"},
        {"template being written", "write", "..\\bin\\defpackage.bpt", "Cannot open file @"},
        {"project file being read", "read", "X.bpk", "Cannot create file X.bpk"},
        {"package main source being read", "read", "X.cpp", "Cannot create file X.cpp"},
        {"source being read", "read", "X.dpk", nullptr},
        {"template being read", "read", "..\\bin\\defpackage.bpt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write("X.dpk", "package X;\r\n");
        box.Write("X.bpk", "old");
        box.Write("X.cpp", "old");
        RunResult run;
        {
            HeldFile other(box, c.mode, c.held);
            run = box.Run({"X"});
        }
        if (!c.error) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(AfterBanner(run), kSuccess);
            EXPECT_EQ(box.Read("X.bpk"), MinimalProject("X.obj"));
            continue;
        }
        std::string error = c.error;
        if (error.back() == '@')
            error.replace(error.size() - 1, 1, TemplatePath(box));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run), "Wait...\nError: " + error + "\n");
        EXPECT_EQ(Warnings(run), "Note: another program has the file open\n");
        EXPECT_EQ(box.Read("X.cpp"), "old");
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const std::size_t length = std::strlen(flag);
            return arg.compare(0, length, flag) == 0 ? argv[i] + length : nullptr;
        };
        if (const char* v = value("--quillan="))
            g_options.quillan = v;
        else if (const char* v2 = value("--launcher="))
            g_options.launcher = v2;
        else if (const char* v3 = value("--template="))
            g_options.templateFile = v3;
        else if (const char* v4 = value("--examples="))
            g_options.examples = v4;
        else if (const char* v5 = value("--holder="))
            g_options.holder = v5;
        else if (arg == "--windows")
            g_options.windows = true;
        else if (arg == "--sanitized")
            g_options.sanitized = true;
    }
    if (g_options.quillan.empty() || g_options.templateFile.empty()) {
        std::fprintf(stderr, "usage: e2e_tests --quillan=EXE --template=FILE [--launcher=PROGRAM] "
                             "[--examples=DIR] [--windows --holder=EXE] [--sanitized]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
