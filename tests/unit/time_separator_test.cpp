/*
 * Checks how the character between hours and minutes is chosen, from a separator string or from a
 * strftime-style format, with ':' as the result whenever no single ASCII punctuation byte is
 * found. A separate test covers which locale names count as the C locale.
 */
#include "text/time_separator.h"

#include <gtest/gtest.h>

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
        // Prints the string quoted and escaped, so that empty and non-ASCII rows can be told apart
        // in a failure.
        SCOPED_TRACE(testing::PrintToString(c.separator));
        EXPECT_EQ(TimeSeparatorOf(c.separator), c.expected);
    }
}

// All the text between the hour and the next '%' counts: "%H h %M" has three characters there, so
// it gives ':'.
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
    // The match is case-sensitive, and a leading "C" or "POSIX" is not enough: "CA" and "POSIXLY"
    // fail.
    for (const char* name : {"fi_FI.UTF-8", "en_US", "c", "CA", "Catalan", "POSIXLY"})
        EXPECT_FALSE(IsCLocaleName(name)) << name;
}
