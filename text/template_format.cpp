/*
 * Fills a template in two passes: ParseTemplate checks the whole text and cuts it into steps, then
 * FormatTemplate appends each step's literal and value to the result. A malformed sequence
 * therefore throws through Reject before any output is built. Values are taken strictly in order,
 * one for each "%s", and fewer "%s" than values is accepted.
 */
#include "text/template_format.h"

#include "text/exceptions.h"

#include <algorithm>
#include <climits>

namespace {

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
            // A tab after the percent sign, byte 9, is shown as \x09: high half 0, low half 9.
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
        // Once the number is too large, the digits are still passed over but no longer added, so
        // the caller's message quotes the whole number. 2147483647 is accepted where int has 32
        // bits, 2147483648 is not. No digits at all gives 0 and true.
        if (fits)
            value = value * 10 + static_cast<std::size_t>(*it - '0');
        fits = fits && value <= static_cast<std::size_t>(INT_MAX);
    }
    return fits;
}

} // namespace

std::vector<TemplateStep> ParseTemplate(std::string_view text, std::size_t valueCount,
                                        const AnsiString& templateName)
{
    std::vector<TemplateStep> steps;
    std::size_t nextValue = 0;
    const char* it = text.data();
    const char* const end = it + text.size();
    const char* literal = it;
    while (it < end) {
        const char* percent = std::find(it, end, '%');
        if (percent == end)
            break;
        it = percent + 1;
        TemplateStep step;
        if (it < end && *it == '%') {
            // The literal runs through the first '%' and the next one starts after the second:
            // "50%% off" gives "50%" and then " off".
            step.literal = std::string_view(literal, static_cast<std::size_t>(it - literal));
            steps.push_back(step);
            literal = ++it;
            continue;
        }
        step.literal = std::string_view(literal, static_cast<std::size_t>(percent - literal));

        for (; it < end; ++it) {
            // Only '-' changes the result; the other flags are read and ignored. In "%05s" the 0
            // is taken here as a flag, leaving a width of 5 padded with blanks.
            if (*it == '-')
                step.leftJustify = true;
            else if (*it != '+' && *it != ' ' && *it != '#' && *it != '0')
                break;
        }
        if (it < end && *it == '*')
            Reject(templateName, text, percent, it + 1, "a '*' width is not supported in");
        if (!ParseNumber(it, end, step.width))
            Reject(templateName, text, percent, it, "the width is too large in");
        if (it < end && *it == '.') {
            ++it;
            // Set even when no digits follow, so "%.s" has precision 0 and shows nothing of its
            // value, though it still uses one up.
            step.hasPrecision = true;
            if (it < end && *it == '*')
                Reject(templateName, text, percent, it + 1, "a '*' precision is not supported in");
            if (!ParseNumber(it, end, step.precision))
                Reject(templateName, text, percent, it, "the precision is too large in");
        }
        // Must come before the conversion letter is read below, as the sequence may stop at the
        // end of the text. A line break also ends it, which keeps the break out of the quoted
        // sequence.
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
        // Tested before the index is handed out, so step.value stays below valueCount and
        // FormatTemplate can index values without a check.
        if (nextValue == valueCount)
            Reject(
                templateName, text, percent, it,
                ("more than " + std::to_string(valueCount) + " values are asked for by").c_str());
        step.hasValue = true;
        step.value = nextValue++;
        steps.push_back(step);
        literal = it;
    }
    if (literal < end)
        steps.push_back({std::string_view(literal, static_cast<std::size_t>(end - literal))});
    return steps;
}

AnsiString FormatTemplate(std::string_view text, const std::string_view* values,
                          std::size_t valueCount, const AnsiString& templateName)
{
    const std::vector<TemplateStep> steps = ParseTemplate(text, valueCount, templateName);
    // An estimate that spares most regrowth: wide padding can exceed it, and the string then grows
    // by itself.
    std::size_t reserve = text.size();
    for (std::size_t i = 0; i < valueCount; ++i)
        reserve += values[i].size();
    AnsiString out;
    out.reserve(reserve);
    for (const TemplateStep& step : steps) {
        out.append(step.literal.data(), step.literal.size());
        if (!step.hasValue)
            continue;
        const std::string_view value = values[step.value];
        // Padding is measured against the bytes shown, not the full value: "%-6.3s" with "abcde"
        // shows "abc" followed by 3 blanks.
        const std::size_t padding = step.Padding(value.size());
        if (!step.leftJustify)
            out.append(padding, ' ');
        out.append(value.data(), step.Shown(value.size()));
        if (step.leftJustify)
            out.append(padding, ' ');
    }
    return out;
}
