/*
 * Checks FormatTemplate, which fills a template's "%s" conversions from a list of values, and
 * TemplateValuesUsed, which tells which values a template would write. Plain conversions take the
 * values in turn, while "%n$s" picks one by number. Valid templates are compared with their exact
 * output; everything else must throw ETemplateError with the template's name, the line and the
 * offending sequence. Later tests cover values that carry a code page, where width and precision
 * count characters, and values that refuse to be written.
 */
#include "output/template_format.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Gives six values, as many as plain conversions may ask for, and the name "t.bpt" that error
// messages quote.
std::string Format(std::string_view text)
{
    return FormatTemplate(text, {"one", "two", "three", "four", "five", "six"}, "t.bpt");
}

} // namespace

// Precision cuts first, then width pads with blanks. In "[%-+ #07.2s]" the value "one" is cut to
// "on" and filled to 7 on the right, because '-' is set; '0' never pads with zeros, and '+', ' '
// and '#' change nothing. A '.' without digits is a precision of 0.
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
    // The first value looks like conversions but comes out unchanged. CR LF counts as two
    // characters, so a width of 4 adds two blanks, and a precision of 2 keeps "n" and the NUL
    // after it.
    EXPECT_EQ(FormatTemplate("<%s|%-4s|%.2s>", {"%s%d%%", "\r\n", withNul}, "t"),
              "<%s%d%%|\r\n  |n" + std::string(1, '\0') + ">");
    EXPECT_EQ(FormatTemplate("no values\r\n", {}, "t"), "no values\r\n");
}

// The quoted sequence runs from the '%' to the character that made it invalid, so "%hs" is
// reported as "%h". A line break or the end of the text leaves a conversion incomplete. The width
// 2147483647 is still accepted, so the complaint there is about the 'd'; one more is refused as
// too large before the letter is looked at.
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
            // Reached only if nothing was thrown; without it a template wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// Numbered conversions do not move the count of the plain ones: in "%s %3$s %s %9$s %s" the plain
// ones still take values 1, 2 and 3.
TEST(TemplateFormat, PositionalConversionsTakeTheirValue)
{
    // Fourteen values, despite the name. Having more than six shows that a seventh plain "%s" is
    // refused even when a seventh value exists.
    const std::vector<TemplateValue> ten = {"one", "two",   "three", "four", "five",
                                            "six", "seven", "eight", "nine", "ten",
                                            "11",  "12",    "13",    "14"};
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"%7$s|%10$s|%1$s", "seven|ten|one"},
        // Beside plain ones, which still take values 1 to 6 in order.
        {"%s %3$s %s %9$s %s", "one three two nine three"},
        {"%8$s%8$s %2$s%2$s", "eighteight twotwo"},
        {"[%8$-6.3s][%10$5s][%9$.1s][%1$05s][%7$+ #s]", "[eig   ][  ten][n][  one][seven]"},
        {"%s%s%s%s%s%s %7$s %6$s", "onetwothreefourfivesix seven six"},
        {"%1$0s", "one"}, // '0' after the number is a flag
        {"100%%%10$s%%", "100%ten%"},
        {"%11$s %14$-3s|%12$.1s%13$s", "11 14 |113"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatTemplate(c.text, ten, "t.bpt"), c.expected);
    }

    // The start shared by most messages below, to which each case adds the sequence it expects to
    // see quoted.
    const std::string only = "Template t.bpt, line 1: only \"%s\" and \"%%\" are supported, not ";
    // A bad number is reported up to its '$', before the letter is reached. Leading zeros, a
    // missing number and a flag ahead of the number are refused; in "%1$1$s" the second 1 is read
    // as a width, so the second '$' is out of place.
    struct Rejected {
        const char* text;
        std::string message;
    } const rejected[] = {
        {"%0$s", only + "\"%0$\""},
        {"%24$s", only + "\"%24$\""},
        {"%111$s", only + "\"%111$\""},
        {"%01$s", only + "\"%01$\""},
        {"%$s", only + "\"%$\""},
        {"%-1$s", only + "\"%-1$\""}, // the number stands right after the '%'
        {"%1$d", only + "\"%1$d\""},
        {"%1$1$s", only + "\"%1$1$\""},
        {"%1$hs", "Template t.bpt, line 1: length modifiers are not supported in \"%1$h\""},
        {"%1$*s", "Template t.bpt, line 1: a '*' width is not supported in \"%1$*\""},
        {"x\n%10$", "Template t.bpt, line 2: incomplete conversion \"%10$\""},
        {"%s%s%s%s%s%s%10$s%s",
         "Template t.bpt, line 1: more than 6 values are asked for by \"%s\""},
    };
    for (const auto& c : rejected) {
        SCOPED_TRACE(c.text);
        try {
            FormatTemplate(c.text, ten, "t.bpt");
            ADD_FAILURE() << "accepted";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A value number beyond the values given is refused as a seventh plain one is.
    try {
        // The number 7 is well formed but only six values are given, so the message is about the
        // count of values, not about an unsupported sequence.
        Format("%s%7$s");
        ADD_FAILURE() << "accepted";
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(),
                     "Template t.bpt, line 1: more than 6 values are asked for by \"%7$s\"");
    }
}

// An entity such as "&amp;" or a multi-byte sequence counts as one character and is kept or
// dropped whole. "Tom &amp; Jerry" counts as 11, so a width of 12 adds one blank, and a precision
// of 5 ends right after the entity.
TEST(TemplateFormat, XmlValuesCountCharactersAndCutNoneApart)
{
    const CodePage utf8 = {NoLeadBytes, AsciiUpper, true};
    // The fourth value has the same bytes as the second but no code page, so a precision of 3
    // splits its second character. The last is not valid UTF-8 and is counted in bytes too.
    const std::vector<TemplateValue> values = {
        TemplateValue("Tom &amp; Jerry", kSingleByte, ""),
        TemplateValue("\xC3\xA9\xC3\xA9\xC3\xA9", utf8, ""), // ééé
        TemplateValue("\x95\\\x95\\", kShiftJis, ""), // two characters ending in '\'
        "\xC3\xA9\xC3\xA9\xC3\xA9", // counted in bytes
        TemplateValue("&quot;a b&quot;", kSingleByte, ""),
        TemplateValue("\xC3(\xE2\x82", utf8, ""), // no whole sequence: bytes
    };
    struct Case {
        const char* text;
        std::string expected;
    } const cases[] = {
        {"[%1$.6s]", "[Tom &amp; ]"},
        {"[%1$.5s]", "[Tom &amp;]"},
        {"[%1$.4s]", "[Tom ]"},
        {"[%1$12s]", "[ Tom &amp; Jerry]"},
        {"[%2$.2s]", "[\xC3\xA9\xC3\xA9]"},
        {"[%2$-4s]", "[\xC3\xA9\xC3\xA9\xC3\xA9 ]"},
        {"[%3$.1s]", "[\x95\\]"},
        {"[%3$3s]", "[ \x95\\\x95\\]"},
        {"[%4$.3s]", "[\xC3\xA9\xC3]"},
        {"[%5$.1s][%5$5s]", "[&quot;][&quot;a b&quot;]"},
        {"[%6$.2s]", "[\xC3(]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatTemplate(c.text, values, "t.bpt"), c.expected);
    }
}

TEST(TemplateFormat, AValueWithARefusalFailsOnlyWhenWritten)
{
    const std::vector<TemplateValue> values = {"one", TemplateValue("x\x01", kSingleByte, "no")};
    EXPECT_EQ(FormatTemplate("%s", values, "t.bpt"), "one");
    // A precision of 0 writes nothing of the value, but asking for it is enough to make it fail.
    EXPECT_THROW(FormatTemplate("%s%2$.0s", values, "t.bpt"), EValueError);
}

TEST(TemplateFormat, ValuesUsedAreThoseItWrites)
{
    // Value 1 goes to the first "%s" and value 3 is picked by number. "%%s" is plain text and
    // takes none, so "%.0s" is the second plain conversion and marks value 2 as used although it
    // writes nothing.
    EXPECT_EQ(TemplateValuesUsed("%s %3$s|%%s %.0s", 4, "t.bpt"),
              (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(TemplateValuesUsed("%%4$s", 4, "t.bpt"), std::vector<bool>(4, false));
    // The whole template is checked: a valid conversion at the start does not hide the bad one
    // after it.
    EXPECT_THROW(TemplateValuesUsed("%4$s %d", 4, "t.bpt"), ETemplateError);
}
