#include "runner.h"

#include <gtest/gtest.h>

#include <cstring>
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
        if (c != '\r')  // a Windows console run writes CR LF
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

TEST(CommandLine, NoArgumentPrintsUsageAndWritesNothing)
{
    Sandbox box;
    const RunResult run = box.Run({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(AfterBanner(run), "Type: Quillan.exe delphiprj.dpk\n\n\nContacts: quillan@example.org\n");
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
        EXPECT_EQ(AfterBanner(run), std::string("Wait...\nError: Cannot open file ") + c.reported + "\n");
    }
}

TEST(CommandLine, ArgumentFormsReadTheDpkBesideThem)
{
    struct Case {
        const char* argument;
        const char* source;
        const char* stem;  // the files written and reported, without extension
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
                    "F=<FILE FILENAME=\"X.cpp\" FORMNAME=\"\" UNITNAME=\"X\" CONTAINERID=\"CCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
                    "<FILE FILENAME=\"X.res\" FORMNAME=\"\" UNITNAME=\"X.res\" CONTAINERID=\"ResTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
                    "<FILE FILENAME=\"rtl.bpi\" FORMNAME=\"\" UNITNAME=\"rtl\" CONTAINERID=\"BpiTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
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
    box.Write("Bar.dpk",
              "\xEF\xBB\xBFpackage Foo;\n"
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
    EXPECT_EQ(box.Read("Bar.bpk"),
              Crlf({"Bar.bpl|Foo.obj src\\A.obj ui\\Frame1.obj Bare.obj|Bar.res|"
                    "rtl.bpi vcl.bpi rtl.bpi dbrtl.bpi|Bar.cpp",
                    Entry("Bar.cpp", "Bar", "CCompiler"), Entry("Bar.res", "Bar.res", "ResTool"),
                    Entry("src\\A.pas", "A", "PascalCompiler"),
                    Entry("ui\\Frame1.pas", "Frame1", "PascalCompiler"),
                    Entry("Bare.pas", "Bare", "PascalCompiler"), Entry("Comp.Dcr", "", "DcrTool"),
                    Entry("dir\\Icons.res", "Icons.res", "ResTool"),
                    Entry("rtl.bpi", "rtl", "BpiTool"), Entry("vcl.bpi", "vcl", "BpiTool"),
                    Entry("rtl.bpi", "rtl", "BpiTool"), Entry("dbrtl.bpi", "dbrtl", "BpiTool"),
                    ""}));
}

TEST(ProjectFile, DottedSourceNameGivesDottedProjectNames)
{
    Sandbox box;
    box.SetTemplate("%s %s %s %s %s\n%s");
    box.Write("my.pkg.dpk", "package my.pkg;\n");
    const RunResult run = box.Run({"my.pkg.dpk"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(AfterBanner(run), "Wait...\nFiles my.pkg.bpk && my.pkg.cpp created.\n");
    EXPECT_EQ(box.Read("my.pkg.bpk"),
              Crlf({"my.pkg.bpl my.obj my.pkg.res rtl.bpi my.pkg.cpp",
                    Entry("my.pkg.cpp", "my.pkg", "CCompiler"),
                    Entry("my.pkg.res", "my.pkg.res", "ResTool"), Entry("rtl.bpi", "rtl", "BpiTool"),
                    ""}));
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
        const char* message;  // what the error line must name after the template path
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
        EXPECT_EQ(AfterBanner(run), "Wait...\nError: Template " + box.Bin() + "/defpackage.bpt, " +
                                        c.message + "\n");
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
    EXPECT_EQ(AfterBanner(run), "Wait...\nError: Cannot open file " + box.Bin() + "/defpackage.bpt\n");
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
        "\r\n" + R"(// Generated: [0-3][0-9]-[01][0-9]-[0-9]{4}  [0-2][0-9]:[0-5][0-9]:[0-6][0-9])" +
        "\r\n" + separator + "\r\n#include <basepch\\.h>\r\n#pragma hdrstop\r\n" + separator +
        "\r\n#pragma package\\(smart_init\\)\r\n" + separator + "\r\n//  Package Source\\.\r\n" +
        separator +
        "\r\nint WINAPI DllEntryPoint\\(HINSTANCE hinst, unsigned long reason, void\\*\\)\r\n"
        "\\{\r\n    return 1;\r\n\\}\r\n" +
        separator + "\r\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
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

}  // namespace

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
        else if (arg == "--sanitized")
            g_options.sanitized = true;
    }
    if (g_options.quillan.empty() || g_options.templateFile.empty()) {
        std::fprintf(stderr, "usage: e2e_tests --quillan=EXE --template=FILE [--launcher=PROGRAM] "
                             "[--examples=DIR] [--sanitized]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
