#include "text/string_list.h"

namespace {

struct LineEnd {
    std::size_t end; // one past the line's last byte
    std::size_t next; // where the next line begins
};

/// The one rule for splitting text into lines: a line runs to the first CR or LF, and
/// a CR directly followed by LF is one break.
LineEnd FindLineEnd(std::string_view text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    std::size_t next = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        ++next;
    return {end, next < text.size() ? next : text.size()};
}

} // namespace

void TStringList::Add(std::string_view line)
{
    starts_.push_back(text_.size());
    text_.append(line.data(), line.size());
    text_ += "\r\n";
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

void TStringList::SetText(std::string text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);

    std::vector<std::size_t> starts;
    bool savedForm = true; // every line ends in CR LF
    for (std::size_t start = 0; start < text.size();) {
        const LineEnd line = FindLineEnd(text, start);
        starts.push_back(start);
        savedForm = savedForm && line.next == line.end + 2;
        start = line.next;
    }
    starts_ = std::move(starts);
    if (savedForm) {
        text_ = std::move(text);
        return;
    }
    text_.clear();
    text_.reserve(text.size() + 2 * starts_.size());
    for (std::size_t& start : starts_) {
        const LineEnd line = FindLineEnd(text, start);
        const std::size_t from = start;
        start = text_.size();
        text_.append(text, from, line.end - from);
        text_ += "\r\n";
    }
}
