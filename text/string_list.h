#pragma once

#include "text/ansi_string.h"

#include <string_view>
#include <vector>

/// A line list: ordered, unsorted, duplicates kept.
using TStringList = std::vector<AnsiString>;

/// The lines of a text, as views into it: a line ends at CR LF, CR or LF (LF CR is two
/// breaks), a NUL ends the text, and a final break adds no empty line.
///   "a\r\nb\n" => {a, b},  "a\n\rb" => {a, "", b},  "a\0b" => {a}
std::vector<std::string_view> SplitLines(std::string_view text);

/// Every line followed by CR LF: the text of a line list, as it is saved.
///   {a, b} => "a\r\nb\r\n"
template <class Lines> AnsiString JoinLines(const Lines& lines)
{
    AnsiString text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

/// The text split into lines and joined again, so that every line ends in CR LF.
///   "a\rb" => "a\r\nb\r\n",  "" => ""
AnsiString TextOfLines(AnsiString text);
