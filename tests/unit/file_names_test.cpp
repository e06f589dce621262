/*
 * Checks the functions that split, rename, compare and relocate file paths held as byte strings.
 * Each test walks a table of paths with the expected results, and passes a lead-byte test that
 * tells whether a byte opens a double-byte character, so the same bytes can be read under two code
 * pages. Where letter case matters, the tests also pass an upper-case mapping, or null for names
 * that are case-sensitive. The first tests take a path apart by its delimiters and dots; the later
 * ones resolve full paths against a folder. No state is shared between tests.
 */
#include "text/file_names.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// A dot counts only after the last '\', '/' or ':'. In "dir.v2\pkg" the dot belongs to the folder,
// so the extension is empty and the stem is the whole path. A name that begins with its only dot,
// such as ".dpk", is all extension and has an empty stem.
TEST(FileNames, EveryDelimiterEndsTheNameAndHidesEarlierDots)
{
    struct Case {
        const char* path;
        // The extension with its dot: "x." has ".", while "pkg" has an empty one.
        const char* ext;
        // Keeps the folder, unlike nameOnly, so stem and ext joined give the path again.
        const char* stem; // WithoutExtension
        const char* name;
        const char* nameOnly; // no folder, no extension
    } const cases[] = {
        {"pkg", "", "pkg", "pkg", "pkg"},
        {"pkg.txt", ".txt", "pkg", "pkg.txt", "pkg"},
        {"a.b.c", ".c", "a.b", "a.b.c", "a.b"},
        {"x.", ".", "x", "x.", "x"},
        {".dpk", ".dpk", "", ".dpk", ""},
        {"dir.v2\\pkg", "", "dir.v2\\pkg", "pkg", "pkg"},
        {"dir.v2/pkg", "", "dir.v2/pkg", "pkg", "pkg"},
        {"dir.v2:pkg", "", "dir.v2:pkg", "pkg", "pkg"},
        {"c:pkg.dpk", ".dpk", "c:pkg", "pkg.dpk", "pkg"},
        {"c:\\x.y\\Unit1.pas", ".pas", "c:\\x.y\\Unit1", "Unit1.pas", "Unit1"},
        {"/opt/q/quillan", "", "/opt/q/quillan", "quillan", "quillan"},
        {"a/b\\", "", "a/b\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileExt(c.path, NoLeadBytes), c.ext);
        EXPECT_EQ(WithoutExtension(c.path, NoLeadBytes), c.stem);
        EXPECT_EQ(ExtractFileName(c.path, NoLeadBytes), c.name);
        // The folder is what comes before the name, its last delimiter included.
        EXPECT_EQ(std::string(ExtractFilePath(c.path, NoLeadBytes)) + c.name, c.path);
        EXPECT_EQ(NameOnly(c.path, NoLeadBytes), c.nameOnly);
    }
}

// The new extension brings its own dot, and an empty one just removes the old. All from the last
// dot on is replaced, so "Unit1.pas'" loses the stray quote too. With no dot after the last
// delimiter, the new extension is appended.
TEST(FileNames, ChangeFileExtReplacesOnlyTheLastExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* changed;
    } const cases[] = {
        {"pkg", ".dpk", "pkg.dpk"},
        {"pkg.txt", ".dpk", "pkg.dpk"},
        {"my.pkg.dpk", ".bpk", "my.pkg.bpk"},
        {"my.pkg.dpk", "", "my.pkg"},
        {"dir.v2\\pkg", ".dpk", "dir.v2\\pkg.dpk"},
        {"dir.v2/pkg", "", "dir.v2/pkg"},
        {"Unit1.pas'", ".pas", "Unit1.pas"},
        {"", ".dpk", ".dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ChangeFileExt(c.path, c.ext, NoLeadBytes), c.changed);
    }
}

// Paths are judged pair by pair from the left, since a byte's meaning depends on those before it.
// The last rows hold the edges of the lead-byte ranges: 0xE0 and 0xFC take the next byte into
// their character, while 0x80, 0xA0 and 0xFD do not, so the '\' after each of those is a
// delimiter.
TEST(FileNames, SecondByteOfADoubleByteCharacterIsNoDelimiterOrDot)
{
    // In code page 932, 0x95 0x5C is one character ending in '\', 0x81 0x2E one ending
    // in '.', and 0x81 0x3A one ending in ':'. A single-byte code page reads the same
    // bytes as a lead byte and a delimiter or dot.
    struct Case {
        // A std::string, as are the results, built from literals that hold bytes outside ASCII.
        std::string path;
        // Picks the code page: true reads the path as 932, false as a single-byte one. Most paths
        // stand twice, once for each.
        bool doubleByte;
        std::string ext, stem, name, nameOnly;
    } const cases[] = {
        {"x.\x95\\", true, ".\x95\\", "x", "x.\x95\\", "x"},
        {"x.\x95\\", false, "", "x.\x95\\", "", ""},
        {"d\x95\\pkg.dpk", true, ".dpk", "d\x95\\pkg", "d\x95\\pkg.dpk", "d\x95\\pkg"},
        {"d\x95\\pkg.dpk", false, ".dpk", "d\x95\\pkg", "pkg.dpk", "pkg"},
        {"a\\b.c\x81.d", true, ".c\x81.d", "a\\b", "b.c\x81.d", "b"},
        {"a\\b.c\x81.d", false, ".d", "a\\b.c\x81", "b.c\x81.d", "b.c\x81"},
        {"x.y\x81:z", true, ".y\x81:z", "x", "x.y\x81:z", "x"},
        {"x.y\x81:z", false, "", "x.y\x81:z", "z", "z"},
        // A lead byte pairs with whatever follows it, also another lead byte, and the
        // byte after the pair is read again.
        {"\x95\x95\\a", true, "", "\x95\x95\\a", "a", "a"},
        {"a.\x95", true, ".\x95", "a", "a.\x95", "a"}, // a lead byte at the very end
        {"\xE0\\\xFC/.x", true, ".x", "\xE0\\\xFC/", "\xE0\\\xFC/.x", "\xE0\\\xFC/"},
        {"\x80\\\xA0\\\xFD\\x", true, "", "\x80\\\xA0\\\xFD\\x", "x", "x"},
    };
    for (const Case& c : cases) {
        // PrintToString escapes bytes that are not printable, and the suffix tells apart two cases
        // with the same path.
        SCOPED_TRACE(testing::PrintToString(c.path) + (c.doubleByte ? " 932" : " single"));
        const LeadByteTest isLeadByte = c.doubleByte ? ShiftJisLeadByte : NoLeadBytes;
        EXPECT_EQ(ExtractFileExt(c.path, isLeadByte), c.ext);
        EXPECT_EQ(WithoutExtension(c.path, isLeadByte), c.stem);
        EXPECT_EQ(ExtractFileName(c.path, isLeadByte), c.name);
        EXPECT_EQ(NameOnly(c.path, isLeadByte), c.nameOnly);
    }
    // In code page 932 the last character is part of the extension ".\x95\\", which is replaced as
    // a whole. In a single-byte one the path ends in a delimiter, so there is no extension and the
    // new one is appended to the folder.
    EXPECT_EQ(ChangeFileExt("x.\x95\\", ".dpk", ShiftJisLeadByte), "x.dpk");
    EXPECT_EQ(ChangeFileExt("x.\x95\\", ".dpk", NoLeadBytes), "x.\x95\\.dpk");
}

// The temporary name stands in the target's own folder and is no longer than the target's name,
// counted in characters, nor longer than 12. "X.bpk" gives '~' and four more characters, and a
// name of 255 bytes gives 12 in all.
TEST(FileNames, TemporaryNameFitsWhereverItsTargetFits)
{
    struct Case {
        std::string target;
        LeadByteTest isLeadByte;
        // The target's folder with its last delimiter, which must come back byte for byte.
        std::string folder;
        std::size_t length; // of the name, in bytes
    } const cases[] = {
        {"X.bpk", NoLeadBytes, "", 5},
        {"dir.v2\\sub/X.cpp", NoLeadBytes, "dir.v2\\sub/", 5},
        {"c:.bpk", NoLeadBytes, "c:", 4},
        {"a/LongPackageName.bpk", NoLeadBytes, "a/", 12},
        {std::string(251, 'n') + ".bpk", NoLeadBytes, "", 12},
        // Counted in characters: two double-byte ones and ".bpk" make six. In a
        // single-byte code page the same bytes end in a delimiter.
        {"d\\\x95\\\x95\\.bpk", ShiftJisLeadByte, "d\\", 6},
        {"d\\\x95\\\x95\\.bpk", NoLeadBytes, "d\\\x95\\\x95\\", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.target));
        std::set<std::string> names;
        // The shortest names here have three characters after the '~', which leaves 36 * 36 * 36 =
        // 46656 choices, enough for fifty seeds to differ.
        for (unsigned long long seed = 0; seed < 50; ++seed) {
            const std::string path = TemporaryFileName(c.target, seed, c.isLeadByte);
            // Must stop the test on failure: substr below throws when the path is shorter than the
            // folder.
            ASSERT_EQ(path.compare(0, c.folder.size(), c.folder), 0) << path;
            const std::string name = path.substr(c.folder.size());
            ASSERT_EQ(name.size(), c.length) << path;
            EXPECT_EQ(name[0], '~');
            // The search starts at 1 to skip the '~'. Digits and small letters alone keep the
            // names distinct where letter case is ignored.
            EXPECT_EQ(name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz", 1),
                      std::string::npos)
                << name;
            names.insert(name);
        }
        EXPECT_EQ(names.size(), 50u) << "seeds that give the same name";
    }
}

// Folders that both paths share at the start are dropped, each folder left on the file's side
// becomes "..", and the rest of the target follows, joined by '\'. From "/w/a/b/G.bpg" to
// "/w/Z.bpk" only w is shared, so a and b give "..\..\Z.bpk".
TEST(FileNames, RelativePathNamesTheTargetFromTheFilesFolder)
{
    struct Case {
        // Only the folder of this path counts; its own name is not a step to climb.
        const char* file;
        const char* target;
        bool caseBlind;
        const char* relative;
    } const cases[] = {
        {"/w/lib/G.bpg", "/w/lib/Z.bpk", false, "Z.bpk"},
        {"/w/lib/G.bpg", "/w/run/Z.bpk", false, "..\\run\\Z.bpk"},
        {"/w/G.bpg", "/w/run/d6/Z.bpk", false, "run\\d6\\Z.bpk"},
        {"/w/a/b/G.bpg", "/w/Z.bpk", false, "..\\..\\Z.bpk"},
        {"/G.bpg", "/Z.bpk", false, "Z.bpk"},
        // '.' and '..' by their names; '..' never climbs above the root.
        {"/w/./lib/../G.bpg", "/w/x/../run//Z.bpk", false, "run\\Z.bpk"},
        {"/../G.bpg", "/w/Z.bpk", false, "w\\Z.bpk"},
        // Letter case counts only where the file system's names do.
        {"/w/Lib/G.bpg", "/w/lib/Z.bpk", false, "..\\lib\\Z.bpk"},
        {"C:\\W\\Lib\\G.bpg", "c:\\w\\lib\\Z.bpk", true, "Z.bpk"},
        {"C:\\w\\G.bpg", "C:/w/run/Z.bpk", true, "run\\Z.bpk"},
        {"C:\\G.bpg", "C:\\Z.bpk", true, "Z.bpk"},
        // Another drive or another share: the full path.
        {"C:\\w\\G.bpg", "D:\\w\\Z.bpk", true, "D:\\w\\Z.bpk"},
        {"C:\\w\\G.bpg", "\\\\srv\\share\\Z.bpk", true, "\\\\srv\\share\\Z.bpk"},
        {"\\\\srv\\a\\G.bpg", "\\\\srv\\b\\Z.bpk", true, "\\\\srv\\b\\Z.bpk"},
        {"\\\\srv\\a\\G.bpg", "\\\\SRV\\A\\x\\Z.bpk", true, "x\\Z.bpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        // A null mapping compares folder names byte for byte, so Lib and lib are two folders.
        EXPECT_EQ(RelativePath(c.file, c.target, c.caseBlind ? AsciiUpper : nullptr, NoLeadBytes),
                  c.relative);
    }
    // The second byte of 0x95 0x5C is no delimiter in code page 932: there the group's
    // name is "\x95\\G.bpg", in the root.
    EXPECT_EQ(RelativePath("C:\\\x95\\G.bpg", "C:\\Z.bpk", AsciiUpper, ShiftJisLeadByte), "Z.bpk");
    // Read as single bytes, the same path has a folder "\x95" below the root, hence one "..".
    EXPECT_EQ(RelativePath("C:\\\x95\\G.bpg", "C:\\Z.bpk", AsciiUpper, NoLeadBytes), "..\\Z.bpk");
}

// Equal keys mean the same path: "/w/./a/../X.dpk" and "/w//X.dpk" both give "\w\X.dpk".
// Delimiters become '\', and with a mapping the letters, the drive's included, become capitals.
TEST(FileNames, PathKeyIsOneSpellingOfAFullPath)
{
    struct Case {
        const char* path;
        bool caseBlind;
        const char* key;
    } const cases[] = {
        {"/w/./a/../X.dpk", false, "\\w\\X.dpk"},
        {"/w//X.dpk", false, "\\w\\X.dpk"},
        {"/w/x.DPK", false, "\\w\\x.DPK"},
        {"c:/W\\x.dpk", true, "C:\\W\\X.DPK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathKey(c.path, c.caseBlind ? AsciiUpper : nullptr, NoLeadBytes), c.key);
    }
}

// Folding turns '/' into '\' and letters into capitals, but must step over both bytes of a pair.
TEST(FileNames, FoldingKeepsDoubleByteCharacters)
{
    // In code page 932, 82 61 and 82 41 are two characters: the trail byte is no letter.
    EXPECT_EQ(FoldedFileName("src/\x82\x61"
                             "b.dcr",
                             AsciiUpper, ShiftJisLeadByte),
              "SRC\\\x82\x61"
              "B.DCR");
    // Were the trail byte folded, 0x61 would become 0x41 and two different files would share a
    // key.
    EXPECT_NE(PathKey("C:\\\x82\x61.dpk", AsciiUpper, ShiftJisLeadByte),
              PathKey("C:\\\x82\x41.dpk", AsciiUpper, ShiftJisLeadByte));
}

// A path relative to one folder is resolved there and named again from another: "A.pas" in /w/d6
// is /w/d6/A.pas, which from /w/c6 is "..\d6\A.pas". It stays as typed when both folders are the
// same, when there is no new folder, or when it begins with a drive, a delimiter or a macro.
TEST(FileNames, ARebasedPathIsNamedFromTheNewFolder)
{
    struct Case {
        const char* name;
        // An empty path stands for the old folder itself.
        const char* path;
        // The old and the new folder may each end in a delimiter or not.
        const char* from;
        const char* to;
        bool caseBlind;
        const char* rebased;
    } const cases[] = {
        {"a sibling folder", "..\\..\\src\\A.pas", "/w/packages/d6", "/w/packages/c6", false,
         "..\\..\\src\\A.pas"},
        {"beside the source", "A.pas", "/w/d6", "/w/c6", false, "..\\d6\\A.pas"},
        {"the source's own folder", "", "/w/d6/", "/w/c6/", false, "..\\d6"},
        {"a deeper folder", "src/A.pas", "/w/lib", "/w/lib/build/cb6", false, "..\\..\\src\\A.pas"},
        {"a shallower folder", "..\\src\\A.pas", "/w/lib/pkg/d6", "/w/lib", false,
         "pkg\\src\\A.pas"},
        {"mixed delimiters, '.' and '..' resolved", "./sub/../src\\x/A.pas", "/w/d6", "/w/c6",
         false, "..\\d6\\src\\x\\A.pas"},
        {"into the folder the path names", "..\\c6\\A.pas", "/w/d6", "/w/c6", false, "A.pas"},
        {"the same folder, spelled otherwise: as typed", "src/./A.pas", "/w/d6", "/w/x/../d6/",
         false, "src/./A.pas"},
        {"letter case apart where names are case-blind", "A.pas", "C:\\W\\D6", "c:\\w\\d6", true,
         "A.pas"},
        {"letter case counts where names are case-sensitive", "A.pas", "/w/D6", "/w/d6", false,
         "..\\D6\\A.pas"},
        {"no folder to go to", "src/A.pas", "/w/d6", "", false, "src/A.pas"},
        {"a drive", "C:\\src\\A.pas", "C:\\w\\d6", "C:\\w\\c6", true, "C:\\src\\A.pas"},
        {"a drive alone", "C:A.pas", "C:\\w\\d6", "C:\\w\\c6", true, "C:A.pas"},
        {"a leading backslash", "\\src\\A.pas", "C:\\w\\d6", "C:\\w\\c6", true, "\\src\\A.pas"},
        {"a leading slash", "/src/A.pas", "/w/d6", "/w/c6", false, "/src/A.pas"},
        {"a macro", "$(BCB)\\source\\A.pas", "/w/d6", "/w/c6", false, "$(BCB)\\source\\A.pas"},
        {"another drive", "..\\src\\A.pas", "D:\\lib\\d6", "C:\\out", true, "D:\\lib\\src\\A.pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PathRebase rebase = {c.from, c.to, c.caseBlind ? AsciiUpper : nullptr};
        EXPECT_EQ(RebasedPath(c.path, rebase, NoLeadBytes), c.rebased);
    }
    // The second byte of 0x95 0x5C is no delimiter in code page 932, so no ".." follows it.
    const PathRebase rebase = {"C:\\w\\d6", "C:\\w\\c6", AsciiUpper};
    // The name here is the double-byte character followed by two dots, an ordinary folder that
    // must stay.
    EXPECT_EQ(RebasedPath("\x95\\..\\A.pas", rebase, ShiftJisLeadByte), "..\\d6\\\x95\\..\\A.pas");
    // Read as single bytes, "\x95" is a folder that the ".." after it cancels.
    EXPECT_EQ(RebasedPath("\x95\\..\\A.pas", rebase, NoLeadBytes), "..\\d6\\A.pas");
}
