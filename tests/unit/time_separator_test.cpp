/*
 * Tests how the character between hours and minutes is found, with ':' as the answer whenever
 * nothing usable is given. One test passes a separator itself, another a strftime-style format
 * from which the separator has to be picked. The other two cover the locale: which names count as
 * the C locale, and which environment variable supplies the name.
 */
#include "text/time_separator.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(TimeSeparator, OnlyOneAsciiPunctuationByteIsTaken)
{
    struct Case {
        const char* separator;
        char expected;
    } const cases[] = {
        {".", '.'},  {":", ':'},    {"", ':'},
        {"ab", ':'}, {"h", ':'},    {"7", ':'},
        {" ", ':'},  {"-", '-'},    {"~", '~'},
        {"::", ':'}, {"\xE6", ':'}, {"\xE6\x99\x82", ':'}, // a multi-byte separator is not used
    };
    for (const Case& c : cases) {
        // PrintToString escapes bytes such as E6, which would be unreadable in a failure message.
        SCOPED_TRACE(testing::PrintToString(c.separator));
        EXPECT_EQ(TimeSeparatorOf(c.separator), c.expected);
    }
}

// What stands between the hour and the next '%' is held to the one-byte rule: "%H h %M" gives " h
// " and so ':'. In "%M.%S" the '.' follows no hour and is not taken. A format that breaks off
// after '%' also gives ':'.
TEST(TimeSeparator, FormatGivesTheTextAfterTheHour)
{
    struct Case {
        const char* format;
        char expected;
    } const cases[] = {
        {"%H:%M:%S", ':'},
        {"%H.%M.%S", '.'},
        {"%T", ':'},
        {"%R", ':'},
        {"%r", ':'},
        {"%I:%M:%S %p", ':'},
        {"%p %I.%M.%S", '.'}, // what comes before the hour does not count
        {"%k.%M", '.'},
        {"%l.%M", '.'},
        {"%-H.%M", '.'}, // flags and modifiers between '%' and the hour
        {"%OH.%M", '.'},
        {"%H\xE6\x99\x82%M\xE5\x88\x86", ':'}, // a multi-byte separator is not used
        {"%H h %M", ':'},
        {"%H", ':'},
        {"%H%M", ':'},
        {"%M.%S", ':'}, // no hour
        {"", ':'},
        {"%", ':'},
        {"%-", ':'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.format));
        EXPECT_EQ(TimeSeparatorOfFormat(c.format), c.expected);
    }
}

TEST(TimeSeparator, CLocaleNamesNeedNoLocaleData)
{
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "C.utf8"})
        EXPECT_TRUE(IsCLocaleName(name)) << name;
    // Case matters, and a name that merely begins with "C" or "POSIX" is not enough; the accepted
    // longer names have a '.' after the "C".
    for (const char* name : {"fi_FI.UTF-8", "en_US", "c", "CA", "Catalan", "POSIXLY"})
        EXPECT_FALSE(IsCLocaleName(name)) << name;
}

TEST(TimeSeparator, LocaleNameIsLcAllThenLcTimeThenLang)
{
    struct Case {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    } const cases[] = {
        {"de_DE", "fi_FI", "sv_SE", "de_DE"},
        {nullptr, "fi_FI", "sv_SE", "fi_FI"},
        {"", "fi_FI", "sv_SE", "fi_FI"}, // an empty variable counts as unset
        {nullptr, nullptr, "sv_SE", "sv_SE"},
        {"", "", "sv_SE", "sv_SE"},
        {"de_DE", nullptr, nullptr, "de_DE"},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.all ? c.all : "(unset)") << " " << (c.time ? c.time : "(unset)") << " "
                     << (c.lang ? c.lang : "(unset)"));
        // Takes the place of the real environment, so the result does not depend on the machine.
        // It captures the current case by reference and is used only within this pass of the loop.
        const auto variable = [&c](std::string_view name) -> const char* {
            if (name == "LC_ALL")
                return c.all;
            if (name == "LC_TIME")
                return c.time;
            // If the value of some other variable were used, xx_XX would come out and match no
            // case.
            return name == "LANG" ? c.lang : "xx_XX";
        };
        EXPECT_EQ(TimeLocaleName(variable), c.expected);
    }
}
