#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// Fills a project template without handing it to printf. "%%" gives '%'; "%s" may carry
/// flags from "-+ #0", a width and a precision of decimal digits, and takes the next
/// value. '-' justifies left, padding is always blanks, and the precision keeps at most
/// that many bytes of the value. Any other '%' sequence, or more "%s" than values,
/// throws ETemplateError with a message naming templateName and the sequence.
AnsiString FormatTemplate(std::string_view text, const std::string_view* values,
                          std::size_t valueCount, const AnsiString& templateName);

/// One step of filling a template: literal text, then a value when hasValue. A "%%"
/// ends a step without a value, its first '%' being the last byte of the literal.
struct TemplateStep {
    std::string_view literal; // copied as it is
    bool hasValue = false;
    std::size_t value = 0; // index of the value
    bool leftJustify = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;

    /// How many bytes of a value of the given size are shown.
    std::size_t Shown(std::size_t size) const
    {
        return hasPrecision && size > precision ? precision : size;
    }
    /// The blanks beside a value of the given size.
    std::size_t Padding(std::size_t size) const
    {
        const std::size_t shown = Shown(size);
        return width > shown ? width - shown : 0;
    }
};

/// Splits a template into its steps, rejecting it as FormatTemplate does, so that
/// nothing needs to be written before the template is known to be good. The literals
/// point into text.
std::vector<TemplateStep> ParseTemplate(std::string_view text, std::size_t valueCount,
                                        const AnsiString& templateName);
