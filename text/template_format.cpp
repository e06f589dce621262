#include "text/template_format.h"

#include "text/exceptions.h"

#include <algorithm>
#include <climits>

namespace {

struct Conversion {
    bool leftJustify = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
};

[[noreturn]] void Reject(const AnsiString& templateName, std::string_view text,
                         const char* sequenceStart, const char* sequenceEnd, const char* what)
{
    std::size_t line = 1;
    for (const char* p = text.data(); p < sequenceStart; ++p) {
        // Count lines as the line list splits them: CR LF, CR or LF.
        if (*p == '\n' || (*p == '\r' && !(p + 1 < sequenceStart && p[1] == '\n')))
            ++line;
    }
    // Control bytes would break the one-line message; show them as hex escapes.
    AnsiString sequence;
    for (const char* p = sequenceStart; p < sequenceEnd; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127) {
            static const char kHex[] = "0123456789ABCDEF";
            sequence += "\\x";
            sequence += kHex[c >> 4];
            sequence += kHex[c & 15];
        } else {
            sequence += static_cast<char>(c);
        }
    }
    throw ETemplateError("Template " + templateName + ", line " + std::to_string(line) + ": " +
                         what + " \"" + sequence + "\"");
}

/// Reads decimal digits; false when the number does not fit an int, as printf allows.
bool ParseNumber(const char*& it, const char* end, std::size_t& value)
{
    value = 0;
    bool fits = true;
    for (; it < end && *it >= '0' && *it <= '9'; ++it) {
        if (fits)
            value = value * 10 + static_cast<std::size_t>(*it - '0');
        fits = fits && value <= static_cast<std::size_t>(INT_MAX);
    }
    return fits;
}

void AppendPadding(AnsiString& out, std::size_t count)
{
    out.append(count, ' ');
}

}  // namespace

AnsiString FormatTemplate(std::string_view text, const std::string_view* values,
                          std::size_t valueCount, const AnsiString& templateName)
{
    std::size_t reserve = text.size();
    for (std::size_t i = 0; i < valueCount; ++i)
        reserve += values[i].size();
    AnsiString out;
    out.reserve(reserve);

    std::size_t nextValue = 0;
    const char* it = text.data();
    const char* const end = it + text.size();
    while (it < end) {
        const char* percent = std::find(it, end, '%');
        out.append(it, static_cast<std::size_t>(percent - it));
        if (percent == end)
            break;
        it = percent + 1;
        if (it < end && *it == '%') {
            out += '%';
            ++it;
            continue;
        }

        Conversion conversion;
        for (; it < end; ++it) {
            if (*it == '-')
                conversion.leftJustify = true;
            else if (*it != '+' && *it != ' ' && *it != '#' && *it != '0')
                break;
        }
        if (it < end && *it == '*')
            Reject(templateName, text, percent, it + 1, "a '*' width is not supported in");
        if (!ParseNumber(it, end, conversion.width))
            Reject(templateName, text, percent, it, "the width is too large in");
        if (it < end && *it == '.') {
            ++it;
            conversion.hasPrecision = true;
            if (it < end && *it == '*')
                Reject(templateName, text, percent, it + 1, "a '*' precision is not supported in");
            if (!ParseNumber(it, end, conversion.precision))
                Reject(templateName, text, percent, it, "the precision is too large in");
        }
        if (it == end || *it == '\r' || *it == '\n')
            Reject(templateName, text, percent, it, "incomplete conversion");
        if (*it != 's') {
            const bool lengthModifier = std::string_view("hlLqjztI").find(*it) != std::string_view::npos;
            Reject(templateName, text, percent, it + 1,
                   lengthModifier ? "length modifiers are not supported in"
                                  : "only \"%s\" and \"%%\" are supported, not");
        }
        ++it;
        if (nextValue == valueCount)
            Reject(templateName, text, percent, it,
                   ("more than " + std::to_string(valueCount) + " values are asked for by").c_str());

        std::string_view value = values[nextValue++];
        if (conversion.hasPrecision && value.size() > conversion.precision)
            value = value.substr(0, conversion.precision);
        const std::size_t padding =
            conversion.width > value.size() ? conversion.width - value.size() : 0;
        if (!conversion.leftJustify)
            AppendPadding(out, padding);
        out.append(value.data(), value.size());
        if (conversion.leftJustify)
            AppendPadding(out, padding);
    }
    return out;
}
