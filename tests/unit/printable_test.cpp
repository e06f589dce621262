#include "text/printable.h"

#include <gtest/gtest.h>

#include <string>

TEST(Printable, ShowsControlBytesAsHex)
{
    // In UTF-8 text the C1 controls and the direction overrides and isolates are shown
    // too, every byte of them; in a code page such as 1252 their bytes are characters.
    struct Case {
        std::string text;
        std::string utf8;
        std::string codePage;
    } const cases[] = {
        {"a\nb", "a\\x0Ab", "a\\x0Ab"},
        {"\r\n", "\\x0D\\x0A", "\\x0D\\x0A"},
        {std::string("\0\x1f\x7f", 3), "\\x00\\x1F\\x7F", "\\x00\\x1F\\x7F"},
        {"plain \\x41 ~", "plain \\x41 ~", "plain \\x41 ~"},
        {"", "", ""},
        // U+0080, U+009B (CSI) and U+009F; U+00A0 and U+0100 are no controls.
        {"\xC2\x80\xC2\x9B[2J\xC2\x9F", "\\xC2\\x80\\xC2\\x9B[2J\\xC2\\x9F",
         "\xC2\x80\xC2\x9B[2J\xC2\x9F"},
        {"\xC2\xA0\xC4\x80", "\xC2\xA0\xC4\x80", "\xC2\xA0\xC4\x80"},
        // Bytes that begin no UTF-8 character: a code page's, a lone lead byte, a sequence
        // cut short.
        {"\xE9t\xC2\xE2\x80", "\\xE9t\\xC2\\xE2\\x80", "\xE9t\xC2\xE2\x80"},
        // U+202A to U+202E and U+2066 to U+2069, not their neighbours U+2029, U+202F,
        // U+2065 and U+206A.
        {"a\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9!",
         "a\\xE2\\x80\\xAA\\xE2\\x80\\xAE\\xE2\\x81\\xA6\\xE2\\x81\\xA9!",
         "a\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9!"},
        {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        // The marks U+200E and U+200F, not their neighbours U+200D and U+2010.
        {"\xE2\x80\x8Ex\xE2\x80\x8F\xE2\x80\x8D\xE2\x80\x90",
         "\\xE2\\x80\\x8Ex\\xE2\\x80\\x8F\xE2\x80\x8D\xE2\x80\x90",
         "\xE2\x80\x8Ex\xE2\x80\x8F\xE2\x80\x8D\xE2\x80\x90"},
        // Code page 1252 bytes 0x80 to 0x9F and 0xFF are characters there, in UTF-8 none.
        {"~\x80\x9b\xff", "~\\x80\\x9B\\xFF", "~\x80\x9b\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Printable(c.text, true), c.utf8);
        EXPECT_EQ(Printable(c.text, false), c.codePage);
    }
}
