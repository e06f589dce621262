#include "app/convert.h"
#include "app/credits.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/printable.h"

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

TEST(RunNames, IntoAnotherFolderTheOutputsTakeTheBaseName)
{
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
        const RunNames names = MakeRunNames(c.argument, "/opt/q/", NoLeadBytes, "../c6/");
        EXPECT_EQ(names.sourcePath, c.source);
        EXPECT_EQ(names.projectPath, "../c6/" + std::string(c.base) + ".bpk");
        EXPECT_EQ(names.sourceFilePath, "../c6/" + std::string(c.base) + ".cpp");
        EXPECT_EQ(names.projectBackupPath, "../c6/" + std::string(c.base) + ".~bpk");
        EXPECT_EQ(names.sourceFileBackupPath, "../c6/" + std::string(c.base) + ".~cpp");
        EXPECT_EQ(names.outputFolder, "../c6/");
    }
    // The project's paths are named from that folder; beside the source, as typed.
    const auto fromW = [](const std::string& path) { return "/w/" + path; };
    const RunNames into = MakeRunNames("d6/P", "/opt/q/", NoLeadBytes, "c6/");
    const ProjectPlace place = PlaceOf(into, fromW, nullptr, NoLeadBytes);
    EXPECT_EQ(place.rebase.from, "/w/d6/");
    EXPECT_EQ(place.rebase.to, "/w/c6/");
    EXPECT_EQ(PlaceOf(MakeRunNames("d6/P", "", NoLeadBytes), fromW, nullptr, NoLeadBytes).rebase.to,
              "");
}

TEST(FailureMessage, AlwaysOneLineWithItsNote)
{
    EFOpenError folder("x\xC2\x9B.dpk", FileFault::Folder);
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string message;
        std::string note;
    } const cases[] = {
        {"runtime error", std::make_exception_ptr(std::runtime_error("a\nb\r")), "a\\x0Ab\\x0D",
         ""},
        {"own exception", std::make_exception_ptr(EFOpenError("x.dpk")), "Cannot open file x.dpk",
         ""},
        {"with a fault", std::make_exception_ptr(folder), "Cannot open file x\\xC2\\x9B.dpk",
         "it is a folder, not a file"},
        {"note set later", std::make_exception_ptr(Exception("m", "a\x1b[1mnote")), "m",
         "a\\x1B[1mnote"},
        {"no memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory", ""},
        {"no exception at all", nullptr, "Out of memory", ""},
        {"not an exception", std::make_exception_ptr(42), "Unknown failure", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureMessage(c.failure, true), c.message);
        EXPECT_EQ(FailureNote(c.failure, true), c.note);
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

namespace {

RunNames PkgNames()
{
    return MakeRunNames("dir/Pkg", "/opt/q/", NoLeadBytes);
}

FileText Source(const std::string& text)
{
    FileText source;
    source.text = text;
    source.end = text.size();
    return source;
}

/// Latin-1 upper-casing: a code page whose mapping goes beyond ASCII.
unsigned char Latin1Upper(unsigned char c)
{
    return (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? static_cast<unsigned char>(c - 0x20)
                                                 : AsciiUpper(c);
}

} // namespace

TEST(MakeProject, WarningsSayWhatWasNotRead)
{
    FileText cut = Source("package Pkg;\r\n");
    cut.end = 14;
    cut.textAfterEnd = true;
    FileText cutAndNameless = Source("");
    cutAndNameless.textAfterEnd = true;
    FileText utf16 = Source("p");
    utf16.end = 1;
    utf16.textAfterEnd = true;
    utf16.looksLikeUtf16 = true;
    const RunNames umlaut = MakeRunNames("Z\xC4HLER.dpk", "/opt/q/", NoLeadBytes);
    struct Case {
        const char* name;
        RunNames names;
        FileText source;
        Warnings warnings;
    } const cases[] = {
        {"sound", PkgNames(), Source("package Pkg;\r\n"), {}},
        {"name differs only in case", PkgNames(), Source("package PKG;\r\n"), {}},
        {"case by the code page's mapping", umlaut, Source("package Z\xE4hler;\r\n"), {}},
        {"name differs",
         PkgNames(),
         Source("package Other.Pkg;\r\n"),
         {"dir/Pkg.dpk: the package line names Other.Pkg, not Pkg; the project's first object "
          "file is named after the package line: Other.obj"}},
        {"empty name",
         PkgNames(),
         Source("package ;\r\n"),
         {"dir/Pkg.dpk: the package line names , not Pkg; the project's first object file is "
          "named after the package line: .obj"}},
        {"no package line",
         PkgNames(),
         Source("requires\r\n  vcl;\r\n"),
         {"dir/Pkg.dpk: no package line; the project's first object file is \".obj\""}},
        {"text after the end",
         PkgNames(),
         cut,
         {"dir/Pkg.dpk: reading stopped at byte offset 14, a NUL; the text after it is ignored"}},
        {"a section keyword with more on its line",
         PkgNames(),
         Source("package Pkg;\r\n  Requires vcl;\r\ncontains\r\n  A;\r\nend.\r\nrequires_x\r\n"),
         {"dir/Pkg.dpk: the line \"Requires vcl;\" begins no section: requires must stand "
          "alone on its line, so the packages after it on that line are not read"}},
        {"contains on the line of a requires section's end",
         PkgNames(),
         Source("package Pkg;\r\nrequires\r\n  vcl;\r\ncontains{x} A in 'A.pas';\r\nend.\r\n"),
         {"dir/Pkg.dpk: the line \"contains{x} A in 'A.pas';\" begins no section: contains must "
          "stand alone on its line, so the units after it on that line are not read"}},
        {"older Delphi packages, each once",
         PkgNames(),
         Source("package Pkg;\r\nrequires\r\n  rtl, VCLX50, vcl50, vclx50, Vcl, dsnide50, vcl60;"),
         {"dir/Pkg.dpk: requires VCLX50, a package of an older Delphi; C++ Builder 6 names it vclx",
          "dir/Pkg.dpk: requires vcl50, a package of an older Delphi; C++ Builder 6 names it vcl",
          "dir/Pkg.dpk: requires dsnide50, a package of an older Delphi; C++ Builder 6 names it "
          "designide"}},
        {"both",
         PkgNames(),
         cutAndNameless,
         {"dir/Pkg.dpk: reading stopped at byte offset 0, a NUL; the text after it is ignored",
          "dir/Pkg.dpk: no package line; the project's first object file is \".obj\""}},
        {"UTF-16 without its mark",
         PkgNames(),
         utf16,
         {"dir/Pkg.dpk: the file looks like UTF-16 without its byte-order mark, so reading "
          "stopped at byte offset 1, a NUL: save it again as UTF-8, or as UTF-16 with its "
          "byte-order mark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template that writes value 2, whose first object file the package line names.
        EXPECT_EQ(
            MakeProject(c.names, c.source, "%s %s", {}, {NoLeadBytes, Latin1Upper}, 1252).warnings,
            c.warnings);
    }
}

TEST(MakeProject, PackageLineWarningNamesNoObjectFileTheTemplateDoesNotWrite)
{
    // The default template writes the IDE's object files, value 11, named after the file.
    for (const char* templateText : {"%1$s %11$s", "%s"}) {
        SCOPED_TRACE(templateText);
        EXPECT_EQ(MakeProject(PkgNames(), Source("package Other;\r\n"), templateText, {},
                              {NoLeadBytes, AsciiUpper}, 1252)
                      .warnings,
                  Warnings{"dir/Pkg.dpk: the package line names Other, not Pkg"});
        EXPECT_EQ(MakeProject(PkgNames(), Source("requires\r\n"), templateText, {},
                              {NoLeadBytes, AsciiUpper}, 1252)
                      .warnings,
                  Warnings{"dir/Pkg.dpk: no package line"});
    }
}

TEST(MakeProject, UnreadableCharacterStopsTheRunOnlyWhereItIsWritten)
{
    const std::string bad(1, kUnreadable);
    const std::string all = "%s|%s|%s|%s|%s\n%s";
    const std::string sound = "package Pkg;\r\n{$R 'a.res'}\r\nrequires\r\n  vcl;\r\ncontains\r\n"
                              "  A in 'src\\A.pas';\r\nend.\r\n";
    struct Case {
        const char* name;
        std::string source;
        std::string templateText;
        const char* failing; // the file named by the error, or nullptr
    } const cases[] = {
        {"in a comment of a section", "requires\r\n  vcl {" + bad + "};\r\n", all, nullptr},
        {"in a // comment", "contains\r\n  A, // " + bad + "\r\n  B;\r\nend.\r\n", all, nullptr},
        {"on a line the reading skips", "// Author: " + bad + "ukasz\r\n", all, nullptr},
        {"after the list's ';'", "contains\r\n  A; B" + bad + "\r\nend.\r\n", all, nullptr},
        {"in a unit the template leaves out", "contains\r\n  A" + bad + ";\r\nend.\r\n", "%s\n",
         nullptr},
        {"cut off by a precision", "package P" + bad + ";\r\n", "%s|%.1s\n", nullptr},
        {"in the package name", "package P" + bad + ";\r\n", all, "dir/Pkg.dpk"},
        {"in a required package", "requires\r\n  " + bad + "vcl;\r\n", all, "dir/Pkg.dpk"},
        {"in a unit path", "contains\r\n  A in 'src\\" + bad + "A.pas';\r\nend.\r\n", all,
         "dir/Pkg.dpk"},
        {"in a resource", "{$R '" + bad + ".res'}\r\n", all, "dir/Pkg.dpk"},
        {"at the end of an item, where trimming would drop a blank",
         "contains\r\n  A" + bad + ";\r\nend.\r\n", all, "dir/Pkg.dpk"},
        {"in the template", "package Pkg;\r\n", "%s " + bad + "\n", "/opt/q/defpackage.bpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = sound + c.source;
        try {
            const Project project =
                MakeProject(PkgNames(), Source(source), c.templateText, {}, kSingleByte, 932);
            EXPECT_EQ(c.failing, nullptr) << "converted";
            // The project of the same source without the character, where it did not count.
            std::string twin = source;
            twin.erase(twin.find(kUnreadable), 1);
            EXPECT_EQ(
                project.text,
                MakeProject(PkgNames(), Source(twin), c.templateText, {}, kSingleByte, 932).text);
        } catch (const EConvertError& e) {
            if (c.failing == nullptr) {
                ADD_FAILURE() << e.what();
                continue;
            }
            EXPECT_EQ(e.what(),
                      "Cannot convert file " + std::string(c.failing) + " to code page 932");
        }
    }
}

TEST(MakeProject, ABaseNameThatIsNoUtf8FailsWhereTheProjectWouldHoldIt)
{
    const CodePage utf8 = {NoLeadBytes, AsciiUpper, true};
    struct Case {
        const char* name;
        std::string argument;
        const char* templateText;
        bool utf8;
        bool fails;
    } const cases[] = {
        {"a byte that begins no character", "dir/\xE9", "%15$s\n", true, true},
        {"a noncharacter XML does not allow", "dir/a\xEF\xBF\xBF", "%1$s\n", true, true},
        {"in the file list only", "dir/\xE9", "%13$s\n", true, true},
        {"not written", "dir/\xE9", "%2$s %4$s %7$s\n", true, false},
        {"UTF-8", "dir/caf\xC3\xA9", "%15$s\n", true, false},
        {"a character of the code page", "dir/\xE9", "%15$s\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunNames names = MakeRunNames(c.argument, "/opt/q/", NoLeadBytes);
        try {
            MakeProject(names, Source("package P;\r\n"), c.templateText, {},
                        c.utf8 ? utf8 : kSingleByte, c.utf8 ? kUtf8CodePage : 1252);
            EXPECT_FALSE(c.fails) << "converted";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(c.fails) << e.what();
            EXPECT_EQ(e.what(), "Cannot convert file " + names.sourcePath + " to code page 65001");
            EXPECT_EQ(e.Note(),
                      "the file's name is not UTF-8, and the project would hold it: rename the "
                      "file");
        }
    }
}

TEST(MakeProject, NoTextIsTakenForACharacterThatCouldNotBeRead)
{
    // Each is written where it is unlike every other: a value that de-duplicates cannot
    // merge it with text that happens to be its stand-in.
    const std::string bad(1, kUnreadable);
    const std::string units = "contains\r\n  X in 'a#\\X.pas',\r\n  Y in 'a!\\Y.pas',\r\n"
                              "  Z in 'a" +
                              bad + "\\Z.pas';\r\nend.\r\n";
    std::string everyByte = "// ";
    for (int c = 1; c < 256; ++c) {
        if (c != '\n' && c != '\r')
            everyByte += static_cast<char>(c);
    }
    struct Case {
        const char* name;
        std::string source;
        std::string templateText;
        bool fails;
    } const cases[] = {
        {"folders that only a stand-in tells apart", units, "%7$s\n", true},
        {"resources that only a stand-in tells apart",
         "{$R 'a#.res'}\r\n{$R 'a!.res'}\r\n{$R 'a" + bad + ".res'}\r\n", "%8$s\n", true},
        {"a folder, with only the folders written", "contains\r\n  Z in '" + bad + "\\Z.pas';\r\n",
         "%7$s\n", true},
        {"the description, with only the description written",
         "{$DESCRIPTION 'caf" + bad + "'}\r\n", "%9$s\n", true},
        {"the description, with only the folders written", "{$DESCRIPTION 'caf" + bad + "'}\r\n",
         "%7$s\n", false},
        // Then no byte is free to stand in: the run fails safe.
        {"a source that holds every byte", everyByte + bad + "\r\n", "%7$s\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CodePage& codePage : {kSingleByte, kShiftJis, CodePage{NoLeadBytes, Latin1Upper},
                                         CodePage{NoLeadBytes, AsciiUpper, true}}) {
            try {
                MakeProject(PkgNames(), Source(c.source), c.templateText, {}, codePage, 65001);
                EXPECT_FALSE(c.fails) << "converted";
            } catch (const EConvertError& e) {
                EXPECT_TRUE(c.fails) << e.what();
                EXPECT_STREQ(e.what(), "Cannot convert file dir/Pkg.dpk to code page 65001");
            }
        }
    }
}

TEST(MakeProject, WarningsShowACharacterThatCouldNotBeReadAsErrorsDo)
{
    // '#' in the base name, which an unreadable character was once read as.
    const RunNames names = MakeRunNames("dir/Q#", "/opt/q/", NoLeadBytes);
    const Project project = MakeProject(names, Source(std::string("package Q\0;\r\n", 13)),
                                        "%1$s\n", {}, kSingleByte, 65001);
    ASSERT_EQ(project.warnings.size(), 1u);
    EXPECT_EQ(Printable(project.warnings[0], true),
              "dir/Q#.dpk: the package line names Q\\x00, not Q#");
}
