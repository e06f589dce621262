#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A byte string: text in the system code page, or UTF-8 where the tool has converted
/// it (the project file's text on Windows, once made).
using AnsiString = std::string;

/// Tells whether a byte is the first of a double-byte character.
using LeadByteTest = bool (*)(unsigned char);

/// The system code page's upper-case mapping of one byte.
using UpperMapping = unsigned char (*)(unsigned char);

/// The rules of the system code page that the text rules depend on, decided by the
/// system and passed to everything that reads text.
struct CodePage {
    LeadByteTest isLeadByte;
    UpperMapping upper;
    bool utf8 = false; // the text is UTF-8, whose characters TextCharSize steps over
};

/// The size of the character at s[at]: 2 for a lead byte with its second byte present,
/// else 1. Every lead byte is above 0x7F.
inline std::size_t CharSize(std::string_view s, std::size_t at, LeadByteTest isLeadByte)
{
    const auto c = static_cast<unsigned char>(s[at]);
    return c > 0x7F && at + 1 < s.size() && isLeadByte(c) ? 2 : 1;
}

/// The size of the character at s[at]: in UTF-8 a whole sequence (1 for a byte that
/// begins none), else as CharSize gives it.
///   ("\xC3\xA9x", 0) in UTF-8 => 2,  ("\xC3x", 0) in UTF-8 => 1
std::size_t TextCharSize(std::string_view s, std::size_t at, const CodePage& codePage);
