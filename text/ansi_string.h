#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A byte string in the system code page.
using AnsiString = std::string;

/// Tells whether a byte is the first of a double-byte character.
using LeadByteTest = bool (*)(unsigned char);

/// The system code page's upper-case mapping of one byte.
using UpperMapping = unsigned char (*)(unsigned char);

/// The two rules of the system code page that the text rules depend on. The system
/// decides them; everything that reads text takes them as a value.
struct CodePage {
    LeadByteTest isLeadByte;
    UpperMapping upper;
    bool utf8 = false; // the text is UTF-8, whose characters TextCharSize steps over
};

/// The number of bytes of the character that begins at s[at]: 2 for the lead byte of a
/// double-byte character with its second byte present, else 1. Every lead byte is above
/// 0x7F, so an ASCII byte is always a character of its own.
inline std::size_t CharSize(std::string_view s, std::size_t at, LeadByteTest isLeadByte)
{
    const auto c = static_cast<unsigned char>(s[at]);
    return c > 0x7F && at + 1 < s.size() && isLeadByte(c) ? 2 : 1;
}

/// The number of bytes of the character that begins at s[at] in the code page: in UTF-8
/// the lead byte and the continuation bytes that follow it (1 for a byte that begins no
/// complete sequence), else as CharSize gives it.
///   ("\xC3\xA9x", 0) in UTF-8 => 2,  ("\xC3x", 0) in UTF-8 => 1
std::size_t TextCharSize(std::string_view s, std::size_t at, const CodePage& codePage);

/// 'a' to 'z' made upper case; every other byte as it is.
inline unsigned char AsciiUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

/// Removes leading and trailing characters with codes 0 to 32, without copying.
///   "  a b\t" => "a b",  "\x01x\x1f" => "x"
std::string_view TrimView(std::string_view s);

/// The text with each byte mapped by upper.
///   ("Vcl50", AsciiUpper) => "VCL50"
AnsiString UpperCased(std::string_view s, UpperMapping upper);

/// True when a and b are the same once both are upper-cased by upper.
///   ("Contains", "CONTAINS") => true,  (".dcr", ".DCR") => true,  ("GR32", "gr3") => false
bool EqualsUpperCase(std::string_view a, std::string_view b, UpperMapping upper);

/// The text with every control byte (codes 0 to 31 and 127) written as \xNN, so that it
/// can stand in a one-line message. In UTF-8 text (utf8) the C1 controls (U+0080 to
/// U+009F), the direction marks (U+200E, U+200F) and the direction overrides and isolates
/// (U+202A to U+202E, U+2066 to U+2069) are written so too, each of their bytes, and so is
/// a byte that begins no UTF-8 character; in a code page they are other characters.
///   "a\nb" => "a\x0Ab",  ("\xC2\x9B", utf8) => "\xC2\x9B" in text,  ("\xE9", utf8) => "\xE9"
AnsiString Printable(std::string_view s, bool utf8);
