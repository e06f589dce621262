#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string file;
    std::string text;
    bool utf16;
};

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

const Case kCases[] = {
    {"bytes", "package P;\r\n", "package P;\r\n", false},
    {"bytes end at a NUL byte", std::string("a\r\nb\0c", 6), "a\r\nb", false},
    {"empty", "", "", false},
    {"one byte of a mark is a byte", "\xFF", "\xFF", false},
    {"half a mark is bytes", std::string("\xFF\x41\0\x42", 4), "\xFF\x41", false},
    {"the UTF-8 mark stays", "\xEF\xBB\xBFp", "\xEF\xBB\xBFp", false},
    {"little-endian, mark dropped", std::string("\xFF\xFEp\0\xE4\0\xAC\x20", 8),
     "p\xC3\xA4\xE2\x82\xAC", true},
    {"big-endian, mark dropped", std::string("\xFE\xFF\0p\0\xE4\x20\xAC", 8),
     "p\xC3\xA4\xE2\x82\xAC", true},
    {"only the mark", "\xFF\xFE", "", true},
    {"surrogate pair, little-endian", std::string("\xFF\xFE\x3D\xD8\0\xDE", 6), "\xF0\x9F\x98\x80",
     true},
    {"surrogate pair, big-endian", std::string("\xFE\xFF\xD8\x3D\xDE\0", 6), "\xF0\x9F\x98\x80",
     true},
    {"high surrogate without its low one", std::string("\xFF\xFE\x3D\xD8\x61\0", 6),
     kReplacement + "a", true},
    {"low surrogate alone", std::string("\xFF\xFE\0\xDE\x61\0", 6), kReplacement + "a", true},
    {"high surrogate at the end", "\xFF\xFE\x3D\xD8", kReplacement, true},
    {"odd byte count", std::string("\xFF\xFE\x61\0\x62", 5), "a" + kReplacement, true},
    {"NUL bytes inside characters", std::string("\xFE\xFF\0a\x01\0", 6), "a\xC4\x80", true},
    {"a NUL character ends the text", std::string("\xFF\xFE\x61\0\0\0\x62\0", 8), "a", true},
    {"NUL after a high surrogate", std::string("\xFF\xFE\x3D\xD8\0\0\x62\0", 8), kReplacement,
     true},
};

/// Reads the file as the platforms do, until its end or until Add says the text has
/// ended: a first piece of the given size (which may be empty), then pieces of the other.
std::string ReadInPieces(const std::string& file, std::size_t first, std::size_t then, bool& utf16)
{
    TextReader reader;
    std::size_t at = 0;
    std::size_t piece = first;
    while (at < file.size() && !reader.Add(std::string_view(file).substr(at, piece))) {
        at += piece;
        piece = then;
    }
    utf16 = reader.IsUtf16();
    return reader.Finish();
}

TEST(TextReader, BytesUpToANulOrUtf16FromItsMarkAsUtf8)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool utf16 = false;
        EXPECT_EQ(ReadInPieces(c.file, 1, 1, utf16), c.text) << "a byte at a time";
        EXPECT_EQ(utf16, c.utf16);
        // In two pieces cut at every place, the whole file at once among them.
        for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
            EXPECT_EQ(ReadInPieces(c.file, cut, c.file.size(), utf16), c.text) << "cut " << cut;
            EXPECT_EQ(utf16, c.utf16) << "cut " << cut;
        }
    }
}

TEST(TextReader, ReadingStopsAtTheEndOfTheText)
{
    TextReader bytes;
    EXPECT_FALSE(bytes.Add("ab"));
    EXPECT_TRUE(bytes.Add(std::string("c\0d", 3)));
    EXPECT_TRUE(bytes.Add("never read"));
    EXPECT_EQ(bytes.Finish(), "abc");

    TextReader utf16;
    EXPECT_FALSE(utf16.Add("\xFE"));
    EXPECT_FALSE(utf16.Add(std::string("\xFF\0", 2)));
    EXPECT_TRUE(utf16.Add(std::string("a\0\0x", 4)));
    EXPECT_EQ(utf16.Finish(), "a");
}

} // namespace
