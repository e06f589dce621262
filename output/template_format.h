#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// How many values plain "%s" conversions take, in order, at most.
constexpr std::size_t kSequentialValues = 6;

/// Fills a project template without handing it to printf, and returns the text.
/// "%%" gives '%'; "%s" may carry flags from "-+ #0", a width and a precision of
/// decimal digits, and takes the next of the first six values. "%N$s", N from 1 to 10
/// written right after the '%', takes value N instead, wherever and as often as it
/// stands, with the same flags, width and precision after the "N$"; it does not move
/// the sequence of plain ones. '-' justifies left, padding is always blanks, and the
/// precision keeps at most that many bytes of the value. Any other '%' sequence, more
/// plain "%s" than the first six values, or a value number beyond the values, throws
/// ETemplateError naming templateName, the line and the sequence. The text is a line
/// list's: every line ends in CR LF.
///   "[%5s|%-4s|%.2s] 100%%" with {"ab", "c", "xyz"} => "[   ab|c   |xy] 100%"
///   "%s %3$s %s %1$-3s|" with {"a", "b", "c"} => "a c b a  |"
AnsiString FormatTemplate(std::string_view text, const std::vector<std::string_view>& values,
                          const AnsiString& templateName);
