/*
 * Pins, through small tables, what trimming removes, how a comparison folds under the mapping it
 * is given, and which bytes are shown as hex.
 */
#include "text/ansi_string.h"

#include <gtest/gtest.h>

TEST(AnsiString, TrimViewRemovesEveryControlCodeAndBlank)
{
    // The length 5 keeps the leading NUL, at which a plain literal would end. \x7f stands in a
    // literal of its own because the a after it would be read as a hex digit.
    struct Case {
        std::string text;
        std::string trimmed;
    } const cases[] = {
        {"  a b\t", "a b"},
        {std::string("\0\x01x\x1f ", 5), "x"},
        {"\x7f"
         "a\xa0",
         "\x7f"
         "a\xa0"}, // 127 and 160 are not trimmed
        {" \r\n\t", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(TrimView(c.text), c.trimmed);
    }
}

TEST(AnsiString, EqualsUpperCaseComparesWithTheGivenMapping)
{
    EXPECT_TRUE(EqualsUpperCase("Contains", "CONTAINS", AsciiUpper));
    EXPECT_TRUE(EqualsUpperCase(".dCr", ".DCR", AsciiUpper));
    EXPECT_TRUE(EqualsUpperCase("", "", AsciiUpper));
    EXPECT_FALSE(EqualsUpperCase("contain", "CONTAINS", AsciiUpper));
    EXPECT_FALSE(EqualsUpperCase("containss", "CONTAINS", AsciiUpper));
    EXPECT_FALSE(EqualsUpperCase("end;", "END.", AsciiUpper));

    // The mapping decides, not a built-in ASCII rule.
    const UpperMapping latin1 = [](unsigned char c) -> unsigned char {
        // Only 0xE9 departs from the ASCII rule, so the same two words are equal here and unequal
        // under AsciiUpper.
        return c == 0xE9 ? static_cast<unsigned char>(0xC9) : AsciiUpper(c);
    };
    EXPECT_TRUE(EqualsUpperCase("caf\xE9", "CAF\xC9", latin1));
    EXPECT_FALSE(EqualsUpperCase("caf\xE9", "CAF\xC9", AsciiUpper));
}

TEST(AnsiString, PrintableShowsControlBytesAsHex)
{
    // A typed \x41 passes through unchanged, so the shown text cannot be turned back into the
    // bytes with certainty.
    struct Case {
        std::string text;
        std::string shown;
    } const cases[] = {
        {"a\nb", "a\\x0Ab"},
        {"\r\n", "\\x0D\\x0A"},
        {std::string("\0\x1f\x7f", 3), "\\x00\\x1F\\x7F"},
        {"plain \\x41 ~\x80\xff", "plain \\x41 ~\x80\xff"}, // 128 and up stay as they are
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Printable(c.text), c.shown);
    }
}
