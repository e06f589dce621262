#include "text/ansi_string.h"

#include <gtest/gtest.h>

TEST(AnsiString, TrimRemovesEveryControlCodeAndBlank)
{
    EXPECT_EQ(Trim("  a b\t"), "a b");
    EXPECT_EQ(Trim(std::string("\0\x01x\x1f ", 5)), "x");
    EXPECT_EQ(Trim("\x7f"
                   "a\xa0"),
              "\x7f"
              "a\xa0"); // 127 and 160 are not trimmed
    EXPECT_EQ(Trim(" \r\n\t"), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(AnsiString, UpperCaseMapsAsciiLettersOnly)
{
    EXPECT_EQ(UpperCase("requires $r x1"), "REQUIRES $R X1");
}

TEST(AnsiString, OneBasedHelpersAtTheirBoundaries)
{
    EXPECT_EQ(Pos("b", "abcb"), 2u);
    EXPECT_EQ(Pos("B", "abc"), 0u);
    EXPECT_EQ(Pos("", "abc"), 0u);
    EXPECT_EQ(Pos("a", ""), 0u);

    struct SubCase {
        long long start, count;
        const char* expected;
    } const subs[] = {{1, 2, "ab"}, {0, 2, "ab"}, {-5, 1, "a"}, {3, 9, "c"},
                      {4, 1, ""},   {2, 0, ""},   {2, -1, ""}};
    for (const SubCase& c : subs) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
        EXPECT_EQ(SubString("abc", c.start, c.count), c.expected);
    }

    struct DeleteCase {
        long long position, count;
        const char* expected;
    } const deletes[] = {{1, 1, "bc"},  {3, 1, "ab"},  {2, 99, "a"},  {0, 1, "abc"},
                         {4, 1, "abc"}, {1, 0, "abc"}, {1, -2, "abc"}};
    for (const DeleteCase& c : deletes) {
        SCOPED_TRACE(testing::Message() << c.position << "," << c.count);
        AnsiString s = "abc";
        Delete(s, c.position, c.count);
        EXPECT_EQ(s, c.expected);
    }
}
