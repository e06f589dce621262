#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <string_view>

/// Fills a project template without handing it to printf. "%%" gives '%'; "%s" may carry
/// flags from "-+ #0", a width and a precision of decimal digits, and takes the next
/// value. '-' justifies left, padding is always blanks, and the precision keeps at most
/// that many bytes of the value. Any other '%' sequence, or more "%s" than values,
/// throws ETemplateError with a message naming templateName and the sequence.
AnsiString FormatTemplate(std::string_view text, const std::string_view* values,
                          std::size_t valueCount, const AnsiString& templateName);
