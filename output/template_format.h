#pragma once

#include "text/ansi_string.h"

#include <string_view>
#include <vector>

/// Fills a project template without handing it to printf, and returns the text.
/// "%%" gives '%'; "%s" may carry flags from "-+ #0", a width and a precision of
/// decimal digits, and takes the next value. '-' justifies left, padding is always
/// blanks, and the precision keeps at most that many bytes of the value. Any other '%'
/// sequence, or more "%s" than values, throws ETemplateError naming templateName, the
/// line and the sequence. The text is a line list's: every line ends in CR LF.
///   "[%5s|%-4s|%.2s] 100%%" with {"ab", "c", "xyz"} => "[   ab|c   |xy] 100%"
AnsiString FormatTemplate(std::string_view text, const std::vector<std::string_view>& values,
                          const AnsiString& templateName);
