/*
 * Maps text one byte at a time through the caller's function, with no regard for double-byte
 * characters.
 */
#include "text/letter_case.h"

AnsiString UpperCased(std::string_view s, UpperMapping upper)
{
    AnsiString cased(s);
    for (char& c : cased)
        c = static_cast<char>(upper(static_cast<unsigned char>(c)));
    return cased;
}

bool EqualsUpperCase(std::string_view a, std::string_view b, UpperMapping upper)
{
    // Each byte maps to one byte, so different lengths never match; b[i] below relies on this.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
