#include "output/package_source_file.h"
#include "output/project_file.h"
#include "platform/platform.h"
#include "text/exceptions.h"

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using V = std::vector<std::string>;

struct Package {
    std::string base, name;
    V contains, requires_, resources;
};

TStringList List(const V& lines)
{
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

std::string Crlf(const V& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Entry(const std::string& file, const std::string& unit, const std::string& container)
{
    return "<FILE FILENAME=\"" + file + "\" FORMNAME=\"\" UNITNAME=\"" + unit +
           "\" CONTAINERID=\"" + container + "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
}

class ProjectFile : public TempDirTest {
protected:
    /// Writes the template, fills it for the package and returns the project file.
    std::string Project(const std::string& templateText, const Package& package)
    {
        {
            std::ofstream out(Path("t.bpt"), std::ios::binary);
            out << templateText;
        }
        contains_ = List(package.contains);
        const TStringList requires_ = List(package.requires_);
        const TStringList resources = List(package.resources);
        WriteProjectFile(Path("t.bpt"), Path("p.bpk"), package.base, package.name, &contains_,
                         &requires_, &resources, &templateLines_);
        return Read(Path("p.bpk"));
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TStringList contains_;
    TStringList templateLines_;
};

const Package kSmall = {"P", "P", {"A.pas"}, {}, {}};
const std::string kSmallEntries[] = {
    Entry("P.cpp", "P", "CCompiler"), Entry("P.res", "P.res", "ResTool"),
    Entry("A.pas", "A", "PascalCompiler"), Entry("rtl.bpi", "rtl", "BpiTool")};

} // namespace

TEST_F(ProjectFile, ValuesAndFileEntriesComeFromTheLists)
{
    const Package package = {
        "Pkg",
        "MyPack",
        {"src\\A.pas", "B.pas", "c:\\x.y\\C.pas", "x&<\"y.pas"},
        {"rtl", "vcl.bpl", "dir\\my.pkg"},
        {"Comp.Dcr", "dir\\Icons.res", "x.DcR", "a.dcr.res"},
    };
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
    V lines = {"Pkg.bpl", "MyPack.obj src\\A.obj B.obj c:\\x.y\\C.obj x&<\"y.obj", "Pkg.res",
               "rtl.bpi rtl.bpi vcl.bpi dir\\my.bpi", "Pkg.cpp"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back(""); // the entries end in a break, and so does the template's last line

    const std::string project = Project("%s\n%s\n%s\n%s\n%s\n%s", package);
    EXPECT_EQ(project, Crlf(lines));
    EXPECT_EQ(templateLines_.Text(), project);
    EXPECT_EQ(contains_.Text(), Crlf(entries)); // the unit list became the entry list
}

TEST_F(ProjectFile, EveryLineOfTheFilledTemplateEndsInCrLf)
{
    const std::string& first = kSmallEntries[0];
    const std::string entries = Crlf(V(std::begin(kSmallEntries), std::end(kSmallEntries)));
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
        Package package = kSmall;
        package.base = c.base;
        EXPECT_EQ(Project(c.templateText, package), c.project);
    }
}

TEST_F(ProjectFile, RejectedOrMissingTemplateWritesNothing)
{
    struct Case {
        const char* name;
        std::string templateText; // empty: no template file
        std::string message;
    } const cases[] = {
        // Lines are counted as the line list splits the template.
        {"unknown conversion", "a\rb\n\r%s %d",
         "Template " + Path("t.bpt") +
             ", line 4: only \"%s\" and \"%%\" are supported, not \"%d\""},
        {"seven values", "%s%s%s%s%s%s\n%s",
         "Template " + Path("t.bpt") + ", line 2: more than 6 values are asked for by \"%s\""},
        {"no template", "", "Cannot open file " + Path("t.bpt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("t.bpt"));
        if (!c.templateText.empty()) {
            std::ofstream out(Path("t.bpt"), std::ios::binary);
            out << c.templateText;
        }
        TStringList contains = List(kSmall.contains);
        const TStringList none;
        TStringList templateLines;
        try {
            WriteProjectFile(Path("t.bpt"), Path("p.bpk"), "P", "P", &contains, &none, &none,
                             &templateLines);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(Path("p.bpk")));
    }
}

TEST(GenerationStamp, UsesTheGivenSeparator)
{
    EXPECT_EQ(GenerationStamp({2024, 12, 31, 23, 59, 58}, '.'), "31-12-2024  23.59.58");
    EXPECT_EQ(GenerationStamp({1999, 1, 2, 3, 4, 5}, ':'), "02-01-1999  03:04:05");
    EXPECT_EQ(GenerationStamp({2005, 10, 9, 0, 0, 0}, ':'), "09-10-2005  00:00:00");
}

using PackageSourceFile = TempDirTest;

TEST_F(PackageSourceFile, SixteenFixedLinesWithTheCreditAndTheTime)
{
    const std::string separator = "//" + std::string(75, '-');
    TStringList lines;
    lines.Add("left over");
    WritePackageSourceFile(Path("p.cpp"), "Credit, 2.1", &lines);

    ASSERT_EQ(lines.Count(), 16u);
    const std::string stamp(lines.Get(2));
    ASSERT_EQ(stamp.size(), 34u) << stamp;
    EXPECT_EQ(stamp.substr(0, 14), "// Generated: ");
    const char sep = platform::TimeSeparator();
    for (std::size_t i = 14; i < stamp.size(); ++i) {
        const char expected = "dd-dd-dddd  ddsddsdd"[i - 14];
        if (expected == 'd')
            EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
        else
            EXPECT_EQ(stamp[i], expected == 's' ? sep : expected) << stamp;
    }
    EXPECT_EQ(lines.Text(),
              Crlf({separator, "// Credit, 2.1", stamp, separator, "#include <basepch.h>",
                    "#pragma hdrstop", separator, "#pragma package(smart_init)", separator,
                    "//  Package Source.", separator,
                    "int WINAPI DllEntryPoint(HINSTANCE hinst, unsigned long "
                    "reason, void*)",
                    "{", "    return 1;", "}", separator}));

    std::ifstream in(Path("p.cpp"), std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), lines.Text());
}
