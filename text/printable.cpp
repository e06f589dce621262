#include "text/printable.h"

namespace {

/// The bytes of the control or direction character of UTF-8 text that begins at s[at], or
/// 0 when none begins there.
std::size_t Utf8ControlSize(std::string_view s, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u;
    };
    if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)
        return 2; // U+0080 to U+009F
    if (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F))
        return 3; // U+200E, U+200F
    if (byte(0) == 0xE2 && byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE)
        return 3; // U+202A to U+202E
    if (byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9)
        return 3; // U+2066 to U+2069
    return 0;
}

/// UTF-8 text, for stepping over its characters.
const CodePage kUtf8Text = {nullptr, nullptr, true};

void AppendHex(AnsiString& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

} // namespace

AnsiString Printable(std::string_view s, bool utf8)
{
    AnsiString out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size(); ++at) {
        const auto c = static_cast<unsigned char>(s[at]);
        // In UTF-8 a byte that begins no character (a file name saved in a code page) is
        // shown as the terminal could not show it, and a character is taken whole.
        const std::size_t character = utf8 && c >= 0x80 ? TextCharSize(s, at, kUtf8Text) : 1;
        if (c < 32 || c == 127 || (c >= 0x80 && utf8 && character == 1)) {
            AppendHex(out, c);
        } else if (const std::size_t size = utf8 && c >= 0xC2 ? Utf8ControlSize(s, at) : 0) {
            for (std::size_t i = 0; i < size; ++i)
                AppendHex(out, static_cast<unsigned char>(s[at + i]));
            at += size - 1;
        } else {
            out.append(s, at, character);
            at += character - 1;
        }
    }
    return out;
}
