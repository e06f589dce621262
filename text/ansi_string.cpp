#include "text/ansi_string.h"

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
