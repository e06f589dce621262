#include "app/group.h"
#include "output/group_closure.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The full path of a path as typed, from the working folder /w.
std::string FromW(const std::string& path)
{
    // Leaves "." and ".." in place: "./run/ZDbc.dpk" becomes "/w/./run/ZDbc.dpk", so the code
    // under test has to see that it is the same file as "/w/run/ZDbc.dpk".
    return !path.empty() && path[0] == '/' ? path : "/w/" + path;
}

/// The files of the sources below, as the system would know them: "/w/a/P.dpk" through a
/// link as "/x/P.dpk"; "a\\P.dpk", a name of its own on POSIX; "l/../P.dpk" another file
/// than "P.dpk". Any other path is no file.
std::optional<platform::FileId> IdOf(const std::string& path)
{
    static const std::map<std::string, platform::FileId> files = {
        {"a/P.dpk", {1, 10}}, {"/x/P.dpk", {1, 10}},   {"a\\P.dpk", {1, 11}},
        {"P.dpk", {1, 12}},   {"l/../P.dpk", {1, 13}}, {"./P.dpk", {1, 12}},
    };
    const auto found = files.find(path);
    return found == files.end() ? std::nullopt : std::optional<platform::FileId>(found->second);
}

std::optional<platform::FileId> NoFile(const std::string&)
{
    return std::nullopt;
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
        FileIdOfPath files = NoFile; // the files the system knows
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
        // A source that is a file is known by the file, not by its spelling.
        {"one file by two spellings",
         {"G", "a/P", "/x/P"},
         false,
         "G.bpg",
         {"a/P.dpk"},
         nullptr,
         IdOf},
        {"two files that one spelling of the paths would merge",
         {"G", "a/P", "a\\P"},
         false,
         "G.bpg",
         {},
         "a/P.dpk and a\\P.dpk would both make the library P.bpl",
         IdOf},
        {"two files through '..' after a link",
         {"G", "P", "./P", "l/../P"},
         false,
         "G.bpg",
         {},
         "P.dpk and l/../P.dpk would both make the library P.bpl",
         IdOf},
        {"no file: by its path", {"G", "n/Q", "n/./Q"}, false, "G.bpg", {"n/Q.dpk"}, nullptr, IdOf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const GroupNames names = MakeGroupNames(c.arguments, FromW, c.files, kSingleByte,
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
    // A library's name is compared as file names are: in code page 932 the second byte of
    // a double-byte character is no letter, so "\x95" "a" and "\x95" "A" are two libraries.
    const GroupNames names = MakeGroupNames({"G",
                                             "\x95"
                                             "a",
                                             "\x95"
                                             "A"},
                                            FromW, NoFile, kShiftJis, nullptr);
    EXPECT_EQ(names.packages.size(), 2u);
}

/// The real path of a path as typed from /w, where l is a link to /w/real/sub.
std::string RealFromW(const std::string& path)
{
    static const std::map<std::string, std::string> real = {
        {"l/../A.bpk", "/w/real/A.bpk"},
        {"l/B.bpk", "/w/real/sub/B.bpk"},
        {"l/G.bpg", "/w/real/sub/G.bpg"},
    };
    const auto found = real.find(path);
    return found == real.end() ? FromW(path) : found->second;
}

TEST(GroupTargets, EachProjectNamedWhereItReallyIsFromTheGroupsRealFolder)
{
    GroupNames names;
    for (const char* argument : {"l/../A", "l/B", "/w/C", "c/../D"})
        names.packages.push_back(MakeRunNames(argument, NoLeadBytes));
    const auto projects = [&](const char* group) {
        const std::vector<ProjectPaths> packages(names.packages.begin(), names.packages.end());
        std::vector<std::string> named;
        for (const GroupTarget& target :
             MakeGroupTargets(group, packages, RealFromW, kSingleByte, nullptr))
            named.push_back(target.library + " " + target.project);
        return named;
    };
    EXPECT_EQ(projects("G.bpg"),
              (std::vector<std::string>{"A.bpl real\\A.bpk", "B.bpl real\\sub\\B.bpk",
                                        "C.bpl C.bpk", "D.bpl D.bpk"}));
    EXPECT_EQ(projects("l/G.bpg"),
              (std::vector<std::string>{"A.bpl ..\\A.bpk", "B.bpl B.bpk", "C.bpl ..\\..\\C.bpk",
                                        "D.bpl ..\\..\\D.bpk"}));
}

TEST(GroupPlaces, EachProjectIsPlacedWithWhatItsGroupBrings)
{
    // Sources read into c6 from d6; one could not be read, one holds a character that
    // could not be read in a folder and a required name.
    const GroupNames names = MakeGroupNames({"c6/G", "d6/Top", "d6/Core", "d6/Gone", "d6/Odd"},
                                            FromW, NoFile, kSingleByte, nullptr, "c6/");
    FileText top, core, odd;
    top.text = "package Top;\r\nrequires\r\n  Core, Gone, Odd;\r\nend.\r\n";
    core.text = "package Core;\r\ncontains\r\n  A in '..\\src\\A.pas', B;\r\nend.\r\n";
    odd.text = std::string("package Odd;\r\nrequires\r\n  x\0y;\r\ncontains\r\n  C in 'o\0\\C.pas';"
                           "\r\nend.\r\n",
                           60);
    const ParsedSource parsedTop = ParseSource(top, "Top", kSingleByte);
    const ParsedSource parsedCore = ParseSource(core, "Core", kSingleByte);
    const ParsedSource parsedOdd = ParseSource(odd, "Odd", kSingleByte);
    const std::vector<ProjectPlace> places =
        PlaceGroup({names.packages.begin(), names.packages.end()},
                   {&parsedTop, &parsedCore, nullptr, &parsedOdd}, FromW, nullptr, kSingleByte);
    ASSERT_EQ(places.size(), 4u);
    for (const ProjectPlace& place : places) {
        EXPECT_EQ(place.rebase.from, "/w/d6/");
        EXPECT_EQ(place.rebase.to, "/w/c6/");
    }
    EXPECT_EQ(places[0].groupFolders, (V{"..\\src", "..\\d6"}));
    EXPECT_EQ(places[0].groupImports, (V{"rtl.bpi", "rtl.bpi", "rtl.bpi"}));
    EXPECT_EQ(places[1].groupFolders, V{});
    EXPECT_EQ(places[3].groupFolders, V{});
}

// The failed packages are passed first, then the total.
TEST(GroupFile, TheMessageOfAGroupNotWritten)
{
    EXPECT_EQ(GroupNotWritten("lib/Z.bpg", 1, 5),
              "Group lib/Z.bpg not written: 1 of 5 packages failed");
}

} // namespace
