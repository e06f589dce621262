#include "text/exceptions.h"
#include "text/string_list.h"

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Get(i));
    return lines;
}

using V = std::vector<std::string>;

} // namespace

TEST(StringList, SetTextSplitsAtEveryKindOfBreak)
{
    struct Case {
        std::string text;
        V lines;
    } const cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
        {"a\r\r\n", {"a", ""}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}}, // NUL ends the text
        {std::string("\0a", 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TStringList list;
        list.Add("stale");
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines);
    }
}

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("b");
    list.Insert(0, "a");
    list.Add("");
    list.Put(2, "c");
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n");
}

using StringListFiles = TempDirTest;

TEST_F(StringListFiles, SaveWritesCrLfAndLoadReadsItBack)
{
    TStringList list;
    list.SetText("one\ntwo\rthree");
    list.SaveToFile(Path("out.txt"));
    std::ifstream in(Path("out.txt"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "one\r\ntwo\r\nthree\r\n");

    TStringList back;
    back.LoadFromFile(Path("out.txt"));
    EXPECT_EQ(Lines(back), (V{"one", "two", "three"}));
}

TEST_F(StringListFiles, FailuresCarryTheirMessages)
{
    TStringList list;
    try {
        list.LoadFromFile(Path("missing.txt"));
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + Path("missing.txt"));
    }
    EXPECT_THROW(list.LoadFromFile(dir_.string()), EFOpenError); // a directory
    try {
        list.SaveToFile(dir_.string());
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir_.string());
    }
    if (std::filesystem::exists("/dev/full")) {
        list.Add("x");
        try {
            list.SaveToFile("/dev/full");
            FAIL() << "no exception";
        } catch (const EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Stream write error");
        }
    }
}

TEST_F(StringListFiles, LoadSplitsLikeSetText)
{
    // A file already in the saved form is indexed where it was read; every other one
    // goes through SetText. Both must give the same lines.
    const std::string cases[] = {
        "a\r\nb\r\n",
        "a\r\nb",
        "a\nb\n",
        "a\rb\r",
        "a\r\nb\rc\r\n",
        "a\r\nb\nc\r\n",
        "a\n\r\n",
        "\r\n",
        "\r\n\r\n",
        "",
        "\r",
        "a\r\n\r",
        std::string("a\r\nb\0c\r\n", 8),
        std::string("\0\r\n", 3),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(testing::PrintToString(content));
        {
            std::ofstream out(Path("in.txt"), std::ios::binary);
            out << content;
        }
        TStringList loaded;
        loaded.LoadFromFile(Path("in.txt"));
        TStringList expected;
        expected.SetText(content);
        EXPECT_EQ(Lines(loaded), Lines(expected));
        EXPECT_EQ(loaded.Text(), expected.Text());
    }
}

TEST(StringList, PutAndInsertInTheMiddleKeepTheOtherLines)
{
    TStringList list;
    for (const char* line : {"one", "two", "three", "four"})
        list.Add(line);
    list.Put(1, "a much longer second line");
    list.Put(2, "");
    list.Insert(2, "inserted");
    list.Insert(list.Count(), "last");
    EXPECT_EQ(Lines(list), (V{"one", "a much longer second line", "inserted", "", "four", "last"}));
    EXPECT_EQ(list.Text(), "one\r\na much longer second line\r\ninserted\r\n\r\nfour\r\nlast\r\n");

    // A line of the list itself may be added or put back.
    list.Add(list.View(1));
    list.Put(0, list.View(4));
    list.Insert(1, list.View(0));
    EXPECT_EQ(Lines(list), (V{"four", "four", "a much longer second line", "inserted", "", "four",
                              "last", "a much longer second line"}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Text(), "");
    list.Add("again");
    EXPECT_EQ(list.Text(), "again\r\n");
}
