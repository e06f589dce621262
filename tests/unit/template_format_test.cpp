#include "text/exceptions.h"
#include "text/template_format.h"

#include <gtest/gtest.h>

namespace {

const std::string_view kValues[] = {"one", "two", "three", "four", "five", "six"};

std::string Format(std::string_view text)
{
    return FormatTemplate(text, kValues, 6, "t.bpt");
}

} // namespace

TEST(TemplateFormat, FillsValuesInOrderWithFlagsWidthAndPrecision)
{
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"%%s %s", "%s one"},
        {"%s%s%s%s%s%s", "onetwothreefourfivesix"},
        {"[%5s][%-5s]", "[  one][two  ]"},
        {"[%.2s][%.0s][%.s][%.9s]", "[on][][][four]"},
        {"[%05s][%+s][% s][%#s]", "[  one][two][three][four]"},
        {"[%-+ #07.2s]", "[on     ]"},
        {"[%2s]", "[one]"}, // the width never cuts
        {"100%%", "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Format(c.text), c.expected);
    }
}

TEST(TemplateFormat, EveryOtherSequenceIsRejectedWithItsLine)
{
    struct Case {
        std::string text;
        std::string message;
    } const cases[] = {
        {"%d", "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%d\""},
        {"a\r\nb\rc\n%n",
         "Template t.bpt, line 4: only \"%s\" and \"%%\" are supported, not \"%n\""},
        {"%hs", "Template t.bpt, line 1: length modifiers are not supported in \"%h\""},
        {"%.*s", "Template t.bpt, line 1: a '*' precision is not supported in \"%.*\""},
        {"%", "Template t.bpt, line 1: incomplete conversion \"%\""},
        {"%5\n", "Template t.bpt, line 1: incomplete conversion \"%5\""},
        {"%5\x01", "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not \"%5\\x01\""},
        {"%.2147483648s", "Template t.bpt, line 1: the precision is too large in \"%.2147483648\""},
        {"%s%s%s%s%s%s %s", "Template t.bpt, line 1: more than 6 values are asked for by \"%s\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Format(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}
