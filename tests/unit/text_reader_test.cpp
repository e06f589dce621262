/*
 * Tests how TextReader turns a file's bytes into text, whether they come whole or in pieces. The
 * tables pair file bytes with the text, end position and flags expected; ReadInPieces feeds the
 * bytes to Add until it returns true and then calls Finish. Since the tables are read with a cut
 * at every position, a mark, a character or a surrogate pair split between two pieces must read
 * the same as one that arrives whole. One test calls Add directly, to check what it returns after
 * each piece.
 */
#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const char* bytes, std::size_t size)
{
    // The size is passed because the literals hold NUL bytes, where the constructor from a plain
    // pointer would stop: "\xFF\xFE\0\0" would give two bytes instead of four.
    return std::string(bytes, size);
}

/// The file of a UTF-32 text, little-endian, with its mark.
std::string Utf32Little(const std::u32string& text)
{
    std::string bytes = Bytes("\xFF\xFE\0\0", 4);
    for (const char32_t c : text) {
        // Lowest byte first: U+1F600 becomes 00 F6 01 00. The shift binds tighter than the &, so
        // each step picks out one byte.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(static_cast<unsigned>(c) >> shift & 0xFF);
    }
    return bytes;
}

/// The same big-endian.
std::string Utf32Big(const std::u32string& text)
{
    std::string bytes = Bytes("\0\0\xFE\xFF", 4);
    for (const char32_t c : text) {
        // Highest byte first: U+1F600 becomes 00 01 F6 00.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(static_cast<unsigned>(c) >> shift & 0xFF);
    }
    return bytes;
}

// A string, so that + can join it to literals. It has to stand before kCases, whose entries use
// it, because such variables are initialized in the order of their definitions.
const std::string kBad(1, kUnreadable);

struct Case {
    const char* name;
    std::string file;
    std::string text;
    // Expected of IsUnicode: true after a UTF-16 or UTF-32 mark. A UTF-8 mark does not count and
    // stays in the text.
    bool unicode;
    // Counted in bytes of the file, with the mark but without the ending NUL: FF FE 61 00 00 00 62
    // 00 gives 4. Without a NUL it is the file's size, even when the last unit is cut short.
    std::uint64_t end; // where the text ended
    bool textAfterEnd;
};

// FF FE 00 00 could be a UTF-16 mark and a NUL, or the UTF-32 mark. It counts as UTF-32, so in FF
// FE 00 00 61 00 the last two bytes are an unfinished unit and the text is empty. A high surrogate
// without its partner becomes one kBad, and the unit after it is still read: D83D 0061 gives kBad
// and "a".
const Case kCases[] = {
    {"bytes", "package P;\r\n", "package P;\r\n", false, 12, false},
    {"bytes end at a NUL byte", Bytes("a\r\nb\0c", 6), "a\r\nb", false, 4, true},
    {"only filler after the NUL", Bytes("ab\0\0 \t\r\n\v\f\0", 11), "ab", false, 2, false},
    {"empty", "", "", false, 0, false},
    {"one byte of a mark is a byte", "\xFF", "\xFF", false, 1, false},
    {"half a mark is bytes", Bytes("\xFF\x41\0\x42", 4), "\xFF\x41", false, 2, true},
    {"a NUL first is bytes", Bytes("\0\0\xFE", 3), "", false, 0, true},
    {"the UTF-8 mark stays", "\xEF\xBB\xBFp", "\xEF\xBB\xBFp", false, 4, false},
    // UTF-16.
    {"little-endian, mark dropped", Bytes("\xFF\xFEp\0\xE4\0\xAC\x20", 8), "p\xC3\xA4\xE2\x82\xAC",
     true, 8, false},
    {"big-endian, mark dropped", Bytes("\xFE\xFF\0p\0\xE4\x20\xAC", 8), "p\xC3\xA4\xE2\x82\xAC",
     true, 8, false},
    {"only the mark", "\xFF\xFE", "", true, 2, false},
    {"surrogate pair, little-endian", Bytes("\xFF\xFE\x3D\xD8\0\xDE", 6), "\xF0\x9F\x98\x80", true,
     6, false},
    {"surrogate pair, big-endian", Bytes("\xFE\xFF\xD8\x3D\xDE\0", 6), "\xF0\x9F\x98\x80", true, 6,
     false},
    {"high surrogate without its low one", Bytes("\xFF\xFE\x3D\xD8\x61\0", 6), kBad + "a", true, 6,
     false},
    {"low surrogate alone", Bytes("\xFF\xFE\0\xDE\x61\0", 6), kBad + "a", true, 6, false},
    {"high surrogate at the end", "\xFF\xFE\x3D\xD8", kBad, true, 4, false},
    {"odd last byte dropped", Bytes("\xFF\xFE\x61\0\x62", 5), "a", true, 5, false},
    {"mark and one byte", Bytes("\xFF\xFE\0", 3), "", true, 3, false},
    {"NUL bytes inside characters", Bytes("\xFE\xFF\0a\x01\0", 6), "a\xC4\x80", true, 6, false},
    {"a NUL character ends the text", Bytes("\xFF\xFE\x61\0\0\0\x62\0", 8), "a", true, 4, true},
    {"blanks after the NUL character", Bytes("\xFF\xFE\x61\0\0\0 \0\r\0", 10), "a", true, 4, false},
    {"NUL after a high surrogate", Bytes("\xFF\xFE\x3D\xD8\0\0\x62\0", 8), kBad, true, 4, true},
    {"repeated marks dropped at the start only",
     Bytes("\xFF\xFE\xFF\xFE\xFF\xFE\x61\0\xFF\xFE", 10), "a\xEF\xBB\xBF", true, 10, false},
    // UTF-32.
    {"UTF-32 little-endian", Utf32Little(U"p\u00e4\U0001F600"), "p\xC3\xA4\xF0\x9F\x98\x80", true,
     16, false},
    {"UTF-32 big-endian", Utf32Big(U"p\u00e4\U0001F600"), "p\xC3\xA4\xF0\x9F\x98\x80", true, 16,
     false},
    {"UTF-32 mark repeated", Utf32Big(U"\ufeffa"), "a", true, 12, false},
    {"UTF-32 only the mark", Bytes("\xFF\xFE\0\0", 4), "", true, 4, false},
    {"UTF-32 surrogate and value too large",
     Utf32Little(U"a") + Bytes("\0\xD8\0\0", 4) + Bytes("\0\0\x11\0", 4) + Bytes("b\0\0\0", 4),
     "a" + kBad + kBad + "b", true, 20, false},
    {"UTF-32 last unit cut short", Utf32Little(U"a") + "b", "a", true, 9, false},
    {"UTF-32 NUL ends the text", Utf32Big(U"a") + Bytes("\0\0\0\0\0\0\0b", 8), "a", true, 8, true},
    {"UTF-16 little-endian whose first character is NUL is UTF-32", Bytes("\xFF\xFE\0\0a\0", 6), "",
     true, 6, false},
    // UTF-8 lengths at each boundary.
    {"U+007F and U+0080", Utf32Little(U"\u007f\u0080"), "\x7F\xC2\x80", true, 12, false},
    {"U+07FF and U+0800", Utf32Little(U"\u07ff\u0800"), "\xDF\xBF\xE0\xA0\x80", true, 12, false},
    {"U+FFFD and U+10000", Utf32Little(U"\ufffd\U00010000"), "\xEF\xBF\xBD\xF0\x90\x80\x80", true,
     12, false},
    // Characters XML does not allow, in UTF-16 and UTF-32; U+FFFD and U+FDD0 it allows.
    {"UTF-32 U+FFFE and U+FFFF", Utf32Little(U"\ufffe\uffffa\ufdd0"), kBad + kBad + "a\xEF\xB7\x90",
     true, 20, false},
    {"UTF-16 U+FFFF",
     Bytes("\xFF\xFE\xFF\xFF"
           "a\0",
           6),
     kBad + "a", true, 6, false},
    {"U+10FFFF and 0x110000", Utf32Little(U"\U0010ffff") + Bytes("\0\0\x11\0", 4),
     "\xF4\x8F\xBF\xBF" + kBad, true, 12, false},
};

/// Reads the file as the platforms do, until its end or until Add says the rest need not
/// be read: a first piece of the given size (which may be empty), then pieces of the other.
FileText ReadInPieces(const std::string& file, std::size_t first, std::size_t then, bool& unicode)
{
    TextReader reader;
    std::size_t at = 0;
    std::size_t piece = first;
    // substr shortens a piece that is longer than what remains, and the size check keeps its start
    // in range. With an empty file Add is not called at all.
    while (at < file.size() && !reader.Add(std::string_view(file).substr(at, piece))) {
        at += piece;
        // A first piece of zero bytes is used just once; the other size must be above zero if
        // bytes remain, or the position would stand still.
        piece = then;
    }
    // FF FE alone may still grow into a UTF-32 mark, so IsUnicode is asked only after Finish has
    // said that no more bytes come.
    FileText read = reader.Finish();
    unicode = reader.IsUnicode();
    return read;
}

// The Unicode flag is left to the callers, as ReadInPieces hands it back separately.
void ExpectRead(const FileText& read, const Case& c)
{
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.end, c.end);
    EXPECT_EQ(read.textAfterEnd, c.textAfterEnd);
}

TEST(TextReader, BytesUpToANulOrUnicodeFromItsMarkAsUtf8)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool unicode = false;
        {
            SCOPED_TRACE("a byte at a time");
            ExpectRead(ReadInPieces(c.file, 1, 1, unicode), c);
            EXPECT_EQ(unicode, c.unicode);
        }
        // In two pieces cut at every place, the whole file at once among them.
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            SCOPED_TRACE("cut " + std::to_string(cut));
            // The second size is that of the whole file, so the rest comes in one go. Cut 0 tries
            // an empty first piece.
            ExpectRead(ReadInPieces(c.file, cut, c.file.size(), unicode), c);
            EXPECT_EQ(unicode, c.unicode);
        }
    }
}

TEST(TextReader, ReadingStopsOnceTextFollowsTheEnd)
{
    TextReader bytes;
    EXPECT_FALSE(bytes.Add("ab"));
    // The first NUL ends the text, but a NUL and a blank after it are filler, so Add still asks
    // for more although Ended is already true.
    EXPECT_FALSE(bytes.Add(Bytes("c\0\0 ", 4)));
    EXPECT_TRUE(bytes.Ended());
    EXPECT_TRUE(bytes.Add("d"));
    // Once Add has returned true it keeps doing so, and further bytes change neither the text nor
    // its end.
    EXPECT_TRUE(bytes.Add("never read"));
    const FileText read = bytes.Finish();
    EXPECT_EQ(read.text, "abc");
    EXPECT_EQ(read.end, 3u);
    EXPECT_TRUE(read.textAfterEnd);

    TextReader utf16;
    EXPECT_FALSE(utf16.Add("\xFE"));
    // The rest of the mark and half a character: this zero byte is the high half of the "a" to
    // come, not a NUL that ends the text.
    EXPECT_FALSE(utf16.Add(Bytes("\xFF\0", 2)));
    EXPECT_FALSE(utf16.Ended());
    // With the waiting zero byte the units are 0061, 0000 and 7800: an "a", the end, and a
    // character after it.
    EXPECT_TRUE(utf16.Add(Bytes("a\0\0x\0", 5)));
    EXPECT_EQ(utf16.Finish().text, "a");
}

TEST(TextReader, WhatFollowsTheEndIsLookedAtInTheFilesForm)
{
    // After a UTF-16 or UTF-32 NUL, characters are text, whatever their bytes; a file
    // without a mark may look like UTF-16.
    struct After {
        const char* name;
        std::string file;
        bool textAfterEnd;
        // True in the cases without a mark where every other byte is a NUL, at least up to the
        // first line end. It does not depend on textAfterEnd: "p\0" has no text after the end but
        // still looks like UTF-16.
        bool looksLikeUtf16;
    } const cases[] = {
        {"U+2020 after a UTF-16 NUL", Bytes("\xFF\xFEp\0\0\0\x20\x20", 8), true, false},
        {"U+0A0D after a UTF-16 NUL", Bytes("\xFE\xFF\0a\0\0\x0A\x0D", 8), true, false},
        {"blank, tab, CR and LF after a UTF-16 NUL",
         Bytes("\xFE\xFF\0a\0\0\0 \0\t\0\r\0\n\0\0", 16), false, false},
        {"U+20202020 after a UTF-32 NUL", Utf32Little(U"a") + Bytes("\0\0\0\0    ", 8), true,
         false},
        {"a blank after a UTF-32 NUL", Utf32Little(U"a") + Bytes("\0\0\0\0 \0\0\0", 8), false,
         false},
        {"UTF-16 little-endian without a mark", Bytes("p\0a\0c\0\r\0\n\0x\0y", 13), true, true},
        {"UTF-16 big-endian without a mark", Bytes("\0p\0a\0\n\0\0x\0", 11), true, true},
        {"UTF-16 without a mark, one line", Bytes("p\0a\0", 4), true, true},
        {"one character", Bytes("p\0", 2), false, true},
        {"a line end first", Bytes("p\0\n\0\0\0x", 7), true, true},
        {"a NUL alone", Bytes("\0", 1), false, false},
        {"NULs alone", Bytes("\0\0\0\0", 4), false, false},
        {"two NULs first", Bytes("\0\0p\0", 4), true, false},
        {"two characters without a NUL between", Bytes("p\0ab\0", 5), true, false},
        {"a line end where a NUL belongs", Bytes("p\0a\n\0", 5), true, false},
        {"a NUL at the third byte", Bytes("pa\0c\0k\0", 7), true, false},
        {"after a UTF-8 mark", Bytes("\xEF\xBB\xBFp\0a\0", 7), true, false},
    };
    for (const After& c : cases) {
        SCOPED_TRACE(c.name);
        bool unicode = false;
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            SCOPED_TRACE("cut " + std::to_string(cut));
            // After the cut the bytes come one at a time. "p\0a" can go on with a NUL, which looks
            // like UTF-16, or with "b", which does not, so both cases pass only if Add does not
            // ask to stop at the "a".
            const FileText read = ReadInPieces(c.file, cut, 1, unicode);
            EXPECT_EQ(read.textAfterEnd, c.textAfterEnd);
            EXPECT_EQ(read.looksLikeUtf16, c.looksLikeUtf16);
        }
    }
}

} // namespace
