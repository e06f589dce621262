#include "runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>

namespace {

const char kProductLine[] = "Quillan File Converter Ver 2.1  for Borland C++ Builder 6.0";
const char kCreditPattern[] =
    R"(Copyright \(c\) the quillan authors, (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4})";

/// The console lines of a run, for comparing with what a user sees.
std::string Console(const std::string& output)
{
    std::string text;
    for (char c : output)
        if (c != '\r') // a Windows console run writes CR LF
            text += c;
    return text;
}

/// Checks the banner and returns what follows it.
std::string AfterBanner(const RunResult& run)
{
    const std::string output = Console(run.output);
    const std::string head = std::string("\n") + kProductLine + "\n";
    EXPECT_EQ(output.compare(0, head.size(), head), 0) << output;
    const std::size_t creditEnd = output.find('\n', head.size());
    if (creditEnd == std::string::npos) {
        ADD_FAILURE() << "no credit line in: " << output;
        return "";
    }
    EXPECT_TRUE(std::regex_match(output.substr(head.size(), creditEnd - head.size()),
                                 std::regex(kCreditPattern)))
        << output;
    return output.substr(creditEnd + 1);
}

const std::string kMinimalTemplate = "A=%s\nB=%s\nC=%s\nD=%s\nE=%s\nF=%s\n";

/// The template's path in messages: a full path, built from the executable's own.
std::string TemplatePath(const Sandbox& box)
{
    return ReportedPath(box.Bin() + "/defpackage.bpt");
}

TEST(CommandLine, NoArgumentPrintsUsageAndWritesNothing)
{
    Sandbox box;
    const RunResult run = box.Run({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run),
              "Type: Quillan.exe delphiprj.dpk\n\n\nContacts: quillan@example.org\n");
}

TEST(CommandLine, MissingSourceIsReportedAsTyped)
{
    struct Case {
        const char* argument;
        const char* reported;
    } const cases[] = {
        {"pkg", "pkg.dpk"},
        {"pkg.txt", "pkg.dpk"},
        {"dir.v2/pkg", "dir.v2/pkg.dpk"},
        {"", ".dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Sandbox box;
        const RunResult run = box.Run({c.argument});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run),
                  std::string("Wait...\nError: Cannot open file ") + c.reported + "\n");
    }
}

TEST(CommandLine, ArgumentFormsReadTheDpkBesideThem)
{
    struct Case {
        const char* argument;
        const char* source;
        const char* stem; // the files written and reported, without extension
    } const cases[] = {
        {"pkg", "pkg.dpk", "pkg"},
        {"pkg.txt", "pkg.dpk", "pkg"},
        {"dir.v2/pkg", "dir.v2/pkg.dpk", "dir.v2/pkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        box.Write(c.source, "package pkg;\r\n");
        const RunResult run = box.Run({c.argument, "ignored", "also ignored"});
        EXPECT_EQ(run.status, 0);
        const std::string stem = c.stem;
        EXPECT_EQ(AfterBanner(run),
                  "Wait...\nFiles " + stem + ".bpk && " + stem + ".cpp created.\n");
        EXPECT_TRUE(box.Exists(stem + ".bpk"));
        EXPECT_TRUE(box.Exists(stem + ".cpp"));
    }
}

TEST(ProjectFile, SixValueTemplateGivesExactBytes)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("X.dpk", "package X;\n");
    ASSERT_EQ(box.Run({"X"}).status, 0);
    EXPECT_EQ(box.Read("X.bpk"),
              Crlf({"A=X.bpl", "B=X.obj", "C=X.res", "D=rtl.bpi", "E=X.cpp",
                    "F=<FILE FILENAME=\"X.cpp\" FORMNAME=\"\" UNITNAME=\"X\" "
                    "CONTAINERID=\"CCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
                    "<FILE FILENAME=\"X.res\" FORMNAME=\"\" UNITNAME=\"X.res\" "
                    "CONTAINERID=\"ResTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
                    "<FILE FILENAME=\"rtl.bpi\" FORMNAME=\"\" UNITNAME=\"rtl\" "
                    "CONTAINERID=\"BpiTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
                    ""}));
}

std::string Entry(const std::string& file, const std::string& unit, const std::string& container)
{
    return "<FILE FILENAME=\"" + file + "\" FORMNAME=\"\" UNITNAME=\"" + unit +
           "\" CONTAINERID=\"" + container + "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
}

TEST(ProjectFile, FullPackageListsEveryFileInOrder)
{
    Sandbox box;
    box.SetTemplate("%s|%s|%s|%s|%s\n%s");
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
    box.SetTemplate("%s %s %s %s %s\n%s");
    box.Write("my.pkg.dpk", "package my.pkg;\n");
    const RunResult run = box.Run({"my.pkg.dpk"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), "Wait...\nFiles my.pkg.bpk && my.pkg.cpp created.\n");
    EXPECT_EQ(box.Read("my.pkg.bpk"), Crlf({"my.pkg.bpl my.obj my.pkg.res rtl.bpi my.pkg.cpp",
                                            Entry("my.pkg.cpp", "my.pkg", "CCompiler"),
                                            Entry("my.pkg.res", "my.pkg.res", "ResTool"),
                                            Entry("rtl.bpi", "rtl", "BpiTool"), ""}));
    EXPECT_TRUE(box.Exists("my.pkg.cpp"));
}

TEST(ProjectFile, TemplateTextIsCopiedWithNormalisedLineEnds)
{
    struct Case {
        const char* name;
        std::string templateText;
        std::string expected;
    } const cases[] = {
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

TEST(Failures, MissingTemplateNamesItsFullPath)
{
    Sandbox box;
    box.RemoveTemplate();
    box.Write("X.dpk", "package X;\n");
    const RunResult run = box.Run({"X"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot open file " + TemplatePath(box) + "\n");
    EXPECT_FALSE(box.Exists("X.bpk"));
    EXPECT_FALSE(box.Exists("X.cpp"));
}

TEST(Failures, MissingSourceIsReportedBeforeMissingTemplate)
{
    Sandbox box;
    box.RemoveTemplate();
    const RunResult run = box.Run({"X"});
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot open file X.dpk\n");
}

TEST(Failures, ProjectFileThatCannotBeCreated)
{
    Sandbox box;
    box.Write("X.dpk", "package X;\n");
    box.MakeDir("X.bpk");
    const RunResult run = box.Run({"X"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot create file X.bpk\n");
    EXPECT_FALSE(box.Exists("X.cpp"));
}

TEST(Failures, PackageSourceThatCannotBeCreatedLeavesTheProjectFile)
{
    Sandbox box;
    box.SetTemplate(kMinimalTemplate);
    box.Write("X.dpk", "package X;\n");
    box.MakeDir("X.cpp");
    const RunResult run = box.Run({"X"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot create file X.cpp\n");
    EXPECT_EQ(box.Read("X.bpk").substr(0, 9), "A=X.bpl\r\n");
}

TEST(PackageSource, SixteenFixedLinesWithTheGenerationStamp)
{
    Sandbox box;
    box.Write("dir/Pkg.dpk", "package Pkg;\n");
    ASSERT_EQ(box.Run({"dir/Pkg"}).status, 0);
    const std::string text = box.Read("dir/Pkg.cpp");
    const std::string separator = "//" + std::string(75, '-');
    const std::regex expected(
        separator + "\r\n" +
        R"(// Copyright \(c\) the quillan authors, [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}, quillan Version 2\.1 for BCB6)" +
        "\r\n" +
        R"(// Generated: [0-3][0-9]-[01][0-9]-[0-9]{4}  [0-2][0-9]:[0-5][0-9]:[0-6][0-9])" +
        "\r\n" + separator + "\r\n#include <basepch\\.h>\r\n#pragma hdrstop\r\n" + separator +
        "\r\n#pragma package\\(smart_init\\)\r\n" + separator + "\r\n//  Package Source\\.\r\n" +
        separator +
        "\r\nint WINAPI DllEntryPoint\\(HINSTANCE hinst, unsigned long reason, void\\*\\)\r\n"
        "\\{\r\n    return 1;\r\n\\}\r\n" +
        separator + "\r\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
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

TEST(DefaultTemplate, ExampleProjectIsWellFormedXmlWithTheSixValues)
{
    Sandbox box;
    const std::string dpk = ReadFileBytes(g_options.examples + "/ClockKit/ClockKit.dpk");
    box.Write("ClockKit/ClockKit.dpk", dpk);
    ASSERT_EQ(box.Run({"ClockKit/ClockKit.dpk"}).status, 0);
    const std::string bpk = box.Read("ClockKit/ClockKit.bpk");
    for (const char* element :
         {"<PROJECT value=\"ClockKit.bpl\"/>",
          "<OBJFILES value=\"ClockKit.obj src\\ClockFace.obj src\\AlarmTimer.obj "
          "src\\ClockEditor.obj src\\ClockReg.obj\"/>",
          "<RESFILES value=\"ClockKit.res\"/>",
          "<PACKAGES value=\"rtl.bpi rtl.bpi vcl.bpi designide.bpi\"/>",
          "<MAINSOURCE value=\"ClockKit.cpp\"/>",
          "<FILELIST>\r\n      <FILE FILENAME=\"ClockKit.cpp\""})
        EXPECT_NE(bpk.find(element), std::string::npos) << element;
    const std::string list = bpk.substr(bpk.find("<FILELIST>"));
    EXPECT_NE(list.find(Entry("res\\ClockKit.dcr", "", "DcrTool") + "\r\n" +
                        Entry("rtl.bpi", "rtl", "BpiTool")),
              std::string::npos);
    EXPECT_NE(list.find(Entry("designide.bpi", "designide", "BpiTool") + "\r\n  </FILELIST>"),
              std::string::npos);

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
    const std::string command = "xmllint --noout '" + box.Work() + "/ClockKit/ClockKit.bpk'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// What only the Windows build shows: its own splitting of the command line, paths
// with '\', the Windows user's locale and code page, and files shared with other
// programs. The native run leaves these out.

TEST(WindowsCommandLine, ArgumentIsTakenAsTyped)
{
    struct Case {
        const char* argument;
        const char* file; // where the source lies, without extension, in the host's terms
        const char* stem; // the files reported, without extension
    } const cases[] = {
        {"dir.v2\\pkg", "dir.v2/pkg", "dir.v2\\pkg"},
        {"src\\MyPack", "src/MyPack", "src\\MyPack"},
        {"my pkg", "my pkg", "my pkg"}, // one argument, quoted on the command line
        {"sub dir\\a b.txt", "sub dir/a b", "sub dir\\a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Sandbox box;
        box.SetTemplate(kMinimalTemplate);
        const std::string file = c.file;
        box.Write(file + ".dpk", "package pkg;\r\n");
        const RunResult run = box.Run({c.argument, "second argument"});
        EXPECT_EQ(run.status, 0);
        const std::string stem = c.stem;
        EXPECT_EQ(AfterBanner(run),
                  "Wait...\nFiles " + stem + ".bpk && " + stem + ".cpp created.\n");
        EXPECT_TRUE(box.Exists(file + ".bpk"));
        EXPECT_TRUE(box.Exists(file + ".cpp"));
    }
}

TEST(WindowsCommandLine, WildcardsAndQuotesStayLiteral)
{
    struct Case {
        const char* argument;
        const char* reported;
    } const cases[] = {
        {"*.dpk", "*.dpk"},
        {"?.txt", "?.dpk"},
        {"a\"b", "a\"b.dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Sandbox box;
        box.Write("a.dpk", "package a;\r\n");
        box.Write("b.dpk", "package b;\r\n");
        const RunResult run = box.Run({c.argument});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run),
                  std::string("Wait...\nError: Cannot open file ") + c.reported + "\n");
        EXPECT_FALSE(box.Exists("a.bpk"));
    }
}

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
        Sandbox box;
        box.Write("Pkg.dpk", "package Pkg;\r\n");
        ASSERT_EQ(box.Run({"Pkg"}, {{"LC_ALL", "fi_FI.UTF-8"}}).status, 0);
        const std::string text = box.Read("Pkg.cpp");
        const std::size_t line3 = text.find("// Generated: ");
        ASSERT_NE(line3, std::string::npos) << text;
        std::smatch match;
        const std::string line = text.substr(line3, text.find("\r\n", line3) - line3);
        ASSERT_TRUE(std::regex_match(line, match, stamp)) << text;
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
        {"en_US.UTF-8", "P.obj " + unit + ".obj", Entry(unit + ".pas", "", "PascalCompiler")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Sandbox box;
        box.SetTemplate("%s|%s|%s|%s|%s\n%s");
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
            EXPECT_EQ(AfterBanner(run), "Wait...\nFiles X.bpk && X.cpp created.\n");
            EXPECT_EQ(box.Read("X.bpk").substr(0, 9), "A=X.bpl\r\n");
            continue;
        }
        std::string error = c.error;
        if (error.back() == '@')
            error.replace(error.size() - 1, 1, TemplatePath(box));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(AfterBanner(run), "Wait...\nError: " + error + "\n");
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
