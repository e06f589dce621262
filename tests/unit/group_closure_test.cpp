/*
 * Checks how the folders and import libraries of a group's packages are handed on to the projects
 * that require them, directly or through other packages. Each case describes a group as a list of
 * members, which Shares turns into projects and runs through ShareOverGroup. The shares come back
 * in the order of the members and are compared one by one.
 */
#include "output/group_closure.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A package of a group: its name, what it requires and its units' folders, with its
/// source and its project in /w/d6 unless told otherwise.
struct Member {
    std::string name;
    // The trailing underscore keeps the name apart from requires, a keyword since C++20.
    V requires_;
    // As typed, relative to sourceFolder; an empty one stands for that folder itself.
    V folders = {};
    std::string sourceFolder = "/w/d6/";
    // The folders a project receives are named from here, so one brought from d6 into a project in
    // c6 is rewritten.
    std::string projectFolder = "/w/d6/";
};

std::vector<GroupShare> Shares(const std::vector<Member>& members)
{
    std::vector<GroupProject> projects;
    for (const Member& m : members)
        projects.push_back({{m.name, m.requires_}, m.folders, m.sourceFolder, m.projectFolder});
    return ShareOverGroup(projects, nullptr, kSingleByte);
}

// In the chain, C requires B and B requires A, so C receives A's folder before B's, and never its
// own. Folders come once each, but imports are strung together package by package with repeats
// kept: D in the diamond gets rtl.bpi three times, from A, B and C.
TEST(GroupShare, EachProjectTakesWhatThePackagesItRequiresBring)
{
    struct Case {
        const char* name;
        std::vector<Member> group;
        std::vector<V> folders; // of each member, in the order given
        std::vector<V> imports;
    } const cases[] = {
        {"a chain, in build order, not in the order given",
         {{"C", {"B"}, {"c"}}, {"B", {"A"}, {"b"}}, {"A", {"vcl"}, {"a", ""}}},
         {{"a", "b"}, {"a"}, {}},
         {{"rtl.bpi", "vcl.bpi", "rtl.bpi", "A.bpi"}, {"rtl.bpi", "vcl.bpi"}, {}}},
        {"a diamond brings its base once",
         {{"A", {}, {"a"}}, {"B", {"A"}, {"b"}}, {"C", {"A"}, {"c"}}, {"D", {"C", "B"}, {"d"}}},
         {{}, {"a"}, {"a"}, {"a", "b", "c"}},
         {{}, {"rtl.bpi"}, {"rtl.bpi"}, {"rtl.bpi", "rtl.bpi", "A.bpi", "rtl.bpi", "A.bpi"}}},
        {"a circle brings each the other, never itself",
         {{"A", {"B"}, {"a"}}, {"B", {"A", "B"}, {"b"}}},
         {{"b"}, {"a"}},
         {{"rtl.bpi", "A.bpi", "B.bpi"}, {"rtl.bpi", "B.bpi"}}},
        {"names matched case-blind, and by their C++ Builder 6 names",
         {{"ZCore", {"VCL50"}, {"core"}}, {"ZDbc", {"zcore"}, {"dbc"}}},
         {{}, {"core"}},
         {{}, {"rtl.bpi", "vcl.bpi"}}},
        {"a design-time package of C++ Builder 6 adds designide, the project's own or theirs",
         {{"Run", {"dclstd50"}}, {"Reg", {"dcldb", "Run"}}, {"Top", {"Reg"}}},
         {{}, {}, {}},
         {{"designide.bpi"},
          {"designide.bpi", "rtl.bpi", "dclstd.bpi", "designide.bpi"},
          {"rtl.bpi", "dclstd.bpi", "designide.bpi", "rtl.bpi", "dcldb.bpi", "Run.bpi",
           "designide.bpi"}}},
        {"but no package of the group, whatever its name",
         {{"dclLib", {}}, {"Reg", {"dclLib", "designide"}}},
         {{}, {}},
         {{}, {"rtl.bpi"}}},
        {"folders named from the project's folder; the same folder as typed",
         {{"Core", {}, {"..\\..\\src/core", ""}, "/w/pkg/d6/", "/w/pkg/d6/"},
          {"Same", {"Core"}, {}, "/w/pkg/d6/", "/w/pkg/d6/"},
          {"Into", {"Core"}, {}, "/w/pkg/d6/", "/w/pkg/c6/"},
          {"Deeper", {"Core"}, {}, "/w/pkg/d6/", "/w/pkg/c6/cb/"}},
         {{},
          {"..\\..\\src/core"},
          {"..\\..\\src\\core", "..\\d6"},
          {"..\\..\\..\\src\\core", "..\\..\\d6"}},
         {{}, {"rtl.bpi"}, {"rtl.bpi"}, {"rtl.bpi"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GroupShare> shares = Shares(c.group);
        // Must stop the test on failure, since the loop indexes the group and both expected lists
        // by the same i.
        ASSERT_EQ(shares.size(), c.group.size());
        for (std::size_t i = 0; i < shares.size(); ++i) {
            SCOPED_TRACE(c.group[i].name);
            EXPECT_EQ(shares[i].folders, c.folders[i]);
            EXPECT_EQ(shares[i].imports, c.imports[i]);
        }
    }
}

} // namespace
