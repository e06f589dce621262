/*
 * Tests the marking of bytes that are not well-formed UTF-8 and the check for pure ASCII.
 * MarkIllFormedUtf8 changes a string in place, putting kUnreadable where a character cannot be
 * read, and IsAscii only answers yes or no.
 */
#include "text/text_reader.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBad(1, kUnreadable);

// A sequence that starts well and is cut short gets one mark for all its bytes: E6 9D before "!"
// gives one. A byte that cannot follow its lead is marked separately, so E0 80 AF gives three.
TEST(Utf8, IllFormedSequencesBecomeOneUnreadableCharacterEach)
{
    struct Case {
        const char* name;
        std::string text;
        std::string marked;
    } const cases[] = {
        {"ASCII", "package P;\r\n", "package P;\r\n"},
        {"two, three and four bytes", "\xC3\xA9\xE8\xA1\xA8\xF0\x9F\x98\x80",
         "\xC3\xA9\xE8\xA1\xA8\xF0\x9F\x98\x80"},
        {"the first and last of each length",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD"
         "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"the byte-order mark", "\xEF\xBB\xBFp", "\xEF\xBB\xBFp"},
        {"Latin-1 in a long ASCII text", "{$DESCRIPTION 'Biblioth\xE8que caf\xE9'}",
         "{$DESCRIPTION 'Biblioth" + kBad + "que caf" + kBad + "'}"},
        {"a sequence cut short by ASCII", "\xE6\x9D!", kBad + "!"},
        {"a sequence cut short by the end", "a\xF0\x9F\x98", "a" + kBad},
        {"a lead byte after a cut sequence", "\xE6\xE6\x9D\x8E", kBad + "\xE6\x9D\x8E"},
        {"a lone continuation byte", "\x80\xBF", kBad + kBad},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", kBad + kBad + kBad + kBad + kBad},
        {"a surrogate", "\xED\xA0\x80\xED\x9F\xBF", kBad + kBad + kBad + "\xED\x9F\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80\xF5", kBad + kBad + kBad + kBad + kBad},
        {"never in UTF-8", "\xFE\xFF", kBad + kBad},
        // Well-formed, but no character XML allows; U+FFFD and U+FDD0 it does.
        {"U+FFFE and U+FFFF",
         "\xEF\xBF\xBE"
         "a\xEF\xBF\xBF\xEF\xBF\xBD\xEF\xB7\x90\xEF\xBF",
         kBad + "a" + kBad + "\xEF\xBF\xBD\xEF\xB7\x90" + kBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the case is const and the call changes its argument.
        std::string text = c.text;
        MarkIllFormedUtf8(text);
        EXPECT_EQ(text, c.marked);
    }
}

TEST(Utf8, AsciiIsEveryByteBelow0x80)
{
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii(std::string("\0\x7F ~ long enough for a word or two", 34)));
    // Twenty positions cover two 8-byte words and four bytes over, so a check that reads whole
    // words would be tried at each byte of a word and in the remainder.
    for (std::size_t at = 0; at < 20; ++at) {
        std::string text(20, 'a');
        text[at] = '\x80';
        EXPECT_FALSE(IsAscii(text)) << at;
    }
}

} // namespace
