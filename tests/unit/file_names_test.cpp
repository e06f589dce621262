#include "text/file_names.h"

#include <gtest/gtest.h>

TEST(FileNames, EveryDelimiterEndsTheNameAndHidesEarlierDots)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* name;
        const char* dir;
    } const cases[] = {
        {"pkg", "", "pkg", ""},
        {"pkg.txt", ".txt", "pkg.txt", ""},
        {"a.b.c", ".c", "a.b.c", ""},
        {"x.", ".", "x.", ""},
        {".dpk", ".dpk", ".dpk", ""},
        {"dir.v2\\pkg", "", "pkg", "dir.v2\\"},
        {"dir.v2/pkg", "", "pkg", "dir.v2/"},
        {"c:pkg.dpk", ".dpk", "pkg.dpk", "c:"},
        {"c:\\x.y\\Unit1.pas", ".pas", "Unit1.pas", "c:\\x.y\\"},
        {"/opt/q/quillan", "", "quillan", "/opt/q/"},
        {"a/b\\", "", "", "a/b\\"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.dir);
    }
}

TEST(FileNames, ChangeFileExtReplacesOnlyTheLastExtension)
{
    EXPECT_EQ(ChangeFileExt("pkg", ".dpk"), "pkg.dpk");
    EXPECT_EQ(ChangeFileExt("pkg.txt", ".dpk"), "pkg.dpk");
    EXPECT_EQ(ChangeFileExt("my.pkg.dpk", ".bpk"), "my.pkg.bpk");
    EXPECT_EQ(ChangeFileExt("dir.v2\\pkg", ".dpk"), "dir.v2\\pkg.dpk");
    EXPECT_EQ(ChangeFileExt("dir.v2/pkg", ""), "dir.v2/pkg");
    EXPECT_EQ(ChangeFileExt("Unit1.pas'", ".pas"), "Unit1.pas");
    EXPECT_EQ(ChangeFileExt("", ".dpk"), ".dpk");
}
