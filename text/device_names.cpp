#include "text/device_names.h"

#include "text/letter_case.h"

namespace {

/// The digit of COM1 to COM9 and LPT1 to LPT9, or one of the superscript digits.
bool IsDeviceDigit(std::string_view digit, const SuperscriptDigits& superscripts)
{
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9')
        return true;
    for (const AnsiString& superscript : superscripts) {
        if (!superscript.empty() && digit == superscript)
            return true;
    }
    return false;
}

/// One part of a path: the name before its first '.', without trailing blanks.
bool IsDevicePart(std::string_view part, const SuperscriptDigits& superscripts)
{
    part = part.substr(0, part.find('.'));
    while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsUpperCase(part, device, AsciiUpper))
            return true;
    }
    return part.size() > 3 &&
           (EqualsUpperCase(part.substr(0, 3), "COM", AsciiUpper) ||
            EqualsUpperCase(part.substr(0, 3), "LPT", AsciiUpper)) &&
           IsDeviceDigit(part.substr(3), superscripts);
}

} // namespace

bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte,
                  const SuperscriptDigits& superscripts)
{
    // Read from the start, so that a delimiter that is the second byte of a double-byte
    // character does not end a part.
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += CharSize(path, i, isLeadByte)) {
        if (IsPathDelimiter(path[i])) {
            if (IsDevicePart(path.substr(start, i - start), superscripts))
                return true;
            start = i + 1;
        }
    }
    return IsDevicePart(path.substr(start), superscripts);
}
