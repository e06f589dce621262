#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// An ordered, unsorted list of lines; duplicates are kept.
class TStringList {
public:
    std::size_t Count() const { return lines_.size(); }
    const AnsiString& Get(std::size_t index) const { return lines_[index]; }
    void Put(std::size_t index, AnsiString line) { lines_[index] = std::move(line); }
    void Add(AnsiString line) { lines_.push_back(std::move(line)); }
    void Insert(std::size_t index, AnsiString line);
    void Clear() { lines_.clear(); }

    /// Every line followed by CR LF.
    AnsiString Text() const;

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
    std::vector<AnsiString> lines_;
};
