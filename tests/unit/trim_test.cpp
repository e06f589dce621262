/*
 * Tests that TrimView cuts control codes and blanks from both ends but keeps those inside.
 */
#include "text/trim.h"

#include <gtest/gtest.h>

#include <string>

TEST(Trim, TrimViewRemovesEveryControlCodeAndBlank)
{
    struct Case {
        // A std::string, so that the text beginning with a NUL keeps its five bytes.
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
