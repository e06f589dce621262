#include "text/string_list.h"

#include "text/exceptions.h"
#include "text/platform.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

constexpr char kLineBreak[] = "\r\n";

}  // namespace

void TStringList::Insert(std::size_t index, AnsiString line)
{
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

AnsiString TStringList::Text() const
{
    std::size_t size = 0;
    for (const AnsiString& line : lines_)
        size += line.size() + 2;
    AnsiString text;
    text.reserve(size);
    for (const AnsiString& line : lines_) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

void TStringList::SetText(std::string_view text)
{
    lines_.clear();
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        lines_.emplace_back(start, static_cast<std::size_t>(p - start));
        if (p < end) {
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
        }
    }
}

void TStringList::LoadFromFile(const AnsiString& path)
{
    FileHandle file(platform::OpenForReading(path));
    if (!file)
        throw EFOpenError("Cannot open file " + path);
    AnsiString content;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(file.get()))
        throw EReadError("Stream read error");
    SetText(content);
}

void TStringList::SaveToFile(const AnsiString& path) const
{
    FileHandle file(platform::OpenForWriting(path));
    if (!file)
        throw EFCreateError("Cannot create file " + path);
    bool complete = true;
    for (const AnsiString& line : lines_) {
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() ||
            std::fwrite(kLineBreak, 1, 2, file.get()) != 2) {
            complete = false;
            break;
        }
    }
    // fclose flushes the last buffer: its failure is a short write too.
    if (std::fclose(file.release()) != 0)
        complete = false;
    if (!complete)
        throw EWriteError("Stream write error");
}
