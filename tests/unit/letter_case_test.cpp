/*
 * Checks EqualsUpperCase, which compares a text, raised by the mapping it is given, with one
 * already in capitals.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

TEST(LetterCase, EqualsUpperCaseComparesWithTheGivenMapping)
{
    EXPECT_TRUE(EqualsUpperCase("Contains", "CONTAINS", AsciiUpper));
    EXPECT_TRUE(EqualsUpperCase(".dCr", ".DCR", AsciiUpper));
    EXPECT_TRUE(EqualsUpperCase("", "", AsciiUpper));
    EXPECT_FALSE(EqualsUpperCase("contain", "CONTAINS", AsciiUpper));
    // A text that only begins with the other is not equal.
    EXPECT_FALSE(EqualsUpperCase("containss", "CONTAINS", AsciiUpper));
    EXPECT_FALSE(EqualsUpperCase("end;", "END.", AsciiUpper));

    // The mapping decides, not a built-in ASCII rule.
    const UpperMapping latin1 = [](unsigned char c) -> unsigned char {
        return c == 0xE9 ? static_cast<unsigned char>(0xC9) : AsciiUpper(c);
    };
    EXPECT_TRUE(EqualsUpperCase("caf\xE9", "CAF\xC9", latin1));
    // AsciiUpper leaves 0xE9 as it is, so it does not match 0xC9.
    EXPECT_FALSE(EqualsUpperCase("caf\xE9", "CAF\xC9", AsciiUpper));
}
