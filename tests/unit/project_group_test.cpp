/*
 * Checks how a group of packages is put into build order and written as a make file. The first
 * tests give OrderGroup short text rows and read back names, since it works in indexes into the
 * package list. The next ones compare MakeProjectGroupFile's text and CheckGroupTargets' warnings
 * and errors, and the last go through MakeGroupFile, where ordering, circle warnings and text come
 * together.
 */
#include "output/project_group.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

/// "Name:Req1,Req2" for each package, in command-line order.
std::vector<GroupPackage> Packages(const std::vector<std::string>& rows)
{
    std::vector<GroupPackage> packages;
    for (const std::string& row : rows) {
        GroupPackage package;
        // Without a colon this is npos, and substr then takes the whole row as the name; the
        // requirements stay empty.
        const std::size_t colon = row.find(':');
        package.baseName = row.substr(0, colon);
        if (colon != std::string::npos) {
            std::istringstream required(row.substr(colon + 1));
            for (std::string name; std::getline(required, name, ',');)
                package.requiresList.push_back(name);
        }
        packages.push_back(package);
    }
    return packages;
}

// Turns indexes back into names, joined by blanks, so that an order or a circle can be compared
// with a short string.
std::string Names(const std::vector<GroupPackage>& packages, const std::vector<std::size_t>& at)
{
    std::string names;
    for (const std::size_t i : at)
        names += (names.empty() ? "" : " ") + packages[i].baseName;
    return names;
}

// Of the packages whose requirements are met, the one given first comes next: in the diamond,
// Right precedes Left because it was listed first. Names outside the group, such as rtl, hold
// nothing back. Members of a circle need not end up side by side: with A and C in a circle and B
// unrelated, the order stays A B C.
TEST(ProjectGroup, EachPackageAfterThoseItRequiresElseInTheOrderGiven)
{
    struct Case {
        const char* name;
        std::vector<std::string> packages;
        const char* order;
        // One string of names for each circle, in the order given; a package that requires itself
        // is a circle of one.
        std::vector<const char*> circles;
    } const cases[] = {
        {"no requirements keep the order given", {"C", "A", "B"}, "C A B", {}},
        {"the issue's library",
         {"ZComponent:ZDbc,ZCore", "ZCore:rtl", "ZDbc:ZCore,ZParseSql,ZPlain", "ZParseSql:ZCore",
          "ZPlain:ZCore"},
         "ZCore ZParseSql ZPlain ZDbc ZComponent",
         {}},
        {"a chain given backwards", {"D:C", "C:B", "B:A", "A"}, "A B C D", {}},
        {"a diamond",
         {"Top:Left,Right", "Right:Base", "Left:Base", "Base"},
         "Base Right Left Top",
         {}},
        {"names matched case-blind", {"b:A", "a"}, "a b", {}},
        {"an older Delphi's name is its C++ Builder 6 package's",
         {"Ide:DSNIDE50", "designide"},
         "designide Ide",
         {}},
        {"names not in the group, an extension or a path are no member",
         {"B:rtl,vcl,a.bpl,x\\A", "A"},
         "B A",
         {}},
        {"a circle keeps the order given, after what it requires outside",
         {"X:Z", "P:Q,Base", "Q:P", "Base", "Z:Q"},
         "Base P Q Z X",
         {"P Q"}},
        {"a circle between unrelated packages", {"A:C", "B", "C:A"}, "A B C", {"A C"}},
        {"a package that requires itself", {"B:B", "A"}, "B A", {"B"}},
        {"two circles", {"A:B", "B:A", "C:D", "D:C,A"}, "A B C D", {"A B", "C D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GroupPackage> packages = Packages(c.packages);
        const GroupOrder order = OrderGroup(packages, kSingleByte);
        EXPECT_EQ(Names(packages, order.order), c.order);
        std::vector<std::string> circles;
        for (const std::vector<std::size_t>& circle : order.circles)
            circles.push_back(Names(packages, circle));
        // The expected literals are made into strings first, so that their text is compared and
        // not their addresses.
        EXPECT_EQ(circles, std::vector<std::string>(c.circles.begin(), c.circles.end()));
    }
}

// A search that called itself once for each requirement would go 100001 calls deep here.
TEST(ProjectGroup, ALongChainNeedsNoDeepStack)
{
    std::vector<std::string> rows;
    // Given backwards, each package requires the one in the next row, the longest path these rows
    // can form.
    for (int i = 100000; i > 0; --i)
        rows.push_back("P" + std::to_string(i) + ":P" + std::to_string(i - 1));
    // Closing the circle also changes the expected order: the given one is kept, so index 0,
    // P100000, comes first. Without this row P0, the last index, would have to lead.
    rows.push_back("P0:P100000"); // and the whole chain is one circle
    const GroupOrder order = OrderGroup(Packages(rows), kSingleByte);
    // An assertion that stops the test, because front() on an empty vector is undefined; the size
    // check before circles[0] serves the same end.
    ASSERT_EQ(order.order.size(), rows.size());
    EXPECT_EQ(order.order.front(), 0u);
    ASSERT_EQ(order.circles.size(), 1u);
    EXPECT_EQ(order.circles[0].size(), rows.size());
}

// The expected text up to the PROJECTS line, with CR LF written out in each line.
const char kHeader[] =
    "#------------------------------------------------------------------------------\r\n"
    "VERSION = BWS.01\r\n"
    "#------------------------------------------------------------------------------\r\n"
    "!ifndef ROOT\r\n"
    "ROOT = $(MAKEDIR)\\..\r\n"
    "!endif\r\n"
    "#------------------------------------------------------------------------------\r\n"
    "MAKE = $(ROOT)\\bin\\make.exe -$(MAKEFLAGS) -f$**\r\n"
    "DCC = $(ROOT)\\bin\\dcc32.exe $**\r\n"
    "BRCC = $(ROOT)\\bin\\brcc32.exe $**\r\n"
    "#------------------------------------------------------------------------------\r\n";

// Each target yields a rule from library to project, two indented commands and an empty line. The
// project paths, relative or with a drive, are written as given, and the dot inside my.pkg.bpl is
// kept.
TEST(ProjectGroup, TheGroupIsTheMakeFileOfTheIde)
{
    const std::string expected =
        std::string(kHeader) +
        "PROJECTS = ZCore.bpl my.pkg.bpl\r\n"
        "#------------------------------------------------------------------------------\r\n"
        "default: $(PROJECTS)\r\n"
        "#------------------------------------------------------------------------------\r\n"
        "\r\n"
        "ZCore.bpl: ..\\run\\ZCore.bpk\r\n"
        "  $(ROOT)\\bin\\bpr2mak $**\r\n"
        "  $(ROOT)\\bin\\make -$(MAKEFLAGS) -f$*.mak\r\n"
        "\r\n"
        "my.pkg.bpl: D:\\x\\my.pkg.bpk\r\n"
        "  $(ROOT)\\bin\\bpr2mak $**\r\n"
        "  $(ROOT)\\bin\\make -$(MAKEFLAGS) -f$*.mak\r\n"
        "\r\n";
    EXPECT_EQ(MakeProjectGroupFile(
                  {{"ZCore.bpl", "..\\run\\ZCore.bpk"}, {"my.pkg.bpl", "D:\\x\\my.pkg.bpk"}}),
              expected);
}

// A line may hold 79 columns, including the " \" that continues it. "PROJECTS = " takes 11, so
// names of 34 and 33 with a blank between them make 79 and fit, while 34 and 34 make 80 and wrap.
TEST(ProjectGroup, ProjectsLineWrapsBeforeColumnEighty)
{
    /// The PROJECTS lines of a group of libraries named by the lengths given.
    const auto projects = [](const std::vector<std::size_t>& lengths) {
        std::vector<GroupTarget> targets;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            // The extension takes 4 of the length, so a length must be above 4. The letter follows
            // the position, which tells the names apart in the result.
            std::string name(lengths[i] - 4, static_cast<char>('a' + i));
            targets.push_back({name + ".bpl", name + ".bpk"});
        }
        const std::string text = MakeProjectGroupFile(targets);
        const std::size_t start = text.find("PROJECTS =");
        // Ends at the break before the next line of dashes; the + 2 keeps that CR LF in the text.
        return text.substr(start, text.find("\r\n#", start) + 2 - start);
    };
    // 30 letters each, which makes 34 with the extension.
    const std::string a34(30, 'a'), b34(30, 'b'), c(30, 'c');
    struct Case {
        const char* name;
        std::vector<std::size_t> lengths;
        std::string lines;
    } const cases[] = {
        {"79 columns on one line",
         {34, 33},
         "PROJECTS = " + a34 + ".bpl " + std::string(29, 'b') + ".bpl\r\n"},
        {"80 columns wrap", {34, 34}, "PROJECTS = " + a34 + ".bpl \\\r\n  " + b34 + ".bpl\r\n"},
        // 11 + 34 + 1 + 31 + " \" is 79 with a third name to come.
        {"room for the continuation",
         {34, 31, 34},
         "PROJECTS = " + a34 + ".bpl " + std::string(27, 'b') + ".bpl \\\r\n  " + c + ".bpl\r\n"},
        {"no room for it",
         {34, 32, 34},
         "PROJECTS = " + a34 + ".bpl \\\r\n  " + std::string(28, 'b') + ".bpl " + c + ".bpl\r\n"},
        {"a name longer than a line stands alone",
         {90, 5},
         "PROJECTS = " + std::string(86, 'a') + ".bpl \\\r\n  b.bpl\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(projects(k.lengths), k.lines);
    }
}

TEST(GroupTargets, WhatMakeWouldMisreadIsWarnedOfAndAControlByteRefused)
{
    struct Case {
        const char* project;
        // Null when the path gives no warning; it must be tested before a string is made from it.
        const char* said; // the warning, or the error's message
        bool refused;
    } const cases[] = {
        {"..\\run\\P.bpk", nullptr, false},
        {"Rad Studio 10\\P.bpk",
         "G.bpg: the path Rad Studio 10\\P.bpk holds a blank, which make reads as the end of the "
         "name",
         false},
        {"a#b\\P.bpk",
         "G.bpg: the path a#b\\P.bpk holds '#', which make reads as the start of a "
         "comment",
         false},
        {"$(X)\\P.bpk",
         "G.bpg: the path $(X)\\P.bpk holds '$', which make reads as the start of a macro", false},
        {"x\r\n!include evil.mak\r\n#\\P.bpk",
         "G.bpg: the path x\r\n!include evil.mak\r\n#\\P.bpk would hold the control character "
         "\r, which a make file does not allow",
         true},
        {"a\tb\\P.bpk",
         "G.bpg: the path a\tb\\P.bpk would hold the control character \t, which a make file "
         "does not allow",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        try {
            // The path under test is the second target, after a plain one, so the check has to go
            // past the first.
            const Warnings warnings =
                CheckGroupTargets("G.bpg", {{"A.bpl", "A.bpk"}, {"P.bpl", c.project}});
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(warnings, c.said ? Warnings{c.said} : Warnings{});
        } catch (const Exception& e) {
            // Stops the test and shows the message if a path that should pass or just be warned of
            // is refused.
            ASSERT_TRUE(c.refused) << e.what();
            EXPECT_STREQ(e.what(), c.said);
        }
    }
}

// ZDbc is given before ZCore but requires it, spelled ZCORE, so the libraries must change places.
TEST(GroupFile, LibrariesInBuildOrderWithTheirProjectsFromTheGroupsFolder)
{
    const std::vector<GroupMember> members = {
        {"ZDbc", {"ZDbc.bpl", "..\\run\\ZDbc.bpk"}, {"rtl", "ZCORE"}},
        {"ZCore", {"ZCore.bpl", "..\\run\\ZCore.bpk"}, {"rtl"}},
        {"ZTools", {"ZTools.bpl", "tools\\ZTools.bpk"}, {"ZDbc"}},
    };
    const GroupFile group = MakeGroupFile("lib/Z.bpg", members, kSingleByte);
    EXPECT_TRUE(group.warnings.empty());
    const std::string& text = group.text;
    EXPECT_NE(text.find("PROJECTS = ZCore.bpl ZDbc.bpl ZTools.bpl\r\n"), std::string::npos) << text;
    // The leading CR LF ties the match to the start of a line, so the rule is found and not the
    // name in the PROJECTS line.
    const std::size_t core = text.find("\r\nZCore.bpl: ..\\run\\ZCore.bpk\r\n");
    const std::size_t dbc = text.find("\r\nZDbc.bpl: ..\\run\\ZDbc.bpk\r\n");
    const std::size_t tools = text.find("\r\nZTools.bpl: tools\\ZTools.bpk\r\n");
    EXPECT_LT(core, dbc);
    EXPECT_LT(dbc, tools);
    // npos is the largest value, so this check together with the two comparisons above proves that
    // all three rules were found.
    EXPECT_NE(tools, std::string::npos) << text;
}

// Three circles of different sizes: A, B and C, then D and E, then F, which requires itself under
// the name f. None of them stops the file from being written, and the order stays as given.
TEST(GroupFile, EachCircleIsOneWarningNamingItsPackages)
{
    std::vector<GroupMember> members;
    for (const auto& [name, required] : std::vector<std::pair<std::string, std::string>>{
             {"A", "C"}, {"B", "A"}, {"C", "B"}, {"D", "E"}, {"E", "D"}, {"F", "f"}})
        members.push_back({name, {name + ".bpl", name + ".bpk"}, {required}});
    const GroupFile group = MakeGroupFile("G.bpg", members, kSingleByte);
    EXPECT_EQ(
        group.warnings,
        (Warnings{
            "G.bpg: A, B and C require each other in a circle; they are built in the order "
            "given",
            "G.bpg: D and E require each other in a circle; they are built in the order given",
            "G.bpg: F requires itself"}));
    EXPECT_NE(group.text.find("PROJECTS = A.bpl B.bpl C.bpl D.bpl E.bpl F.bpl\r\n"),
              std::string::npos);
}

} // namespace
