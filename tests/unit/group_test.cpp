#include "app/group.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The full path of a path as typed, from the working folder /w.
std::string FromW(const std::string& path)
{
    return !path.empty() && path[0] == '/' ? path : "/w/" + path;
}

TEST(GroupNames, EachSourceOnceAndEachLibraryOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool caseBlind;
        const char* group;
        std::vector<const char*> sources; // or the error's message
        const char* error;
    } const cases[] = {
        {"the group takes .bpg as a package takes .dpk",
         {"lib/Zeos.txt", "run/ZCore", "run/ZDbc.dpk"},
         false,
         "lib/Zeos.bpg",
         {"run/ZCore.dpk", "run/ZDbc.dpk"},
         nullptr},
        {"a source given twice, in any spelling, is converted once, where first given",
         {"G", "run/ZDbc", "run/ZCore", "./run/ZDbc.dpk", "/w/run/../run/ZDbc.txt"},
         false,
         "G.bpg",
         {"run/ZDbc.dpk", "run/ZCore.dpk"},
         nullptr},
        {"the same name in two folders",
         {"G", "a/ZCore", "b/zcore"},
         false,
         "G.bpg",
         {},
         "a/ZCore.dpk and b/zcore.dpk would both make the library ZCore.bpl"},
        {"letter case apart where names are case-sensitive",
         {"G", "ZCore", "zcore"},
         false,
         "G.bpg",
         {},
         "ZCore.dpk and zcore.dpk would both make the library ZCore.bpl"},
        {"one file where names are case-blind",
         {"G", "ZCore", "zcore"},
         true,
         "G.bpg",
         {"ZCore.dpk"},
         nullptr},
        {"dotted names",
         {"my.lib", "my.pkg", "my.pkg.dpk", "a/my.PKG.x"},
         false,
         "my.bpg",
         {},
         "my.pkg.dpk and a/my.PKG.dpk would both make the library my.pkg.bpl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const GroupNames names = MakeGroupNames(c.arguments, "/opt/q/", FromW, kSingleByte,
                                                    c.caseBlind ? AsciiUpper : nullptr);
            EXPECT_FALSE(c.error);
            EXPECT_EQ(names.groupPath, c.group);
            std::vector<std::string> sources;
            for (const RunNames& package : names.packages)
                sources.push_back(package.sourcePath);
            EXPECT_EQ(sources, std::vector<std::string>(c.sources.begin(), c.sources.end()));
        } catch (const Exception& e) {
            ASSERT_TRUE(c.error) << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(GroupFile, LibrariesInBuildOrderWithTheirProjectsFromTheGroupsFolder)
{
    const std::vector<GroupMember> members = {
        {"ZDbc", "run/ZDbc.bpk", {"rtl", "ZCORE"}, "ZDbc.bpl"},
        {"ZCore", "/w/run/ZCore.bpk", {"rtl"}, "ZCore.bpl"},
        {"ZTools", "lib/tools/ZTools.bpk", {"ZDbc"}, "ZTools.bpl"},
    };
    const GroupFile group = MakeGroupFile("lib/Z.bpg", members, FromW, kSingleByte, nullptr);
    EXPECT_TRUE(group.warnings.empty());
    const std::string& text = group.text;
    EXPECT_NE(text.find("PROJECTS = ZCore.bpl ZDbc.bpl ZTools.bpl\r\n"), std::string::npos) << text;
    const std::size_t core = text.find("\r\nZCore.bpl: ..\\run\\ZCore.bpk\r\n");
    const std::size_t dbc = text.find("\r\nZDbc.bpl: ..\\run\\ZDbc.bpk\r\n");
    const std::size_t tools = text.find("\r\nZTools.bpl: tools\\ZTools.bpk\r\n");
    EXPECT_LT(core, dbc);
    EXPECT_LT(dbc, tools);
    EXPECT_NE(tools, std::string::npos) << text;
}

TEST(GroupFile, EachCircleIsOneWarningNamingItsPackages)
{
    const std::vector<GroupMember> members = {
        {"A", "A.bpk", {"C"}, "A.bpl"}, {"B", "B.bpk", {"A"}, "B.bpl"},
        {"C", "C.bpk", {"B"}, "C.bpl"}, {"D", "D.bpk", {"E"}, "D.bpl"},
        {"E", "E.bpk", {"D"}, "E.bpl"}, {"F", "F.bpk", {"f"}, "F.bpl"},
    };
    const GroupFile group = MakeGroupFile("G.bpg", members, FromW, kSingleByte, nullptr);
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

TEST(GroupFile, TheMessageOfAGroupNotWritten)
{
    EXPECT_EQ(GroupNotWritten("lib/Z.bpg", 1, 5),
              "Group lib/Z.bpg not written: 1 of 5 packages failed");
}

} // namespace
