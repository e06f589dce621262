/*
 * Runs MakeProject on small made-up package sources and checks three results: the warnings it
 * returns, the project text, and the EConvertError it throws when something that must be written
 * cannot be converted. Names supplies the source path, template path and base name; Source wraps a
 * string as a file read to its end. Each call also takes a template text, and which values that
 * template writes decides both the wording of some warnings and whether an unreadable character or
 * a bad file name stops the run. Most tests are tables of cases, with the case name traced so that
 * a failure can be told apart.
 */
#include "output/project.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/printable.h"
#include "text/utf8.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The names of the project of a package source, its template in /opt/q/.
struct Names {
    // The argument with its extension set to .dpk, so "dir/Pkg" gives "dir/Pkg.dpk". Expected
    // warnings and errors quote this path in full, folder included.
    std::string sourcePath;
    std::string templatePath = "/opt/q/defpackage.bpt";
    // The name the package line is compared with: "Pkg" for "dir/Pkg", without folder or
    // extension.
    std::string baseName;

    explicit Names(const std::string& argument)
        : sourcePath(ChangeFileExt(argument, ".dpk", NoLeadBytes)),
          baseName(NameOnly(argument, NoLeadBytes))
    {
    }
    // Implicit, so that a Names can be handed straight to MakeProject. The strings go over by
    // position: their order here must match what ProjectNames expects.
    operator ProjectNames() const { return {sourcePath, templatePath, baseName}; }
};

Names PkgNames()
{
    return Names("dir/Pkg");
}

// Sets end to the full length, so nothing counts as cut off. Tests of a file that stops early
// change end and textAfterEnd on the result themselves.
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
    // In Latin-1 a small letter lies 0x20 above its capital: 0xE4 becomes 0xC4. 0xF7 is the
    // division sign, which would otherwise turn into the multiplication sign 0xD7, and 0xFF has no
    // capital in Latin-1, so the range ends at 0xFE.
    return (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? static_cast<unsigned char>(c - 0x20)
                                                 : AsciiUpper(c);
}

} // namespace

TEST(MakeProject, WarningsSayWhatWasNotRead)
{
    // "package Pkg;" is 12 bytes and CR LF makes 14, so end is the offset that the warning must
    // quote.
    FileText cut = Source("package Pkg;\r\n");
    cut.end = 14;
    cut.textAfterEnd = true;
    // With no text at all, end is 0 and there is no package line either. This source must give two
    // warnings, the one about the stopped reading first.
    FileText cutAndNameless = Source("");
    cutAndNameless.textAfterEnd = true;
    // "p" is no package line, yet only the UTF-16 warning is expected: it takes the place of the
    // NUL warning and of the one about the missing package line.
    FileText utf16 = Source("p");
    utf16.end = 1;
    utf16.textAfterEnd = true;
    utf16.looksLikeUtf16 = true;
    // The file name holds the capital 0xC4 and the package line the small 0xE4. They are one name
    // only if the comparison uses the code page's own mapping, here Latin1Upper.
    const Names umlaut("Z\xC4HLER.dpk");
    struct Case {
        const char* name;
        Names names;
        FileText source;
        // The complete list in the order given, so an extra, missing or reordered warning fails
        // the case. In the case of older packages, VCLX50 is reported as first spelled and the
        // later vclx50 adds nothing, while rtl, Vcl and vcl60 give no warning.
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
    // Names are compared as file names are: in code page 932 the second byte of a
    // double-byte character is no letter, "\x95" "a" and "\x95" "A" are two names.
    EXPECT_EQ(MakeProject(Names("dir/\x95"
                                "ab"),
                          Source("package \x95"
                                 "aB;\r\n"),
                          "%s", {}, kShiftJis, 932)
                  .warnings,
              Warnings{});
    // Here the differing byte, 0x61 against 0x41, is the second half of a double-byte character,
    // so it must not be folded and a warning is due. Above, the differing b and B stand alone
    // after such a character and do fold. The literals are split because a hex escape would
    // otherwise swallow the "a" that follows it.
    EXPECT_EQ(MakeProject(Names("dir/\x95"
                                "a"),
                          Source("package \x95"
                                 "A;\r\n"),
                          "%s", {}, kShiftJis, 932)
                  .warnings,
              Warnings{"dir/\x95"
                       "a.dpk: the package line names \x95"
                       "A, not \x95"
                       "a"});
}

// The part of the warning about the first object file depends on the template: it is left out
// unless value 2 is written. "%1$s %11$s" writes values 1 and 11 and "%s" only value 1, so both
// warnings end early.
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

// A source or template may hold a character that could not be read, as long as it does not reach
// the project. Comments, skipped lines, values left out and text cut off by a precision must all
// pass; a name, path or resource that is written must fail and name the file at fault.
TEST(MakeProject, UnreadableCharacterStopsTheRunOnlyWhereItIsWritten)
{
    const std::string bad(1, kUnreadable);
    // Six plain conversions, which write values 1 to 6.
    const std::string all = "%s|%s|%s|%s|%s\n%s";
    // Put before each case's own text so that the lists have contents to compare. The cases expect
    // what follows "end." to count as well: a second package line or another section there can
    // still make the run fail.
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
            // Getting here means that nothing was thrown, which is wrong for a case that names a
            // failing file.
            EXPECT_EQ(c.failing, nullptr) << "converted";
            // The project of the same source without the character, where it did not count.
            std::string twin = source;
            // Removes the one unreadable byte. Each case that should convert has it exactly once
            // in its source, so find succeeds; a case that has it only in the template is expected
            // to throw before this point.
            twin.erase(twin.find(kUnreadable), 1);
            EXPECT_EQ(
                project.text,
                MakeProject(PkgNames(), Source(twin), c.templateText, {}, kSingleByte, 932).text);
        } catch (const EConvertError& e) {
            if (c.failing == nullptr) {
                ADD_FAILURE() << e.what();
                // Without this the check below would build a std::string from a null pointer.
                continue;
            }
            EXPECT_EQ(e.what(),
                      "Cannot convert file " + std::string(c.failing) + " to code page 932");
        }
    }
}

// The base name comes from the command's file argument, not from the source text, so it needs its
// own check. It matters only when the code page is UTF-8 and the template writes a value that
// holds the name: values 2, 4 and 7 do not, so the same bad name passes there.
TEST(MakeProject, ABaseNameThatIsNoUtf8FailsWhereTheProjectWouldHoldIt)
{
    const CodePage utf8 = {NoLeadBytes, AsciiUpper, true};
    struct Case {
        const char* name;
        std::string argument;
        const char* templateText;
        // Selects both the CodePage and the number passed with it, which have to agree. With
        // false, the byte 0xE9 is an ordinary character of code page 1252 and must convert.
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
        const Names names(c.argument);
        try {
            MakeProject(names, Source("package P;\r\n"), c.templateText, {},
                        c.utf8 ? utf8 : kSingleByte, c.utf8 ? kUtf8CodePage : 1252);
            EXPECT_FALSE(c.fails) << "converted";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(c.fails) << e.what();
            // The number can be fixed because each case that fails runs with the UTF-8 code page.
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
    // Three folders, "a#", "a!" and "a" with the unreadable character, that differ in their last
    // character alone. If that character were read as '#' or '!', two of them would merge and the
    // loss would go unnoticed.
    const std::string units = "contains\r\n  X in 'a#\\X.pas',\r\n  Y in 'a!\\Y.pas',\r\n"
                              "  Z in 'a" +
                              bad + "\\Z.pas';\r\nend.\r\n";
    // One comment line with each byte from 1 to 255 except the two line breaks, 253 in all.
    std::string everyByte = "// ";
    for (int c = 1; c < 256; ++c) {
        // A line break would end the // comment and turn the bytes after it into source text.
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
        // The outcome must not depend on the kind of code page, so each case runs with
        // single-byte, double-byte, Latin-1 and UTF-8 rules. The number stays 65001 throughout,
        // which keeps the expected message the same.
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
    const Names names("dir/Q#");
    // The length is given because the text holds a NUL, at which a std::string made from the bare
    // literal would end: 9 bytes up to Q, the NUL, then ";", CR and LF make 13. The template
    // writes value 1 only, so the name in the package line causes a warning and no error.
    const Project project = MakeProject(names, Source(std::string("package Q\0;\r\n", 13)),
                                        "%1$s\n", {}, kSingleByte, 65001);
    // Stops the test here if the list is empty, since the first warning is read next.
    ASSERT_EQ(project.warnings.size(), 1u);
    EXPECT_EQ(Printable(project.warnings[0], true),
              "dir/Q#.dpk: the package line names Q\\x00, not Q#");
}
