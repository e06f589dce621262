#include "text/command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SplitsByTheToolsOwnRules)
{
    struct Case {
        const char* line;
        V words;
    } const cases[] = {
        {"", {}},
        {" \t ", {}},
        {"q.exe", {"q.exe"}},
        {"q.exe pkg", {"q.exe", "pkg"}},
        {"  q.exe \t pkg\t\tmore  ", {"q.exe", "pkg", "more"}},
        {R"("C:\Program Files\Quillan.exe" pkg)", {R"(C:\Program Files\Quillan.exe)", "pkg"}},
        // Quotes group blanks and are dropped, wherever they stand in a word.
        {R"(q "my pkg")", {"q", "my pkg"}},
        {R"(q my" "pkg)", {"q", "my pkg"}},
        {R"(q "a"b"c d")", {"q", "abc d"}},
        {R"(q "" x)", {"q", "", "x"}},
        {R"(q "a""b")", {"q", "ab"}},
        {R"(q "open to the end)", {"q", "open to the end"}},
        {"q \"tab\tinside\"", {"q", "tab\tinside"}},
        // A backslash escapes a quote only; all others stay as typed.
        {R"(q dir.v2\pkg)", {"q", R"(dir.v2\pkg)"}},
        {R"(q \\server\share\pkg)", {"q", R"(\\server\share\pkg)"}},
        {R"(q a\"b)", {"q", R"(a"b)"}},
        {R"(q "a \" b")", {"q", R"(a " b)"}},
        {R"(q a\\"b c")", {"q", R"(a\"b)", "c"}},
        {R"(q "dir\" x)", {"q", R"(dir" x)"}},
        {R"(q trailing\)", {"q", R"(trailing\)"}},
        // No wildcard is expanded.
        {"q *.dpk ?.dpk", {"q", "*.dpk", "?.dpk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line, NoLeadBytes), c.words);
    }
}

TEST(CommandLine, SecondByteOfADoubleByteCharacterIsNoQuoteOrBackslash)
{
    struct Case {
        const char* line;
        V words;
    } const cases[] = {
        // 0x95 0x5C is one character whose second byte is '\'.
        {"q \"C:\\\x95\\\" x", {"q", "C:\\\x95\\", "x"}},
        {"q \x95\\\"a b\"", {"q", "\x95\\a b"}},
        {"q \x95\\", {"q", "\x95\\"}},
        {"q \x95", {"q", "\x95"}}, // a lead byte at the very end stands alone
        {"q A\\\"x", {"q", "A\"x"}}, // a single-byte character before \" changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(SplitCommandLine(c.line, ShiftJisLeadByte), c.words);
    }
}

} // namespace
