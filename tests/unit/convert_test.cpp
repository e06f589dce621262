/*
 * Checks a package conversion from the typed argument to the files on disk. The first tests derive
 * the run's paths from an argument without touching a file. The fixture then puts a template and a
 * package source into a temporary folder, runs the conversion there and reads the results back
 * byte for byte. Further tests make an input fail and check that no output appears, and that the
 * template is looked up beside the program.
 */
#include "app/convert.h"
#include "app/credits.h"
#include "app/system.h"
#include "output/project.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/printable.h"

#include "test_support.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(RunNames, EveryNameComesFromTheArgumentAsTyped)
{
    // Only the last extension goes, whatever it is: pkg.txt leads to pkg.dpk, and my.pkg.dpk keeps
    // my.pkg. The dot in dir.v2\pkg belongs to the folder and cuts nothing. A colon ends the
    // folder part too, so c:pkg.DPK has the base pkg.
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
        const RunNames names = MakeRunNames(c.argument, NoLeadBytes);
        EXPECT_EQ(names.sourcePath, std::string(c.stem) + ".dpk");
        EXPECT_EQ(names.projectPath, std::string(c.stem) + ".bpk");
        EXPECT_EQ(names.sourceFilePath, std::string(c.stem) + ".cpp");
        EXPECT_EQ(names.baseName, c.base);
    }

    // The lead-byte test reaches every name: here 0x95 0x5C is one character.
    const RunNames names = MakeRunNames("d\x95\\p.x", ShiftJisLeadByte);
    EXPECT_EQ(names.sourcePath, "d\x95\\p.dpk");
    EXPECT_EQ(names.baseName, "d\x95\\p");
    // With single bytes the same 0x5C is a folder delimiter, so the base name shrinks to p.
    EXPECT_EQ(MakeRunNames("d\x95\\p.x", NoLeadBytes).baseName, "p");
}

TEST(RunNames, IntoAnotherFolderTheOutputsTakeTheBaseName)
{
    // Only the outputs and their backups move; the source path keeps the folder that was typed.
    struct Case {
        const char* argument;
        const char* source;
        const char* base; // the outputs' name in the folder
    } const cases[] = {
        {"d6/JvCore", "d6/JvCore.dpk", "JvCore"},
        {"my.pkg.dpk", "my.pkg.dpk", "my.pkg"},
        {"dir.v2\\pkg", "dir.v2\\pkg.dpk", "pkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const RunNames names = MakeRunNames(c.argument, NoLeadBytes, "../c6/");
        EXPECT_EQ(names.sourcePath, c.source);
        EXPECT_EQ(names.projectPath, "../c6/" + std::string(c.base) + ".bpk");
        EXPECT_EQ(names.sourceFilePath, "../c6/" + std::string(c.base) + ".cpp");
        EXPECT_EQ(names.projectBackupPath, "../c6/" + std::string(c.base) + ".~bpk");
        EXPECT_EQ(names.sourceFileBackupPath, "../c6/" + std::string(c.base) + ".~cpp");
        EXPECT_EQ(names.outputFolder, "../c6/");
    }
    // The project's paths are named from that folder; beside the source, as typed.
    const auto fromW = [](const std::string& path) { return "/w/" + path; };
    // fromW plays the part of making a path absolute: d6/P.dpk becomes /w/d6/P.dpk, whose folder
    // is /w/d6/, and c6/P.bpk gives /w/c6/ in the same way.
    const auto placeOf = [&](const RunNames& names) {
        return PlaceOf(names.outputFolder, FullFolderOf(names.sourcePath, fromW, NoLeadBytes),
                       FullFolderOf(names.projectPath, fromW, NoLeadBytes), nullptr);
    };
    const ProjectPlace place = placeOf(MakeRunNames("d6/P", NoLeadBytes, "c6/"));
    EXPECT_EQ(place.rebase.from, "/w/d6/");
    EXPECT_EQ(place.rebase.to, "/w/c6/");
    // Without an output folder the target stays empty, although the project's own folder would be
    // /w/d6/.
    EXPECT_EQ(placeOf(MakeRunNames("d6/P", NoLeadBytes)).rebase.to, "");
}

namespace {

class ConvertPackageTest : public TempDirTest {
protected:
    void Write(const char* name, const std::string& bytes) { WriteBytes(Path(name), bytes); }
    std::string Read(const char* name) { return ReadBytes(Path(name)); }
    void Convert(const char* argument)
    {
        System system = TheSystem();
        // Must be set before the conversion: otherwise the template would be sought in the folder
        // of the test program, not among the files the test wrote.
        system.templatePath = ProgramDirectory() + "defpackage.bpt";
        ConvertPackage(MakeRunNames(Path(argument), platform::IsLeadByte), system);
    }
    /// The folder the run takes the template from, as the run names it.
    std::string ProgramDirectory() const { return dir_.string() + "/"; }
};

// Requires only vcl, yet the expected project lists rtl ahead of it, so this source also covers
// the added package.
const char kSource[] = "package Pkg;\n{$R 'Pkg.dcr'}\nrequires\n  vcl;\ncontains\n"
                       "  A in 'src\\A.pas';\nend.\n";

} // namespace

TEST_F(ConvertPackageTest, WritesTheProjectAndThePackageMainSource)
{
    // The first line takes the library, the objects, the resource, the required packages and the
    // main source, in that order; the sixth %s takes the file entries. The template's bare LF must
    // come out as CR LF.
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
    // The comparison stops after "Generated: ", so the text that follows it is left open.
    EXPECT_EQ(main.compare(0, head.size(), head), 0) << main;
    // The line count still holds the rest of the file to its expected length.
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
        // The cases share one temporary folder, so the inputs of the case before must go first, or
        // a nullptr case would find them. Removing a file that does not exist is no error here.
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

TEST(System, TheTemplateIsTheOneInTheProgramsFolder)
{
    System system = TheSystem();
    EXPECT_EQ(TemplatePath(system), platform::ProgramDirectory() + "defpackage.bpt");
    // A folder that could not be found fails where the template is first wanted.
    system.noProgramFolder = std::make_exception_ptr(Exception("Cannot find the program"));
    // The stored exception wins even though the same system gave a path just before.
    EXPECT_THROW(TemplatePath(system), Exception);
}
