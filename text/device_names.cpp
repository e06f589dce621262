#include "text/device_names.h"

namespace {

/// One part of a path: the name before its first '.', without trailing blanks.
bool IsDevicePart(std::string_view part)
{
    part = part.substr(0, part.find('.'));
    while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsUpperCase(part, device, AsciiUpper))
            return true;
    }
    // COM1 to COM9 and LPT1 to LPT9.
    return part.size() == 4 && part[3] >= '1' && part[3] <= '9' &&
           (EqualsUpperCase(part.substr(0, 3), "COM", AsciiUpper) ||
            EqualsUpperCase(part.substr(0, 3), "LPT", AsciiUpper));
}

} // namespace

bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte)
{
    // Read from the start, so that a delimiter that is the second byte of a double-byte
    // character does not end a part.
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += CharSize(path, i, isLeadByte)) {
        if (IsPathDelimiter(path[i])) {
            if (IsDevicePart(path.substr(start, i - start)))
                return true;
            start = i + 1;
        }
    }
    return IsDevicePart(path.substr(start));
}
