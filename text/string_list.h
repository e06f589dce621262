#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// An ordered, unsorted list of lines; duplicates are kept.
///
/// The lines are kept as they are saved, in one string: every line followed by CR LF.
/// The list's text is then the string itself, and a text that already has that form
/// becomes a list without being copied.
class TStringList {
public:
    std::size_t Count() const { return starts_.size(); }

    /// The line without its CR LF; valid until the list changes.
    std::string_view Get(std::size_t index) const
    {
        const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
        return std::string_view(text_).substr(starts_[index], end - starts_[index] - 2);
    }

    void Add(std::string_view line);
    void Clear();

    /// Makes room for that many lines and bytes of text (two a line for its CR LF), so
    /// that a list filled line by line is not copied as it grows. Room that is never
    /// used is never touched, so a generous guess costs nothing.
    void Reserve(std::size_t lines, std::size_t textBytes);

    /// Every line followed by CR LF; valid until the list changes.
    std::string_view Text() const { return text_; }

    /// Replaces the content with text split into lines: a line ends at CR LF, CR or LF
    /// (LF CR is two breaks), a NUL ends the text, and a final break adds no empty line.
    ///   "a\r\nb\n" => {a, b},  "a\n\rb" => {a, "", b},  "a\0b" => {a}
    void SetText(std::string text);

private:
    std::string text_;
    std::vector<std::size_t> starts_; // where each line begins in text_
};
