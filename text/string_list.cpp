#include "text/string_list.h"

#include "text/exceptions.h"
#include "text/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// The size of an open file, as a first guess for reading it; 0 when it cannot be told.
std::size_t SizeHint(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(file);
    std::rewind(file);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

} // namespace

void TStringList::Put(std::size_t index, std::string_view line)
{
    const std::string_view old = View(index);
    if (std::less_equal<const char*>()(text_.data(), line.data()) &&
        std::less<const char*>()(line.data(), text_.data() + text_.size())) {
        Put(index, AnsiString(line)); // the new line is part of the old text
        return;
    }
    const std::size_t start = starts_[index];
    if (line.size() > old.size())
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(start + old.size()),
                     line.size() - old.size(), ' ');
    else
        text_.erase(text_.begin() + static_cast<std::ptrdiff_t>(start + line.size()),
                    text_.begin() + static_cast<std::ptrdiff_t>(start + old.size()));
    std::memcpy(text_.data() + start, line.data(), line.size());
    // Unsigned arithmetic wraps, so this also moves the later lines back.
    for (std::size_t i = index + 1; i < starts_.size(); ++i)
        starts_[i] = starts_[i] + line.size() - old.size();
}

void TStringList::Add(std::string_view line)
{
    if (std::less_equal<const char*>()(text_.data(), line.data()) &&
        std::less<const char*>()(line.data(), text_.data() + text_.size())) {
        Add(AnsiString(line));
        return;
    }
    const std::size_t start = text_.size();
    text_.resize(start + line.size() + 2);
    char* at = text_.data() + start;
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    starts_.push_back(start);
}

void TStringList::Insert(std::size_t index, std::string_view line)
{
    if (index == starts_.size()) {
        Add(line);
        return;
    }
    if (std::less_equal<const char*>()(text_.data(), line.data()) &&
        std::less<const char*>()(line.data(), text_.data() + text_.size())) {
        Insert(index, AnsiString(line));
        return;
    }
    const std::size_t start = starts_[index];
    const std::size_t size = line.size() + 2;
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(start), size, '\n');
    std::memcpy(text_.data() + start, line.data(), line.size());
    text_[start + line.size()] = '\r';
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(index), start);
    for (std::size_t i = index + 1; i < starts_.size(); ++i)
        starts_[i] += size;
}

void TStringList::Clear()
{
    text_.clear();
    starts_.clear();
}

void TStringList::Reserve(std::size_t lines, std::size_t textBytes)
{
    starts_.reserve(lines);
    text_.reserve(textBytes);
}

void TStringList::SetText(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);

    // Built aside and swapped in, as text may be this list's own.
    decltype(text_) lines;
    decltype(starts_) starts;
    lines.reserve(text.size() + 2);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        starts.push_back(lines.size());
        lines.insert(lines.end(), start, p);
        lines.push_back('\r');
        lines.push_back('\n');
        if (p < end) {
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
        }
    }
    text_.swap(lines);
    starts_.swap(starts);
}

bool TStringList::IndexSavedText()
{
    starts_.clear();
    const std::size_t size = text_.size();
    if (size == 0)
        return true;
    const char* const begin = text_.data();
    const char* const end = begin + size;
    if (size < 2 || end[-2] != '\r' || end[-1] != '\n')
        return false;
    if (std::memchr(begin, '\0', size) != nullptr)
        return false;
    starts_.reserve(static_cast<std::size_t>(std::count(begin, end, '\n')));
    for (const char* p = begin; p < end;) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lf == p || lf[-1] != '\r')
            return false;
        starts_.push_back(static_cast<std::size_t>(p - begin));
        p = lf + 1;
    }
    // Every line ends in CR LF; any other CR is a break of its own.
    return static_cast<std::size_t>(std::count(begin, end, '\r')) == starts_.size();
}

void TStringList::LoadFromFile(const AnsiString& path)
{
    FileHandle file(platform::OpenForReading(path));
    if (!file)
        throw EFOpenError("Cannot open file " + path);
    // Read into the list's own buffer in one go; one byte more than the size lets the
    // read that meets the end of the file do so without growing the buffer.
    text_.clear();
    starts_.clear();
    text_.resize(SizeHint(file.get()) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == text_.size())
            text_.resize(std::max<std::size_t>(2 * size, 65536));
        const std::size_t got = std::fread(text_.data() + size, 1, text_.size() - size, file.get());
        size += got;
        if (got == 0 || std::feof(file.get()) || std::ferror(file.get()))
            break;
    }
    if (std::ferror(file.get()))
        throw EReadError("Stream read error");
    text_.resize(size);
    if (!IndexSavedText()) {
        decltype(text_) raw;
        raw.swap(text_);
        SetText(std::string_view(raw.data(), raw.size()));
    }
}

void TStringList::SaveToFile(const AnsiString& path) const
{
    FileHandle file(platform::OpenForWriting(path));
    if (!file)
        throw EFCreateError("Cannot create file " + path);
    bool complete = std::fwrite(text_.data(), 1, text_.size(), file.get()) == text_.size();
    // fclose flushes the last buffer: its failure is a short write too.
    if (std::fclose(file.release()) != 0)
        complete = false;
    if (!complete)
        throw EWriteError("Stream write error");
}
