#pragma once

#include "text/code_page.h"

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

/// A line list: ordered, unsorted, duplicates kept.
using TStringList = std::vector<AnsiString>;

/// Names in the order added, each once in any case of a code page's upper-case mapping;
/// the first spelling is kept.
///   Add «Release», «X», «RELEASE» => {Release, X}
class UniqueNames {
public:
    explicit UniqueNames(UpperMapping upper) : upper_(upper) {}

    /// Adds name unless it is there already; true when it was added.
    bool Add(std::string_view name);

    TStringList names;

private:
    UpperMapping upper_;
    std::unordered_set<AnsiString> keys_;
};

/// The lines of a text, one at a time, as views into it: a line ends at CR LF, CR or LF
/// (LF CR is two breaks), a NUL ends the text, and a final break adds no empty line.
///   "a\r\nb\n" => a, b;  "a\n\rb" => a, "", b;  "a\0b" => a
class LineReader {
public:
    explicit LineReader(std::string_view text);

    /// Sets line to the next line and returns true; false after the last.
    bool Next(std::string_view& line);

    /// Passes over the empty lines that come next, and returns how many there were.
    ///   after «a» of "a\n\r\n\nb" => 2, and the next line is «b»
    std::size_t SkipEmptyLines();

private:
    std::string_view text_;
    std::size_t start_ = 0;
    // The next CR and the next LF, each found again only once the lines have passed it.
    std::size_t cr_;
    std::size_t lf_;
};

/// The lines of a text, as LineReader reads them, in a list.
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
