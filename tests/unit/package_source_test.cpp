#include "parser/package_source.h"
#include "text/exceptions.h"

#include "scan_results.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using V = std::vector<std::string>;

} // namespace

TEST(PackageScanner, TypicalPackage)
{
    const Scan s = ScanText(
        "package MyPack;\r\n{$R *.res}\r\n{$R 'MyComp.dcr'}\r\n\r\nrequires\r\n  rtl,\r\n  vcl;\r\n"
        "contains\r\n  MyUnit in 'src\\MyUnit.pas',\r\n  Other;\r\nend.\r\n");
    EXPECT_EQ(s.name, "MyPack");
    EXPECT_EQ(s.requires_, (V{"rtl", "vcl"}));
    EXPECT_EQ(s.contains, (V{"src\\MyUnit.pas", "Other.pas"}));
    EXPECT_EQ(s.resources, (V{"MyComp.dcr"}));
}

TEST(PackageScanner, PackageLine)
{
    struct Case {
        const char* text;
        const char* name;
    } const cases[] = {
        {"package Foo;", "Foo"},
        {"package Foo", "Foo"}, // no separator: nothing is cut
        {"PACKAGE", ""},
        {"packaged;", "d"},
        {"  Package  Spaced ; ", "Spaced"},
        {"package A;\npackage B;", "B"}, // the last one wins
        {"package X; {$R 'a.res'}", "X"},
        {"unit X;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanText(c.text).name, c.name);
    }
}

TEST(PackageScanner, RequiresItems)
{
    struct Case {
        const char* text;
        V requires_;
    } const cases[] = {
        {"requires\nrtl,\nvcl", {"rtl", "vcl"}}, // the last item keeps its last letter
        {"requires\n  vcljpg,\n  dbrtl\n  ;\ncontains", {"vcljpg", "dbrtl"}},
        {"requires\n,\n;\n", {}}, // lone separators add nothing
        {"requires\nrtl, vcl,", {"rtl", "vcl"}}, // ',' separates anywhere
        {"requires rtl, vcl;\ncontains\nA;", {}}, // a keyword must stand alone
        {"requires\n// core\n{$R 'x.res'}", {}},
        {"requires\nrtl;\nend.\npackage Z;", {"rtl"}}, // no contains
        {"Requires\nrequires;", {"requires"}},
        {"requires", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanText(c.text).requires_, c.requires_);
    }
}

TEST(PackageScanner, ContainsItems)
{
    struct Case {
        const char* text;
        V contains;
    } const cases[] = {
        {"contains\nUnit1,\nUnit2", {"Unit1.pas", "Unit2.pas"}},
        {"contains\nUnit1 ,\n;\n,", {"Unit1.pas"}},
        {"contains\nX in 'dir\\X.pas' {Form1},", {"dir\\X.pas"}},
        {"contains\nX in 'X.pas' {Frame1: TFrame},", {"X.pas"}},
        {"contains\nX in 'X.pas' {Form1.dfm},", {"X.pas"}},
        {"contains\nX in 'dir.v2\\X',", {"dir.v2\\X.pas"}},
        {"contains\nX in '../src/X.inc';", {"../src/X.pas"}},
        {"contains\nX in 'dir.v2\\X", {"dir.v2\\X.pas"}}, // no closing apostrophe
        {"contains\nX in '  ',", {}},
        {"contains\nMy.Unit,", {"My.pas"}},
        {"contains\nend;\npackage Z;\n{$R 'x.res'}\nEnd.", {"end.pas"}},
        {"contains A, B;\nend.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanText(c.text).contains, c.contains);
    }
}

TEST(PackageScanner, ResourceDirectives)
{
    struct Case {
        const char* text;
        V resources;
    } const cases[] = {
        {"{$R *.res}", {}},
        {"{$r 'b.res'}", {"b.res"}},
        {"{$R 'a.dcr'", {}}, // the closing apostrophe is the cut last character
        {"{$R ''}", {""}},
        {"{$RANGECHECKS ON}", {}},
        {"{$R 'a.res'} {$R 'b.res'}", {"a.res"}},
        {"{$R '  my res.dcr  '}", {"my res.dcr"}},
        {"{$DESCRIPTION 'Pack'}", {}},
        {"requires\n{$R 'x.res'}\ncontains\n{$R 'y.res'}\nend.\n{$R 'z.res'}", {"z.res"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanText(c.text).resources, c.resources);
    }
}

TEST(PackageScanner, SharedCursorGoesOnAfterEachSection)
{
    const Scan s = ScanText(
        "requires\nrtl,\ncontains\nA,\nend.\npackage Late;\nrequires\nvcl;\ncontains\nB;\nend.\n"
        "{$R 'late.res'}");
    EXPECT_EQ(s.name, "Late");
    EXPECT_EQ(s.requires_, (V{"rtl", "vcl"}));
    EXPECT_EQ(s.contains, (V{"A.pas", "B.pas"}));
    EXPECT_EQ(s.resources, (V{"late.res"}));
}

TEST(PackageScanner, EmptyInputsYieldNothing)
{
    for (const char* text : {"", "\n\n", "requires", "contains"}) {
        SCOPED_TRACE(text);
        const Scan s = ScanText(text);
        EXPECT_EQ(s.name, "");
        EXPECT_TRUE(s.requires_.empty() && s.contains.empty() && s.resources.empty());
    }
}

using PackageSource = TempDirTest;

TEST_F(PackageSource, ReadsTheFileSkippingAByteOrderMark)
{
    struct Case {
        const char* name;
        std::string bytes;
        Scan expected;
    } const cases[] = {
        {"CR LF",
         "package P;\r\nrequires\r\n  rtl;\r\ncontains\r\n  A;\r\nend.\r\n",
         {"P", {"rtl"}, {"A.pas"}, {}}},
        {"byte-order mark", "\xEF\xBB\xBFpackage P;\ncontains\nA;\nend.", {"P", {}, {"A.pas"}, {}}},
        // Only a mark at the very start is skipped; elsewhere it belongs to the line.
        {"mark on the second line", "\r\n\xEF\xBB\xBFpackage P;", {}},
        {"half a mark", "\xEF\xBBpackage P;", {}},
        {"NUL ends the text",
         std::string("package P;\rcontains\rA,\0B,\rend.", 30),
         {"P", {}, {"A.pas"}, {}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(Path("p.dpk"), std::ios::binary);
            out << c.bytes;
        }
        const Scan s =
            Collect([&](AnsiString& name, TStringList* r, TStringList* u, TStringList* res) {
                ParsePackageSource(Path("p.dpk"), name, r, u, res);
            });
        EXPECT_EQ(s.name, c.expected.name);
        EXPECT_EQ(s.requires_, c.expected.requires_);
        EXPECT_EQ(s.contains, c.expected.contains);
        EXPECT_EQ(s.resources, c.expected.resources);
    }
}

TEST_F(PackageSource, MissingFileIsAnOpenError)
{
    AnsiString name;
    TStringList requires_, contains, resources;
    try {
        ParsePackageSource(Path("none.dpk"), name, &requires_, &contains, &resources);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.what(), "Cannot open file " + Path("none.dpk"));
    }
    EXPECT_THROW(ParsePackageSource(dir_.string(), name, &requires_, &contains, &resources),
                 EFOpenError);
}
