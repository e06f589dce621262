// The example packages of examples/, converted with the default template and compared
// whole with the project files kept beside them; and comments in a double-byte code page,
// which only the Windows build reads in one.

#include "runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Examples, GaugePackGivesTheExpectedProjectFile)
{
    // A multi-version library package: a licence header, conditional branches in both
    // sections, several items on a line, leading commas, a frame and a file reference.
    const std::string folder = g_options.examples + "/GaugePack";
    Sandbox box;
    box.Write("GaugePack/GaugePack.dpk", ReadFileBytes(folder + "/GaugePack.dpk"));
    ASSERT_EQ(box.Run({"GaugePack/GaugePack"}).status, 0);
    EXPECT_EQ(box.Read("GaugePack/GaugePack.bpk"),
              ReadFileBytes(folder + "/expected/GaugePack.bpk"));
}

TEST(WindowsLocale, DoubleByteCharactersInACommentHideNoBrace)
{
    // 0x83 0x7D is one character in code page 932: its '}' closes no comment there.
    struct Case {
        const char* locale;
        std::string objects;
    } const cases[] = {
        {"ja_JP.UTF-8", "P.obj A.obj B.obj"},
        {"en_US.UTF-8", "P.obj A.obj } B.obj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Sandbox box;
        box.SetTemplate("%s|%s|%s|%s|%s\n");
        box.Write("P.dpk", "package P;\r\ncontains\r\n  A, { \x83\x7D }\r\n  B;\r\nend.\r\n");
        ASSERT_EQ(box.Run({"P"}, {{"LC_ALL", c.locale}}).status, 0);
        EXPECT_EQ(box.Read("P.bpk"), "P.bpl|" + c.objects + "|P.res|rtl.bpi|P.cpp\r\n");
    }
}

TEST(WindowsLocale, APrecisionKeepsADoubleByteCharacterWhole)
{
    // 0x95 0x5C is one character in code page 932, U+8868, and two in a western code
    // page, U+2022 and '\\'; the project file has them in UTF-8.
    struct Case {
        const char* locale;
        std::string shown;
    } const cases[] = {
        {"ja_JP.UTF-8", "[a\xE8\xA1\xA8]"},
        {"en_US.UTF-8", "[a\xE2\x80\xA2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Sandbox box;
        box.SetTemplate("[%9$.2s]\n");
        box.Write("P.dpk", "package P;\r\n{$DESCRIPTION 'a\x95\\b'}\r\n");
        ASSERT_EQ(box.Run({"P"}, {{"LC_ALL", c.locale}}).status, 0);
        EXPECT_EQ(box.Read("P.bpk"), c.shown + "\r\n");
    }
}

} // namespace
