#include "text/device_names.h"

#include <string>

namespace {

bool IsDelimiter(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// One part of a path: the name before its first '.', without trailing blanks.
bool IsDevicePart(std::string_view part)
{
    part = part.substr(0, part.find('.'));
    while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
    if (part.size() < 3 || part.size() > 4)
        return false;
    std::string name;
    for (const char c : part)
        name += Upper(c);
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
        return true;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
           name[3] >= '1' && name[3] <= '9';
}

} // namespace

bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte)
{
    // Read from the start, so that a delimiter that is the second byte of a double-byte
    // character does not end a part.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsDelimiter(path[i])) {
            if (IsDevicePart(path.substr(start, i - start)))
                return true;
            start = i + 1;
        } else if (static_cast<unsigned char>(path[i]) >= 0x80 && i + 1 < path.size() &&
                   isLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
        }
    }
    return false;
}
