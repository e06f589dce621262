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
