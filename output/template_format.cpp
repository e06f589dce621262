#include "output/template_format.h"

#include "text/exceptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

/// How many values plain "%s" conversions take, in order, at most.
constexpr std::size_t kSequentialValues = IndexOf(ProjectValue::kFileEntries) + 1;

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

/// Reads decimal digits, none giving 0; nothing when the number does not fit an int, as
/// printf allows.
std::optional<std::size_t> ParseNumber(const char*& it, const char* end)
{
    std::size_t value = 0;
    bool fits = true;
    for (; it < end && *it >= '0' && *it <= '9'; ++it) {
        if (fits)
            value = value * 10 + static_cast<std::size_t>(*it - '0');
        fits = fits && value <= static_cast<std::size_t>(INT_MAX);
    }
    return fits ? std::optional<std::size_t>(value) : std::nullopt;
}

/// Reads the value number of a positional conversion, digits and '$' right after the
/// '%', and returns it (SIZE_MAX for one beyond an int); nothing, and it unmoved, when
/// none stands there. A number is written plainly: no leading zero.
std::optional<std::size_t> ParsePosition(const char*& it, const char* end)
{
    const char* digits = it;
    const std::size_t number = ParseNumber(digits, end).value_or(SIZE_MAX);
    if (digits == it || *it == '0' || digits == end || *digits != '$')
        return std::nullopt;
    it = digits + 1;
    return number;
}

/// The size of the character of a value written for XML at text[at]: a whole entity, or
/// a character of the code page.
std::size_t XmlCharSize(std::string_view text, std::size_t at, const CodePage& codePage)
{
    if (text[at] == '&') {
        const std::size_t semicolon = text.find(';', at);
        if (semicolon != std::string_view::npos)
            return semicolon + 1 - at;
    }
    return TextCharSize(text, at, codePage);
}

/// What a conversion shows of a value: its first bytes, and how many characters (or
/// bytes) they are, counted as far as the width needs them.
struct Shown {
    std::size_t bytes;
    std::size_t characters;
};

Shown ShownPart(const TemplateValue& value, std::optional<std::size_t> precision, std::size_t width)
{
    const std::string_view text = value.text;
    if (!value.xml) {
        const std::size_t bytes = precision ? std::min(text.size(), *precision) : text.size();
        return {bytes, bytes};
    }
    // Without a precision the whole value is shown, and its characters are counted only
    // up to the width.
    const std::size_t counted = precision ? *precision : width;
    Shown shown{0, 0};
    while (shown.bytes < text.size() && shown.characters < counted) {
        shown.bytes += XmlCharSize(text, shown.bytes, *value.xml);
        ++shown.characters;
    }
    if (!precision)
        shown.bytes = text.size();
    return shown;
}

/// One "%s" or "%N$s" of a template.
struct Conversion {
    std::size_t value; // the index of the value it takes
    bool leftJustify;
    std::size_t width;
    std::optional<std::size_t> precision;
};

/// Reads a template with valueCount values and hands literal(text) each stretch of text
/// as it is written ("%%" as "%") and conversion(c) each conversion, in order. Throws
/// ETemplateError naming templateName for the first sequence that is refused.
template <class Literal, class Convert>
void ReadTemplate(std::string_view text, std::size_t valueCount, const AnsiString& templateName,
                  Literal literal, Convert conversion)
{
    const std::size_t sequentialValues = std::min(valueCount, kSequentialValues);
    std::size_t nextValue = 0;
    const char* it = text.data();
    const char* const end = it + text.size();
    while (it < end) {
        // memchr passes over many bytes at a time, std::find one.
        const void* const found = std::memchr(it, '%', static_cast<std::size_t>(end - it));
        const char* const percent = found ? static_cast<const char*>(found) : end;
        literal(std::string_view(it, static_cast<std::size_t>(percent - it)));
        if (percent == end)
            break;
        it = percent + 1;
        if (it < end && *it == '%') {
            literal(std::string_view("%"));
            ++it;
            continue;
        }

        const std::optional<std::size_t> position = ParsePosition(it, end);
        bool leftJustify = false;
        for (; it < end && std::string_view("-+ #0").find(*it) != std::string_view::npos; ++it)
            leftJustify = leftJustify || *it == '-';
        if (it < end && *it == '*')
            Reject(templateName, text, percent, it + 1, "a '*' width is not supported in");
        const std::optional<std::size_t> width = ParseNumber(it, end);
        if (!width)
            Reject(templateName, text, percent, it, "the width is too large in");
        std::optional<std::size_t> precision;
        if (it < end && *it == '.') {
            ++it;
            if (it < end && *it == '*')
                Reject(templateName, text, percent, it + 1, "a '*' precision is not supported in");
            precision = ParseNumber(it, end);
            if (!precision)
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
        if (position && *position > valueCount) {
            Reject(
                templateName, text, percent, it,
                ("the template's values are numbered 1 to " + std::to_string(valueCount) + ", not")
                    .c_str());
        }
        if (!position && nextValue + 1 > sequentialValues)
            Reject(templateName, text, percent, it,
                   ("more than " + std::to_string(sequentialValues) + " values are asked for by")
                       .c_str());
        conversion(
            Conversion{position ? *position - 1 : nextValue++, leftJustify, *width, precision});
    }
}

} // namespace

std::vector<bool> TemplateValuesUsed(std::string_view text, std::size_t valueCount,
                                     const AnsiString& templateName)
{
    std::vector<bool> used(valueCount);
    ReadTemplate(
        text, valueCount, templateName, [](std::string_view) {},
        [&](const Conversion& c) { used[c.value] = true; });
    return used;
}

AnsiString FormatTemplate(std::string_view text, const std::vector<TemplateValue>& values,
                          const AnsiString& templateName)
{
    std::size_t size = text.size();
    for (const TemplateValue& value : values)
        size += value.text.size();
    AnsiString out;
    out.reserve(size);
    ReadTemplate(
        text, values.size(), templateName, [&](std::string_view literal) { out += literal; },
        [&](const Conversion& c) {
            const TemplateValue& value = values[c.value];
            if (!value.refusal.empty())
                throw EValueError(AnsiString(value.refusal));
            const Shown shown = ShownPart(value, c.precision, c.width);
            const std::size_t padding = c.width > shown.characters ? c.width - shown.characters : 0;
            if (!c.leftJustify)
                out.append(padding, ' ');
            out.append(value.text.data(), shown.bytes);
            if (c.leftJustify)
                out.append(padding, ' ');
        });
    return out;
}
