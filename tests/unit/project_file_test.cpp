#include "output/package_source_file.h"
#include "output/project_file.h"
#include "text/file_names.h"
#include "text/template_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

TEST(ProjectFile, FileEntryIsTheFixedTextWithValuesVerbatim)
{
    const std::string entry = FileEntry("", "", "");
    EXPECT_EQ(entry.size(), 95u - 6u); // the text less its three "%s"
    EXPECT_EQ(FileEntry("a&<\"b.pas", "u", "PascalCompiler"),
              "<FILE FILENAME=\"a&<\"b.pas\" FORMNAME=\"\" UNITNAME=\"u\" "
              "CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>");
}

namespace {

using V = std::vector<std::string>;

TStringList List(const V& lines)
{
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

/// The project text made the plain way: every value held whole, the template filled
/// by FormatTemplate, and the result split and joined again by a line list.
std::string WholeProject(const std::string& templateText, const std::string& base,
                         const std::string& package, const V& contains, const V& requires_,
                         const V& resources)
{
    const auto join = [](std::string text, const V& names, const char* ext) {
        for (const std::string& name : names)
            text += ChangeFileExt(name, ext) + ' ';
        return Trim(text);
    };
    const auto nameOnly = [](const std::string& path) {
        return ChangeFileExt(ExtractFileName(path), "");
    };
    TStringList entries;
    entries.Add(FileEntry(base + ".cpp", base, "CCompiler"));
    entries.Add(FileEntry(base + ".res", base + ".res", "ResTool"));
    for (const std::string& unit : contains)
        entries.Add(FileEntry(unit, nameOnly(unit), "PascalCompiler"));
    for (const std::string& name : resources) {
        if (UpperCase(ExtractFileExt(name)) == ".DCR")
            entries.Add(FileEntry(name, "", "DcrTool"));
        else
            entries.Add(FileEntry(name, ExtractFileName(name), "ResTool"));
    }
    entries.Add(FileEntry("rtl.bpi", "rtl", "BpiTool"));
    for (const std::string& name : requires_)
        entries.Add(
            FileEntry(ChangeFileExt(ExtractFileName(name), ".bpi"), nameOnly(name), "BpiTool"));

    const std::string values[] = {
        base + ".bpl", join(ChangeFileExt(package, ".obj") + ' ', contains, ".obj"),
        base + ".res", join("rtl.bpi ", requires_, ".bpi"),
        base + ".cpp", entries.Text()};
    const std::string_view views[] = {values[0], values[1], values[2],
                                      values[3], values[4], values[5]};
    TStringList lines;
    lines.SetText(templateText);
    TStringList project;
    project.SetText(FormatTemplate(lines.Text(), views, 6, "t"));
    return project.Text();
}

} // namespace

TEST(ProjectFile, StreamedProjectEqualsTheWholeText)
{
    // The project file is written piece by piece; widths, precisions that cut a list
    // anywhere (also between the CR and the LF of an entry), and line breaks or NULs in
    // names must come out as if the whole text had been made first.
    struct Lists {
        std::string base, package;
        V contains, requires_, resources;
    } const lists[] = {
        {"Pkg",
         "Pkg",
         {"src\\A.pas", "B.pas", "c:\\x.y\\C.pas"},
         {"rtl", "vcl.bpl", "dir\\my.pkg"},
         {"Comp.Dcr", "dir\\Icons.res", "x.DcR"}},
        {"P\rk",
         "  Sp",
         {"x\ny.pas", "a\rb.pas", std::string("n\0l.pas", 7), "ok.pas"},
         {"r\nq"},
         {std::string("z\0.res", 6)}},
        {"E", "", {}, {}, {}},
    };
    std::vector<std::string> templates = {
        "%s|%s|%s|%s|%s\n%s",
        "[%12s][%-12s][%.3s][%6.2s][%-+ #06.1s][%.s]\n",
        "%s %s %s %s %s\r\n  %s  </FILELIST>\r\n",
        "%s%s%s%s%s[%900s]\n",
        "%s%s%s%s%s[%-900s]\r",
        "%.0s%.0s%.0s%.0s%.0s%.0s",
    };
    // Cuts in the object files, and around the ends of the first two entries, which are
    // 104 to 110 bytes long here.
    for (int n = 0; n <= 40; ++n)
        templates.push_back("%s[%." + std::to_string(n) + "s]%s%s%s%s\r");
    for (const auto& [from, to] : {std::pair(0, 20), std::pair(100, 125), std::pair(205, 235)}) {
        for (int n = from; n <= to; ++n)
            templates.push_back("%s%s%s%s%s[%." + std::to_string(n) + "s]\n");
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quillan-project-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string templatePath = (dir / "t.bpt").string();
    const std::string projectPath = (dir / "p.bpk").string();
    for (const Lists& l : lists) {
        const TStringList contains = List(l.contains);
        const TStringList requires_ = List(l.requires_);
        const TStringList resources = List(l.resources);
        for (const std::string& text : templates) {
            SCOPED_TRACE(testing::PrintToString(l.base) + " " + testing::PrintToString(text));
            {
                std::ofstream out(templatePath, std::ios::binary);
                out << text;
            }
            TStringList templateLines;
            WriteProjectFile(templatePath, projectPath, l.base, l.package, &contains, &requires_,
                             &resources, &templateLines);
            std::ifstream in(projectPath, std::ios::binary);
            std::stringstream written;
            written << in.rdbuf();
            ASSERT_EQ(written.str(),
                      WholeProject(text, l.base, l.package, l.contains, l.requires_, l.resources));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PackageSourceFile, GenerationStampUsesTheGivenSeparator)
{
    EXPECT_EQ(GenerationStamp({2024, 12, 31, 23, 59, 58}, '.'), "31-12-2024  23.59.58");
    EXPECT_EQ(GenerationStamp({1999, 1, 2, 3, 4, 5}, ':'), "02-01-1999  03:04:05");
}
