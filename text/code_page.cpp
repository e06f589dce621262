/*
 * Measures the character at a position, so that callers can step through text without splitting
 * one; at must lie inside s, since s[at] is read unchecked.
 */
#include "text/code_page.h"

std::size_t TextCharSize(std::string_view s, std::size_t at, const CodePage& codePage)
{
    if (!codePage.utf8)
        return CharSize(s, at, codePage.isLeadByte);
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t size = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
    if (at + size > s.size())
        return 1;
    // Each later byte must have the form 10xxxxxx.
    for (std::size_t next = at + 1; next < at + size; ++next) {
        if ((static_cast<unsigned char>(s[next]) & 0xC0) != 0x80)
            return 1;
    }
    return size;
}
