#include "output/template_format.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

namespace {

std::string Format(std::string_view text)
{
    return FormatTemplate(text, {"one", "two", "three", "four", "five", "six"}, "t.bpt");
}

} // namespace

TEST(TemplateFormat, FillsValuesInOrderWithFlagsWidthAndPrecision)
{
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"plain\r\n", "plain\r\n"},
        {"", ""},
        {"%%s %s", "%s one"},
        {"%s%s%s%s%s%s", "onetwothreefourfivesix"},
        {"%s\r\n%s\r\n", "one\r\ntwo\r\n"},
        {"[%5s][%-5s]", "[  one][two  ]"},
        {"[%.2s][%.0s][%.s][%.9s]", "[on][][][four]"},
        {"[%05s][%+s][% s][%#s]", "[  one][two][three][four]"},
        {"[%-+ #07.2s]", "[on     ]"},
        {"[%2s]", "[one]"}, // the width never cuts
        {"[%8.2s]", "[      on]"},
        {"100%%", "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format(c.text), c.expected);
    }
}

TEST(TemplateFormat, ValuesGoInVerbatim)
{
    // A value is never read as a template itself, and may hold any byte.
    const std::string withNul("n\0l", 3);
    EXPECT_EQ(FormatTemplate("<%s|%-4s|%.2s>", {"%s%d%%", "\r\n", withNul}, "t"),
              "<%s%d%%|\r\n  |n" + std::string(1, '\0') + ">");
    EXPECT_EQ(FormatTemplate("no values\r\n", {}, "t"), "no values\r\n");
}

TEST(TemplateFormat, EveryOtherSequenceIsRejectedWithItsLine)
{
    struct Case {
        std::string text;
        std::string message;
    } const cases[] = {
        {"%d", "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%d\""},
        {"a\r\nb\r\nc\r\n%n\r\n",
         "Template t.bpt, line 4: only \"%s\" and \"%%\" are supported, not \"%n\""},
        {"%s %s\r\n%s %-5.1x",
         "Template t.bpt, line 2: only \"%s\" and \"%%\" are supported, not \"%-5.1x\""},
        {"%hs", "Template t.bpt, line 1: length modifiers are not supported in \"%h\""},
        {"%ls", "Template t.bpt, line 1: length modifiers are not supported in \"%l\""},
        {"%*s", "Template t.bpt, line 1: a '*' width is not supported in \"%*\""},
        {"%.*s", "Template t.bpt, line 1: a '*' precision is not supported in \"%.*\""},
        {"%", "Template t.bpt, line 1: incomplete conversion \"%\""},
        {"x\r\n%5\r\n", "Template t.bpt, line 2: incomplete conversion \"%5\""},
        {"%-.\r\n", "Template t.bpt, line 1: incomplete conversion \"%-.\""},
        // The control byte is shown as \x01 where the message is printed.
        {"%5\x01", "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%5\x01\""},
        {"%2147483648s", "Template t.bpt, line 1: the width is too large in \"%2147483648\""},
        {"%2147483647d", // INT_MAX still fits
         "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%2147483647d\""},
        {"%.2147483648s", "Template t.bpt, line 1: the precision is too large in \"%.2147483648\""},
        {"%s%s%s%s%s%s %s", "Template t.bpt, line 1: more than 6 values are asked for by \"%s\""},
        {"%%d %5d", "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%5d\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        try {
            Format(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}
