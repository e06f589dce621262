/*
 * Byte-level helpers for text in a code page or in UTF-8: stepping over a character, trimming,
 * comparing in upper case and escaping control bytes. They read the caller's bytes through views;
 * TrimView returns a part of the view it was given, so its result is valid only as long as the
 * caller's text is.
 */
#include "text/ansi_string.h"

std::size_t TextCharSize(std::string_view s, std::size_t at, const CodePage& codePage)
{
    if (!codePage.utf8)
        return CharSize(s, at, codePage.isLeadByte);
    const auto lead = static_cast<unsigned char>(s[at]);
    // 0xC0, 0xC1 and bytes above 0xF4 begin no valid UTF-8 sequence, so they count as one byte, as
    // stray continuation bytes do.
    const std::size_t size = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
    if (at + size > s.size())
        return 1;
    for (std::size_t next = at + 1; next < at + size; ++next) {
        if ((static_cast<unsigned char>(s[next]) & 0xC0) != 0x80)
            return 1;
    }
    return size;
}

std::string_view TrimView(std::string_view s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

bool EqualsUpperCase(std::string_view a, std::string_view b, UpperMapping upper)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

AnsiString Printable(std::string_view s)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString out;
    out.reserve(s.size());
    for (const char byte : s) {
        // Where char is signed, 0xE9 would be negative and pass the test for codes below 32.
        const auto c = static_cast<unsigned char>(byte);
        if (c < 32 || c == 127) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += byte;
        }
    }
    return out;
}
