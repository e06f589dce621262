#include "output/template_format.h"

#include "text/exceptions.h"

#include <algorithm>
#include <climits>

namespace {

[[noreturn]] void Reject(const AnsiString& templateName, std::string_view text,
                         const char* sequenceStart, const char* sequenceEnd, const char* what)
{
    const auto before = static_cast<std::size_t>(sequenceStart - text.data());
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + before, '\n'));
    const std::string_view sequence(sequenceStart,
                                    static_cast<std::size_t>(sequenceEnd - sequenceStart));
    throw ETemplateError("Template " + templateName + ", line " + std::to_string(line) + ": " +
                         what + " \"" + AnsiString(sequence) + "\"");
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

} // namespace

AnsiString FormatTemplate(std::string_view text, const std::vector<std::string_view>& values,
                          const AnsiString& templateName)
{
    std::size_t size = text.size();
    for (const std::string_view value : values)
        size += value.size();
    AnsiString out;
    out.reserve(size);

    std::size_t nextValue = 0;
    const char* it = text.data();
    const char* const end = it + text.size();
    while (it < end) {
        const char* const percent = std::find(it, end, '%');
        out.append(it, percent);
        if (percent == end)
            break;
        it = percent + 1;
        if (it < end && *it == '%') {
            out += '%';
            ++it;
            continue;
        }

        bool leftJustify = false;
        for (; it < end && std::string_view("-+ #0").find(*it) != std::string_view::npos; ++it)
            leftJustify = leftJustify || *it == '-';
        if (it < end && *it == '*')
            Reject(templateName, text, percent, it + 1, "a '*' width is not supported in");
        std::size_t width = 0;
        if (!ParseNumber(it, end, width))
            Reject(templateName, text, percent, it, "the width is too large in");
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (it < end && *it == '.') {
            ++it;
            hasPrecision = true;
            if (it < end && *it == '*')
                Reject(templateName, text, percent, it + 1, "a '*' precision is not supported in");
            if (!ParseNumber(it, end, precision))
                Reject(templateName, text, percent, it, "the precision is too large in");
        }
        if (it == end || *it == '\r' || *it == '\n')
            Reject(templateName, text, percent, it, "incomplete conversion");
        if (*it != 's') {
            const bool lengthModifier =
                std::string_view("hlLqjztI").find(*it) != std::string_view::npos;
            Reject(templateName, text, percent, it + 1,
                   lengthModifier ? "length modifiers are not supported in"
                                  : "only \"%s\" and \"%%\" are supported, not");
        }
        ++it;
        if (nextValue == values.size())
            Reject(templateName, text, percent, it,
                   ("more than " + std::to_string(values.size()) + " values are asked for by")
                       .c_str());

        const std::string_view value = values[nextValue++];
        const std::size_t shown = hasPrecision ? std::min(value.size(), precision) : value.size();
        const std::size_t padding = width > shown ? width - shown : 0;
        if (!leftJustify)
            out.append(padding, ' ');
        out.append(value.data(), shown);
        if (leftJustify)
            out.append(padding, ' ');
    }
    return out;
}
