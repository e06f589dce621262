#include "text/string_list.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(StringList, LinesEndAtEveryKindOfBreak)
{
    struct Case {
        std::string text;
        V lines;
    } const cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}}, // a final break adds no empty line
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
        {"a\r\r\n", {"a", ""}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        // Already joined, and nearly so.
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
        {"a\r\nb\rc\r\n", {"a", "b", "c"}}, // a lone CR inside
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a\r\n\r", {"a", ""}},
        // NUL ends the text.
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("a\r\nb\0\r\n", 6), {"a", "b"}},
        {std::string("a\r\n\0b\r\n", 6), {"a"}},
        {std::string("\0a", 2), {}},
        // Lines short and long: a long line is searched for its end, also one whose
        // break stands right where the search begins.
        {std::string(31, 'x') + "\r\n" + std::string(32, 'y') + "\r" + std::string(33, 'z'),
         {std::string(31, 'x'), std::string(32, 'y'), std::string(33, 'z')}},
        {std::string(70, 'x') + "\n\r" + std::string(40, 'y') + "\r\nb\r",
         {std::string(70, 'x'), "", std::string(40, 'y'), "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::vector<std::string_view> lines = SplitLines(c.text);
        EXPECT_EQ(V(lines.begin(), lines.end()), c.lines);
        EXPECT_EQ(TextOfLines(c.text), Crlf(c.lines));
        // The joined text gives the same lines back.
        EXPECT_EQ(TextOfLines(Crlf(c.lines)), Crlf(c.lines));
    }
}

TEST(StringList, JoinedLinesEachEndInCrLfAsGiven)
{
    EXPECT_EQ(JoinLines(TStringList{}), "");
    EXPECT_EQ(JoinLines(TStringList{"a", "", "a", " b\t"}), "a\r\n\r\na\r\n b\t\r\n");
}

TEST(StringList, EmptyLinesPassedOverAreCounted)
{
    // Each break at the start of a line is one empty line; CR LF is one.
    LineReader reader("a\n\r\n\n\rb\r\n\nc\n");
    std::string_view line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "a");
    EXPECT_EQ(reader.SkipEmptyLines(), 3u);
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "b");
    EXPECT_EQ(reader.SkipEmptyLines(), 1u);
    EXPECT_EQ(reader.SkipEmptyLines(), 0u);
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "c");
    EXPECT_EQ(reader.SkipEmptyLines(), 0u); // a final break adds no empty line
    EXPECT_FALSE(reader.Next(line));
}
