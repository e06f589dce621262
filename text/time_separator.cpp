/*
 * Picks the character between hours and minutes, from a separator string or from a strftime
 * format's first time conversion, falling back to ':'.
 */
#include "text/time_separator.h"

char TimeSeparatorOf(std::string_view separator)
{
    if (separator.size() != 1)
        return ':';
    const char c = separator[0];
    // Bytes from 0x80 up fail all four ranges whether char is signed or not.
    const bool punctuation = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
                             (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
    return punctuation ? c : ':';
}

char TimeSeparatorOfFormat(std::string_view format)
{
    const char* p = format.data();
    const char* const end = p + format.size();
    while (p < end) {
        if (*p++ != '%')
            continue;
        // Flags and modifiers between the '%' and the conversion.
        while (p < end && std::string_view("-_0^#EO").find(*p) != std::string_view::npos)
            ++p;
        if (p == end)
            break;
        // Taking the second '%' of "%%" here keeps the H in "%%H" from counting as an hour.
        const char conversion = *p++;
        if (conversion == 'T' || conversion == 'R' || conversion == 'r')
            return ':';
        if (conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l') {
            // "%H.%M" yields "."; a format ending at the hour yields an empty piece, hence ':'.
            const char* next = p;
            while (next < end && *next != '%')
                ++next;
            return TimeSeparatorOf(std::string_view(p, static_cast<std::size_t>(next - p)));
        }
    }
    return ':';
}

bool IsCLocaleName(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}
