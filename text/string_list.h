#pragma once

#include "text/ansi_string.h"
#include "text/block_allocator.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// An ordered, unsorted list of lines; duplicates are kept.
///
/// The lines live in one buffer, as they would be saved: every line followed by CR LF.
/// A package of a million units is then two allocations instead of a million, the text
/// and the saved file are the buffer itself, and a file with CR LF line ends loads
/// without being copied line by line. Adding at the end is cheap; Put and Insert move
/// the text after the line.
class TStringList {
public:
    std::size_t Count() const { return starts_.size(); }

    /// A copy of the line.
    AnsiString Get(std::size_t index) const { return AnsiString(View(index)); }

    /// The line without copying it; valid until the list changes.
    std::string_view View(std::size_t index) const
    {
        const std::size_t start = starts_[index];
        const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
        return std::string_view(text_.data() + start, end - start - 2);
    }

    void Put(std::size_t index, std::string_view line);
    void Add(std::string_view line);
    void Insert(std::size_t index, std::string_view line);
    /// Empties the list; the room it had stays for refilling it.
    void Clear();

    /// Makes room for that many lines and bytes of text (two a line for its CR LF), so
    /// that a list filled line by line is not moved as it grows. Room that is never
    /// used is never touched.
    void Reserve(std::size_t lines, std::size_t textBytes);

    /// Every line followed by CR LF.
    AnsiString Text() const { return AnsiString(TextView()); }

    /// Text() without copying it; valid until the list changes.
    std::string_view TextView() const { return std::string_view(text_.data(), text_.size()); }

    /// Replaces the content with text split into lines: breaks are CR LF, CR or LF
    /// (LF CR is two), a NUL ends the text, and a final break adds no empty line.
    void SetText(std::string_view text);

    /// Replaces the content with the whole file, split like SetText. Throws EFOpenError
    /// "Cannot open file <path>" when it cannot be opened.
    void LoadFromFile(const AnsiString& path);

    /// Creates or truncates the file and writes Text() to it. Throws EFCreateError
    /// "Cannot create file <path>", or EWriteError "Stream write error" on a short write.
    void SaveToFile(const AnsiString& path) const;

private:
    /// Indexes text_ in place when it already has the saved form; false otherwise.
    bool IndexSavedText();

    std::vector<char, BlockAllocator<char>> text_;
    std::vector<std::size_t, BlockAllocator<std::size_t>> starts_;
};
