#include "text/string_list.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<std::string>;

V Lines(const TStringList& list)
{
    V lines;
    for (std::size_t i = 0; i < list.Count(); ++i)
        lines.emplace_back(list.Get(i));
    return lines;
}

std::string Crlf(const V& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

TEST(StringList, SetTextSplitsAtEveryKindOfBreak)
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
        // Already in the saved form, and nearly so.
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
        {"a\r\nb\rc\r\n", {"a", "b", "c"}}, // a lone CR inside
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a\r\n\r", {"a", ""}},
        {"a\r\nb", {"a", "b"}},
        // NUL ends the text.
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("a\r\nb\0\r\n", 6), {"a", "b"}},
        {std::string("a\r\n\0b\r\n", 6), {"a"}},
        {std::string("\0a", 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TStringList list;
        list.Add("stale");
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines);
        EXPECT_EQ(list.Text(), Crlf(c.lines));

        // The list's own text gives the same list back.
        TStringList again;
        again.SetText(std::string(list.Text()));
        EXPECT_EQ(Lines(again), c.lines);
        EXPECT_EQ(again.Text(), list.Text());
    }
}

TEST(StringList, AddKeepsLinesAsGivenAndTextEndsEachWithCrLf)
{
    TStringList list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Text(), "");
    list.Add("a");
    list.Add("");
    list.Add("a");
    list.Add(" b\t");
    EXPECT_EQ(Lines(list), (V{"a", "", "a", " b\t"}));
    EXPECT_EQ(list.Text(), "a\r\n\r\na\r\n b\t\r\n");

    // Lines added after a SetText follow its lines, also when the text was taken over
    // in the saved form.
    for (const std::string text : {"x\r\ny\r\n", "x\ny"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        list.SetText(text);
        list.Add("z");
        EXPECT_EQ(Lines(list), (V{"x", "y", "z"}));
        EXPECT_EQ(list.Text(), "x\r\ny\r\nz\r\n");
    }

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Text(), "");
    list.Add("again");
    EXPECT_EQ(Lines(list), (V{"again"}));
    EXPECT_EQ(list.Text(), "again\r\n");
}
