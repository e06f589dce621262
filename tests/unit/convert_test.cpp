#include "app/convert.h"
#include "app/credits.h"
#include "platform/platform.h"
#include "text/exceptions.h"

#include "test_support.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>

TEST(RunNames, EveryNameComesFromTheArgumentAsTyped)
{
    struct Case {
        const char* argument;
        const char* stem; // the argument without its extension
        const char* base;
    } const cases[] = {
        {"pkg", "pkg", "pkg"},
        {"pkg.txt", "pkg", "pkg"},
        {"dir.v2\\pkg", "dir.v2\\pkg", "pkg"},
        {"my.pkg.dpk", "my.pkg", "my.pkg"},
        {"src/MyPack", "src/MyPack", "MyPack"},
        {"c:pkg.DPK", "c:pkg", "pkg"},
        {"dir\\", "dir\\", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const RunNames names = MakeRunNames(c.argument, "/opt/q/", NoLeadBytes);
        EXPECT_EQ(names.sourcePath, std::string(c.stem) + ".dpk");
        EXPECT_EQ(names.projectPath, std::string(c.stem) + ".bpk");
        EXPECT_EQ(names.sourceFilePath, std::string(c.stem) + ".cpp");
        EXPECT_EQ(names.baseName, c.base);
        EXPECT_EQ(names.templatePath, "/opt/q/defpackage.bpt");
    }

    // The lead-byte test reaches every name: here 0x95 0x5C is one character.
    const RunNames names = MakeRunNames("d\x95\\p.x", "", ShiftJisLeadByte);
    EXPECT_EQ(names.sourcePath, "d\x95\\p.dpk");
    EXPECT_EQ(names.baseName, "d\x95\\p");
    EXPECT_EQ(names.templatePath, "defpackage.bpt");
    EXPECT_EQ(MakeRunNames("d\x95\\p.x", "", NoLeadBytes).baseName, "p");
}

TEST(FailureMessage, AlwaysOneLine)
{
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string message;
    } const cases[] = {
        {"runtime error", std::make_exception_ptr(std::runtime_error("a\nb\r")), "a\\x0Ab\\x0D"},
        {"own exception", std::make_exception_ptr(EFOpenError("x.dpk")), "Cannot open file x.dpk"},
        {"no memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        {"no exception at all", nullptr, "Out of memory"},
        {"not an exception", std::make_exception_ptr(42), "Unknown failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureMessage(c.failure), c.message);
    }
}

namespace {

class ConvertPackageTest : public TempDirTest {
protected:
    void Write(const char* name, const std::string& bytes) { WriteBytes(Path(name), bytes); }
    std::string Read(const char* name) { return ReadBytes(Path(name)); }
    void Convert(const char* argument)
    {
        ConvertPackage(MakeRunNames(Path(argument), ProgramDirectory(), platform::IsLeadByte));
    }
    /// The folder the run takes the template from, as the run names it.
    std::string ProgramDirectory() const { return dir_.string() + "/"; }
};

const char kSource[] = "package Pkg;\n{$R 'Pkg.dcr'}\nrequires\n  vcl;\ncontains\n"
                       "  A in 'src\\A.pas';\nend.\n";

} // namespace

TEST_F(ConvertPackageTest, WritesTheProjectAndThePackageMainSource)
{
    Write("defpackage.bpt", "%s|%s|%s|%s|%s\n%s");
    Write("Pkg.dpk", kSource);
    Convert("Pkg.txt");

    EXPECT_EQ(
        Read("Pkg.bpk"),
        "Pkg.bpl|Pkg.obj src\\A.obj|Pkg.res|rtl.bpi vcl.bpi|Pkg.cpp\r\n" +
            Crlf({Entry("Pkg.cpp", "Pkg", "CCompiler"), Entry("Pkg.res", "Pkg.res", "ResTool"),
                  Entry("src\\A.pas", "A", "PascalCompiler"), Entry("Pkg.dcr", "", "DcrTool"),
                  Entry("rtl.bpi", "rtl", "BpiTool"), Entry("vcl.bpi", "vcl", "BpiTool")}) +
            "\r\n");

    const std::string main = Read("Pkg.cpp");
    const std::string head =
        "//" + std::string(75, '-') + "\r\n// " + SourceCreditLine() + "\r\n// Generated: ";
    EXPECT_EQ(main.compare(0, head.size(), head), 0) << main;
    EXPECT_EQ(std::count(main.begin(), main.end(), '\n'), 16) << main;

    // The inputs are left as they were.
    EXPECT_EQ(Read("Pkg.dpk"), kSource);
    EXPECT_EQ(Read("defpackage.bpt"), "%s|%s|%s|%s|%s\n%s");
}

TEST_F(ConvertPackageTest, AFailureWritesNoFile)
{
    struct Case {
        const char* name;
        const char* templateText; // nullptr: none
        const char* source; // nullptr: none
        std::string message;
    } const cases[] = {
        {"no package source", "%s", nullptr, "Cannot open file " + Path("Pkg.dpk")},
        {"no template", nullptr, kSource,
         "Cannot open file " + ProgramDirectory() + "defpackage.bpt"},
        {"rejected template", "%s\n%d", kSource,
         "Template " + ProgramDirectory() + "defpackage.bpt" +
             ", line 2: only \"%s\" and \"%%\" are supported, not \"%d\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("defpackage.bpt"));
        std::filesystem::remove(Path("Pkg.dpk"));
        if (c.templateText)
            Write("defpackage.bpt", c.templateText);
        if (c.source)
            Write("Pkg.dpk", c.source);
        try {
            Convert("Pkg");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(Path("Pkg.bpk")));
        EXPECT_FALSE(std::filesystem::exists(Path("Pkg.cpp")));
    }
}
