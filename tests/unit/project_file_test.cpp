/*
 * Fills small project templates from package data built in memory and compares the text, or the
 * exception's message, with what is expected. Cases go through Project unless they vary the code
 * page or add a ProjectPlace, which takes a direct call of MakeProjectFile. A plain %s asks for
 * the next of values 1 to 6, while a numbered one such as %7$s picks any of the 23, so a template
 * can single out the value under test. Nothing carries over from one test to the next: the shared
 * kSmall is const and is copied before a field is changed.
 */
#include "output/project_file.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// The base name and the source are kept apart because a package's own name may differ from the
// base name, and both reach the project.
struct Package {
    // Has no extension, and its dots are kept: "my.pkg" gives my.pkg.bpl, not my.bpl.
    std::string base;
    PackageSource source;
};

/// A package with its four lists; it says no more than they do.
PackageSource Source(std::string name, V requires_, V contains, V resources)
{
    // Fields not set here, such as resourceFiles, unitForms and description, keep their defaults
    // until a test assigns them. Value 6 takes its resources from resourceList, values 8 and 13
    // take theirs from resourceFiles, so filling one list leaves the other values without
    // resources.
    PackageSource source;
    source.packageName = std::move(name);
    source.requiresList = std::move(requires_);
    source.containsList = std::move(contains);
    source.resourceList = std::move(resources);
    return source;
}

// The fixed names P.dpk and t.bpt come back in the error messages expected further down, so
// changing them here changes those texts too.
std::string Project(const std::string& templateText, const Package& package)
{
    return MakeProjectFile(templateText, {"P.dpk", "t.bpt", package.base}, package.source, {},
                           kSingleByte);
}

// Requires nothing, yet its entries below end with rtl.bpi: value 6 lists that package ahead of
// the required ones even when the source does not name it.
const Package kSmall = {"P", Source("P", {}, {"A.pas"}, {})};
// What value 6 holds for kSmall, without the line breaks. Keep it in step with kSmall: a unit
// added there needs its entry here, before rtl.bpi.
const std::string kSmallEntries[] = {
    Entry("P.cpp", "P", "CCompiler"), Entry("P.res", "P.res", "ResTool"),
    Entry("A.pas", "A", "PascalCompiler"), Entry("rtl.bpi", "rtl", "BpiTool")};

} // namespace

// Six plain conversions, one to a line, show values 1 to 6 in order: library, object files,
// project resource, package imports, main source and file entries.
TEST(ProjectFile, ValuesAndFileEntriesComeFromTheLists)
{
    // The base name Pkg and the package name MyPack differ, so the result shows which is used
    // where: MyPack appears just once, as the first object file. The dot in the folder c:\x.y must
    // not be taken for the start of an extension.
    const Package package = {
        "Pkg",
        Source("MyPack", {"rtl", "vcl.bpl", "dir\\my.pkg"},
               {"src\\A.pas", "B.pas", "c:\\x.y\\C.pas", "x&<\"y.pas"},
               {"Comp.Dcr", "dir\\Icons.res", "x.DcR", "a.dcr.res"}),
    };
    // An entry keeps a unit's path but names the unit without folder and extension. The last
    // extension picks the tool, so a.dcr.res goes to ResTool. rtl.bpi appears twice because the
    // package requires it itself and value 6 removes no duplicates.
    const V entries = {
        Entry("Pkg.cpp", "Pkg", "CCompiler"),
        Entry("Pkg.res", "Pkg.res", "ResTool"),
        Entry("src\\A.pas", "A", "PascalCompiler"),
        Entry("B.pas", "B", "PascalCompiler"),
        Entry("c:\\x.y\\C.pas", "C", "PascalCompiler"),
        Entry("x&<\"y.pas", "x&<\"y", "PascalCompiler"), // names go in verbatim
        Entry("Comp.Dcr", "", "DcrTool"), // the extension in any case
        Entry("dir\\Icons.res", "Icons.res", "ResTool"),
        Entry("x.DcR", "", "DcrTool"),
        Entry("a.dcr.res", "a.dcr.res", "ResTool"),
        Entry("rtl.bpi", "rtl", "BpiTool"),
        Entry("rtl.bpi", "rtl", "BpiTool"),
        Entry("vcl.bpi", "vcl", "BpiTool"),
        Entry("my.bpi", "my", "BpiTool"),
    };
    // Value 4 replaces the extension and keeps the folder, so dir\my.pkg becomes dir\my.bpi here,
    // whereas its entry above is plain my.bpi.
    V lines = {"Pkg.bpl", "MyPack.obj src\\A.obj B.obj c:\\x.y\\C.obj x&<\"y.obj", "Pkg.res",
               "rtl.bpi rtl.bpi vcl.bpi dir\\my.bpi", "Pkg.cpp"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back(""); // the entries end in a break, and so does the template's last line

    EXPECT_EQ(Project("%s\n%s\n%s\n%s\n%s\n%s", package), Crlf(lines));
}

// In the template, %.0s uses up value 4 and writes nothing of it, so the %s after it gets value 5.
TEST(ProjectFile, NamesFromTheBaseNameAndThePackageLine)
{
    struct Case {
        std::string base;
        const char* packageName;
        // The expected text before the entries. The object file drops what follows the package
        // name's last dot, so my.pkg gives my.obj, and an empty name leaves a bare .obj.
        const char* head;
    } const cases[] = {
        // The names made from the base name keep its dots; the object file list begins
        // with the package line's name.
        {"Bar", "Foo", "Bar.bpl|Foo.obj|Bar.res|Bar.cpp|"},
        {"my.pkg", "my.pkg", "my.pkg.bpl|my.obj|my.pkg.res|my.pkg.cpp|"},
        {"X", "", "X.bpl|.obj|X.res|X.cpp|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const Package package = {c.base, Source(c.packageName, {}, {}, {})};
        // The entries already end in a break, and the template's last line adds its own, hence the
        // extra CR LF at the end.
        EXPECT_EQ(Project("%s|%s|%s|%.0s%s|%s", package),
                  c.head +
                      Crlf({Entry(c.base + ".cpp", c.base, "CCompiler"),
                            Entry(c.base + ".res", c.base + ".res", "ResTool"),
                            Entry("rtl.bpi", "rtl", "BpiTool")}) +
                      "\r\n");
    }
}

// Values 15, 16 and 17 are values 1, 3 and 5 with &, <, > and the double quote escaped; the
// apostrophe stays as it is. Each case prints both forms side by side.
TEST(ProjectFile, ValuesFifteenToSeventeenAreTheFirstNamesWrittenForXml)
{
    struct Case {
        std::string base;
        const char* expected;
    } const cases[] = {
        {"Bar", "Bar.bpl|Bar.res|Bar.cpp|Bar.bpl Bar.res Bar.cpp"},
        {"R&D", "R&amp;D.bpl|R&amp;D.res|R&amp;D.cpp|R&D.bpl R&D.res R&D.cpp"},
        {"a<b>\"q'", "a&lt;b&gt;&quot;q'.bpl|a&lt;b&gt;&quot;q'.res|a&lt;b&gt;&quot;q'.cpp|"
                     "a<b>\"q'.bpl a<b>\"q'.res a<b>\"q'.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(Project("%15$s|%16$s|%17$s|%1$s %3$s %5$s", {c.base, Source("P", {}, {}, {})}),
                  c.expected + std::string("\r\n"));
    }
    // Each refuses a control byte as the other values written for XML do.
    const std::pair<const char*, const char*> refused[] = {
        {"%15$s", "value 15, the library,"},
        {"%16$s", "value 16, the project's resource file,"},
        {"%17$s", "value 17, the main source,"},
    };
    // ESC in the base name reaches all three values, so asking for one at a time shows that the
    // message names the value the template used.
    for (const auto& [templateText, value] : refused) {
        SCOPED_TRACE(templateText);
        try {
            Project(templateText, {"P\x1B", Source("P", {}, {}, {})});
            ADD_FAILURE() << "accepted";
        } catch (const EValueError& e) {
            EXPECT_EQ(e.what(), "P.dpk: " + std::string(value) +
                                    " would hold the control character \\x1B, which XML does "
                                    "not allow");
        }
    }
    // The same name passes through value 1 unchanged: the check belongs to the values written for
    // XML, not to the base name.
    EXPECT_EQ(Project("%1$s", {"P\x1B", Source("P", {}, {}, {})}), "P\x1B.bpl\r\n");
}

// Breaks are made uniform after the values are filled in, so a break from a value, whole or cut in
// two by a precision, also comes out as CR LF. A LF followed by a CR counts as two breaks and
// leaves an empty line between d and e. The %d behind the NUL is not rejected because the template
// ends before it.
TEST(ProjectFile, EveryLineOfTheFilledTemplateEndsInCrLf)
{
    // The cuts below are counted from this entry's length n: n + 1 keeps the CR alone, n + 2 the
    // whole break, and n + 5 also the "<FI" of the next entry.
    const std::string& first = kSmallEntries[0];
    // The padded case subtracts this text's size from 600 as an unsigned number, so the entries
    // must stay shorter than 600 bytes. Both bytes of a break count towards the width.
    const std::string entries = Crlf(V(std::begin(kSmallEntries), std::end(kSmallEntries)));
    // Skips values 1 to 5 and opens a precision for value 6; a case completes it with the digits
    // and "s]".
    const std::string cutAt = "%.0s%.0s%.0s%.0s%.0s[%.";
    struct Case {
        const char* name;
        std::string templateText;
        std::string project;
        std::string base = "P";
    } const cases[] = {
        {"every kind of break", "a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
        {"no text", "", ""},
        {"NUL ends the template", std::string("%s\r\n\0%d", 7), "P.bpl\r\n"},
        // The template's last line gets a break, after the one that ends the entries.
        {"entries at the end", "%.0s%.0s%.0s%.0s%.0s%s", entries + "\r\n"},
        {"padded entries", "%.0s%.0s%.0s%.0s%.0s[%-600s]",
         "[" + entries + std::string(600 - entries.size(), ' ') + "]\r\n"},
        // A precision may cut the entries anywhere, also between a CR and its LF.
        {"cut before the CR", cutAt + std::to_string(first.size()) + "s]", "[" + first + "]\r\n"},
        {"cut after the CR", cutAt + std::to_string(first.size() + 1) + "s]",
         "[" + first + "\r\n]\r\n"},
        {"cut after the LF", cutAt + std::to_string(first.size() + 2) + "s]",
         "[" + first + "\r\n]\r\n"},
        {"cut in the next entry", cutAt + std::to_string(first.size() + 5) + "s]",
         "[" + first + "\r\n<FI]\r\n"},
        // A line break in the project's name, as typed in the argument, ends a line too.
        {"LF in the name", "%s", "P\r\nQ.bpl\r\n", "P\nQ"},
        {"CR in the name", "%s %s", "P\r\nQ.bpl P.obj A.obj\r\n", "P\rQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy with a new base name keeps the package name P, which is why the case with a CR in
        // the name still expects P.obj.
        Package package = kSmall;
        package.base = c.base;
        EXPECT_EQ(Project(c.templateText, package), c.project);
    }
}

TEST(ProjectFile, RejectedTemplateNamesItsLine)
{
    struct Case {
        const char* name;
        std::string templateText;
        std::string message;
    } const cases[] = {
        // Lines are counted as the line list splits the template.
        {"unknown conversion", "a\rb\n\r%s %d",
         "Template t.bpt, line 4: only \"%s\" and \"%%\" are supported, not \"%d\""},
        {"seven values", "%s%s%s%s%s%s\n%s",
         "Template t.bpt, line 2: more than 6 values are asked for by \"%s\""},
        {"a value beyond the last", "%23$s\n%24$-2s",
         "Template t.bpt, line 2: the template's values are numbered 1 to 23, not \"%24$-2s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Project(c.templateText, kSmall);
            ADD_FAILURE() << "no exception";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(ProjectFile, UnitFoldersEachOnce)
{
    struct Case {
        const char* what;
        V units;
        std::string folders;
        // Decides how bytes pair up. In 932 the first unit has no folder, since its backslash is
        // the second half of a character; single-byte, the same unit lies in folder 0x95, and the
        // other two folders differ just in case and become one.
        CodePage codePage = kSingleByte;
    } const cases[] = {
        {"in order, each once",
         {"src\\A.pas", "..\\Source\\B.pas", "..\\source\\C.pas", "D.pas", "src\\E.pas"},
         "src;..\\Source;"},
        {"the first spelling stays", {"a/b\\X.pas", "A\\B/Y.pas", "a\\b\\Z.pas"}, "a/b;"},
        {"roots and drives",
         {"\\A.pas", "C:\\B.pas", "C:C.pas", "/D.pas", "c:/E.pas"},
         "\\;C:\\;C:;"},
        {"deeper folders",
         {"..\\..\\run\\common\\A.pas", "\\\\server\\share\\B.pas"},
         "..\\..\\run\\common;\\\\server\\share;"},
        {"blanks, tabs and XML characters",
         {"..\\..\\run\\library surface\\A.pas", "x\ty\\B.pas", "a&b<c>\"d'\\C.pas"},
         "&quot;..\\..\\run\\library surface&quot;;&quot;x\ty&quot;;a&amp;b&lt;c&gt;&quot;d';"},
        {"a folder inside the one before",
         {"src\\A.pas", "src\\sub\\B.pas", "src/C.pas"},
         "src;src\\sub;"},
        {"no folder", {"A.pas", "B.pas"}, ""},
        {"no units", {}, ""},
        // In code page 932, 0x95 0x5C is one character ending in '\', and 0x95 0x61 and
        // 0x95 0x41 are two different characters: no case between them.
        {"double-byte characters",
         {"\x95\\A.pas", "d\x95\x61\\B.pas", "d\x95\x41\\C.pas"},
         "d\x95\x61;d\x95\x41;",
         kShiftJis},
        {"the same bytes, single-byte",
         {"\x95\\A.pas", "d\x95\x61\\B.pas", "d\x95\x41\\C.pas"},
         "\x95;d\x95\x61;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls MakeProjectFile directly because Project is tied to kSingleByte.
        EXPECT_EQ(MakeProjectFile("%7$s", {"P.dpk", "t.bpt", "P"}, Source("P", {}, c.units, {}), {},
                                  c.codePage),
                  c.folders + "\r\n");
    }
}

// Value 8 puts a blank before each file, so the template can place it straight after other text
// and an empty list leaves no trace. An asterisk stands for the project's name: *.dcr becomes
// P.dcr, the P.dcr after it is a duplicate, and *.res is dropped as the project's own file. A
// blank, a tab or a semicolon in a name calls for quotes.
TEST(ProjectFile, PackageResourcesEachOnceWithoutTheProjectsOwn)
{
    struct Case {
        const char* what;
        V resources;
        std::string files;
    } const cases[] = {
        {"in order, each once",
         {"res\\Gauge.dcr", "RES\\gauge.DCR", "res/Gauge.dcr", "b c.res", "x.res", "a;b.res"},
         " res\\Gauge.dcr &quot;b c.res&quot; x.res &quot;a;b.res&quot;"},
        {"the project's own, in any spelling, and empty names",
         {"P.res", "", "p.RES", "*.res", "*.RES", "a.res"},
         " a.res"},
        {"*.ext is the project's name with the extension", {"*.dcr", "P.dcr", "*.x"}, " P.dcr P.x"},
        {"another folder's P.res is another file", {"res\\P.res"}, " res\\P.res"},
        {"tabs and XML characters",
         {"a\tb.res", "x&<y>\".dcr"},
         " &quot;a\tb.res&quot; x&amp;&lt;y&gt;&quot;.dcr"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageSource source;
        source.resourceFiles = c.resources;
        // The bar after the value makes a stray blank at its end visible.
        EXPECT_EQ(Project("%8$s|", {"P", source}), c.files + "|\r\n");
    }
}

// Value 10 brings its own leading blank, so the template writes -Tpp%10$s without one. With both
// flags set, or neither, it is empty.
TEST(ProjectFile, DescriptionAndUsageFlag)
{
    struct Case {
        const char* description;
        bool designOnly;
        bool runOnly;
        // A double quote in the description comes out as an apostrophe rather than as &quot;, so
        // the text stays inside the option's quotes: the -Gpr typed in the fourth case remains
        // part of the description.
        const char* line;
    } const cases[] = {
        {"Gauges", true, false, "-D\"Gauges\" -Tpp -Gpd -x"},
        {"", false, true, "-D\"\" -Tpp -Gpr -x"},
        // A '"' would end the linker's option early.
        {"It's <\"A&B\">", true, true, "-D\"It's &lt;'A&amp;B'&gt;\" -Tpp -x"},
        {"x\" -Gpr -Gi- -D\"y", true, false, "-D\"x' -Gpr -Gi- -D'y\" -Tpp -Gpd -x"},
        {"", false, false, "-D\"\" -Tpp -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Package package = kSmall;
        package.source.description = c.description;
        package.source.designOnly = c.designOnly;
        package.source.runOnly = c.runOnly;
        EXPECT_EQ(Project("-D\"%9$s\" -Tpp%10$s -x", package), c.line + std::string("\r\n"));
    }
}

// Covers values 8 and 11 to 14 on one package. Value 12 turns names with a version, such as vcl50
// and DsnIde50, into plain ones, drops the repeated Vcl, and puts dbrtl before vcldb. Value 14
// gives -LU options to designide and dclstd alone.
TEST(ProjectFile, ObjectFilesImportsAndFileListAsTheIdeWritesThem)
{
    PackageSource source = Source(
        "Jedi", {"rtl", "vcl50", "VCLX50", "Vcl", "vcldb", "DsnIde50", "dclstd40", "my pkg"},
        {"..\\..\\run\\library surface\\uTPLb_Codec.pas", "a;b\\C.pas", "x&y.pas", "Edit.pas"},
        {"old.res"});
    // The number is the unit's place in the list, counted from 0: Form1 belongs to a;b\C.pas and
    // FrameJclOptions to Edit.pas. The third field becomes the DESIGNCLASS.
    source.unitForms = {{1, "Form1", ""}, {3, "FrameJclOptions", "TFrame"}};
    // Value 13 reads this list, so old.res from the resource list above does not appear in it.
    // *.res is the project's own file, which already has its entry after the main source.
    source.resourceFiles = {"*.res", "*.dcr", "..\\Design\\V.dcr", "x.res"};
    // Spelled out in full to pin the exact attributes and indent. Unlike value 6, these entries
    // are escaped for XML, carry the forms and say BPITool.
    const std::string entries = Crlf({
        "      <FILE FILENAME=\"Jedi.Jcl.cpp\" FORMNAME=\"\" UNITNAME=\"Jedi.Jcl\" "
        "CONTAINERID=\"CCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"Jedi.Jcl.res\" FORMNAME=\"\" UNITNAME=\"Jedi.Jcl.res\" "
        "CONTAINERID=\"ResTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"..\\..\\run\\library surface\\uTPLb_Codec.pas\" FORMNAME=\"\" "
        "UNITNAME=\"uTPLb_Codec\" CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"\" "
        "LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"a;b\\C.pas\" FORMNAME=\"Form1\" UNITNAME=\"C\" "
        "CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"x&amp;y.pas\" FORMNAME=\"\" UNITNAME=\"x&amp;y\" "
        "CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"Edit.pas\" FORMNAME=\"FrameJclOptions\" UNITNAME=\"Edit\" "
        "CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"TFrame\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"Jedi.Jcl.dcr\" FORMNAME=\"\" UNITNAME=\"\" "
        "CONTAINERID=\"DcrTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"..\\Design\\V.dcr\" FORMNAME=\"\" UNITNAME=\"\" "
        "CONTAINERID=\"DcrTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"x.res\" FORMNAME=\"\" UNITNAME=\"x.res\" "
        "CONTAINERID=\"ResTool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"rtl.bpi\" FORMNAME=\"\" UNITNAME=\"rtl\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"vcl.bpi\" FORMNAME=\"\" UNITNAME=\"vcl\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"vclx.bpi\" FORMNAME=\"\" UNITNAME=\"vclx\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"dbrtl.bpi\" FORMNAME=\"\" UNITNAME=\"dbrtl\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"vcldb.bpi\" FORMNAME=\"\" UNITNAME=\"vcldb\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"designide.bpi\" FORMNAME=\"\" UNITNAME=\"designide\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"dclstd.bpi\" FORMNAME=\"\" UNITNAME=\"dclstd\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
        "      <FILE FILENAME=\"my pkg.bpi\" FORMNAME=\"\" UNITNAME=\"my pkg\" "
        "CONTAINERID=\"BPITool\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>",
    });
    // Value 11 starts with the base name's object file, Jedi.Jcl.obj, where value 2 would start
    // with the package's name.
    EXPECT_EQ(Project("%11$s|\n%12$s|\n%8$s|%14$s|\n%13$s]", {"Jedi.Jcl", source}),
              Crlf({"Jedi.Jcl.obj &quot;..\\..\\run\\library surface\\uTPLb_Codec.obj&quot; "
                    "&quot;a;b\\C.obj&quot; x&amp;y.obj Edit.obj|",
                    "rtl.bpi vcl.bpi vclx.bpi dbrtl.bpi vcldb.bpi designide.bpi dclstd.bpi "
                    "&quot;my pkg.bpi&quot;|",
                    " Jedi.Jcl.dcr ..\\Design\\V.dcr x.res| -LUdesignide -LUdclstd|"}) +
                  entries + "]\r\n");
    // Value 6 writes the units as they are listed, without their forms.
    EXPECT_NE(Project("%6$s", {"Jedi.Jcl", source})
                  .find(Entry("a;b\\C.pas", "C", "PascalCompiler") + "\r\n"),
              std::string::npos);

    struct Case {
        const char* what;
        // The trailing underscore is needed because requires is a keyword from C++20 on.
        V requires_;
        const char* imports;
        const char* unitPackages;
    } const cases[] = {
        {"none", {}, "rtl.bpi", ""},
        {"dbrtl already required, after vcldb",
         {"vcldb50", "DBRTL"},
         "rtl.bpi vcldb.bpi DBRTL.bpi",
         ""},
        {"each once, the first spelling kept",
         {"RTL", "VCLdb", "vcldb", "Rtl.bpi"},
         "rtl.bpi dbrtl.bpi VCLdb.bpi",
         ""},
        {"in the order of the imports",
         {"DCLSTD", "designide"},
         "rtl.bpi DCLSTD.bpi designide.bpi",
         " -LUdclstd -LUdesignide"},
    };
    // dbrtl goes in ahead of vcldb if the package does not list it anywhere: with DBRTL required
    // later, it keeps its own place and spelling. The built-in rtl comes first, so a required RTL
    // is a duplicate and the lower-case name stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Project("%12$s|%14$s", {"P", Source("P", c.requires_, {}, {})}),
                  c.imports + std::string("|") + c.unitPackages + "\r\n");
    }
}

// A value is checked when the template asks for it. In the second case the unit has no folder, so
// value 7 passes and value 13 is the one refused.
TEST(ProjectFile, AControlByteFailsTheValuesItWouldReach)
{
    struct Case {
        const char* what;
        std::string base;
        PackageSource source;
        const char* templateText;
        std::string message; // "" when the template is filled
    } const cases[] = {
        {"a folder", "P", Source("P", {}, {"a\x01\\A.pas"}, {}), "%7$s",
         "P.dpk: value 7, the units' folders, would hold the control character \\x01, which XML "
         "does not allow"},
        {"a unit in the file list", "P", Source("P", {}, {"A\x1F.pas"}, {}), "%7$s%13$s",
         "P.dpk: value 13, the file list, would hold the control character \\x1F, which XML does "
         "not allow"},
        {"a unit among the object files", "P", Source("P", {}, {"A\x1F.pas"}, {}), "%11$s",
         "P.dpk: value 11, the object files, would hold the control character \\x1F, which XML "
         "does not allow"},
        {"a package", "P", Source("P", {"v\x02"}, {}, {}), "%12$s",
         "P.dpk: value 12, the package imports, would hold the control character \\x02, which "
         "XML does not allow"},
        {"the project's name", "P\nQ", Source("P", {}, {}, {}), "%s%13$s",
         "P.dpk: value 13, the file list, would hold the control character \\x0A, which XML does "
         "not allow"},
        // Values 1 to 6 go in as they are, and a tab is allowed.
        {"not written", "P\nQ", Source("P", {"v\x02"}, {"a\x01\\A\x1F.pas"}, {}),
         "%s%s%s%s%s%.0s%9$s", ""},
        {"a tab", "P", Source("P", {"v\t"}, {"a\t\\A.pas"}, {}), "%7$s%11$s%12$s%13$s", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Project(c.templateText, {c.base, c.source});
            // Reached when the template was filled, so a case that expects a message fails here;
            // in the handler, a refusal that was not expected fails against the empty message.
            EXPECT_EQ(c.message, "");
        } catch (const EValueError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A line break typed in the description is refused as well, although the same byte in the base
    // name passes through values 1 to 6.
    Package described = kSmall;
    described.source.description = "a\rb";
    EXPECT_THROW(Project("%9$s", described), EValueError);
}

TEST(ProjectFile, WhereTheProjectStandsNamesItsPathsAndAddsTheGroups)
{
    // Written into /w/c6 from a source in /w/d6, in a group whose packages add folders and
    // imports: after the project's own, each once, compared as file names are.
    PackageSource source =
        Source("P", {"Core", "dclstd"}, {"A.pas", "..\\src\\B.pas"}, {"P.res", "x.res"});
    // *.res and P.res both mean the project's own file and are left out of value 8, though value 6
    // still lists ..\d6\P.res. *.dcr lies beside the source, so it becomes ..\d6\P.dcr.
    source.resourceFiles = {"*.res", "P.res", "*.dcr", "..\\res\\X.dcr"};
    ProjectPlace place;
    // Old folder first, then the new one. A.pas becomes ..\d6\A.pas, while ..\src\B.pas keeps its
    // text because /w/d6 and /w/c6 share a parent.
    place.rebase = {"/w/d6/", "/w/c6/", nullptr};
    // Of these four just ..\core is added: ..\SRC matches the folder of B.pas, the empty name is
    // skipped, and the last is a duplicate.
    place.groupFolders = {"..\\SRC", "..\\core", "", "..\\core"};
    // rtl.bpi and CORE.bpi match imports the project has already, so designide and vcl are added,
    // in that order. designide then gets its -LU option as if the package had required it.
    place.groupImports = {"designide.bpi", "rtl.bpi", "CORE.bpi", "vcl.bpi"};
    const std::string project =
        MakeProjectFile("%2$s|%7$s|%8$s|%11$s|%12$s|%14$s\n%6$s%13$s|", {"P.dpk", "t.bpt", "P"},
                        source, {}, kSingleByte, place);
    // The group's imports reach values 12, 13 and 14 but not value 6, whose entries stop at
    // dclstd. The project's own P.obj, P.cpp and P.res lie in the new folder and get no path.
    EXPECT_EQ(
        project,
        "P.obj ..\\d6\\A.obj ..\\src\\B.obj|..\\d6;..\\src;..\\core;"
        "| ..\\d6\\P.dcr ..\\res\\X.dcr|P.obj ..\\d6\\A.obj ..\\src\\B.obj"
        "|rtl.bpi Core.bpi dclstd.bpi designide.bpi vcl.bpi| -LUdclstd -LUdesignide\r\n" +
            Crlf({Entry("P.cpp", "P", "CCompiler"), Entry("P.res", "P.res", "ResTool"),
                  Entry("..\\d6\\A.pas", "A", "PascalCompiler"),
                  Entry("..\\src\\B.pas", "B", "PascalCompiler"),
                  Entry("..\\d6\\P.res", "P.res", "ResTool"),
                  Entry("..\\d6\\x.res", "x.res", "ResTool"), Entry("rtl.bpi", "rtl", "BpiTool"),
                  Entry("Core.bpi", "Core", "BpiTool"), Entry("dclstd.bpi", "dclstd", "BpiTool")}) +
            IdeEntry("P.cpp", "P", "CCompiler") + IdeEntry("P.res", "P.res", "ResTool") +
            IdeEntry("..\\d6\\A.pas", "A", "PascalCompiler") +
            IdeEntry("..\\src\\B.pas", "B", "PascalCompiler") +
            IdeEntry("..\\d6\\P.dcr", "", "DcrTool") + IdeEntry("..\\res\\X.dcr", "", "DcrTool") +
            IdeEntry("rtl.bpi", "rtl", "BPITool") + IdeEntry("Core.bpi", "Core", "BPITool") +
            IdeEntry("dclstd.bpi", "dclstd", "BPITool") +
            IdeEntry("designide.bpi", "designide", "BPITool") +
            IdeEntry("vcl.bpi", "vcl", "BPITool") + "|\r\n");
}
