#include "text/string_list.h"

#include "text/letter_case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

/// True when no byte of the eight at p is below 0x0E, so none is a CR, an LF or a NUL:
/// 8 bytes of a line's text. (A tab or another control byte gives false as well.)
bool PlainWord(const char* p)
{
    // A byte of w is below n exactly when (w - n..) & ~w has its high bit.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return ((word - ones * 0x0E) & ~word & highs) == 0;
}

/// True when the text is already every line followed by CR LF, with no NUL: every LF
/// follows a CR, every CR comes before an LF, and the text ends with one.
bool IsJoined(std::string_view text)
{
    if (!text.empty() && text.back() != '\n')
        return false;
    // One walk over the bytes, eight at a time where they are all plain: a search a line
    // would cost more than the line on a text of many short lines.
    for (std::size_t at = 0; at < text.size(); ++at) {
        while (at + 8 <= text.size() && PlainWord(text.data() + at))
            at += 8;
        if (at == text.size())
            break;
        const char c = text[at];
        if (c == '\0' || c == '\n')
            return false;
        if (c == '\r') {
            if (at + 1 == text.size() || text[at + 1] != '\n')
                return false;
            ++at;
        }
    }
    return true;
}

} // namespace

LineReader::LineReader(std::string_view text)
    : text_(text.substr(0, text.find('\0'))), cr_(text_.find('\r')), lf_(text_.find('\n'))
{
}

bool LineReader::Next(std::string_view& line)
{
    const std::size_t size = text_.size();
    if (start_ >= size)
        return false;
    // A short line is found by looking at its bytes, a long one by searching: a call a
    // line would cost more than the line on a text of many short lines.
    std::size_t end = start_;
    const std::size_t near = std::min(size, start_ + 16);
    while (end < near && text_[end] != '\r' && text_[end] != '\n')
        ++end;
    if (end == near && end < size) {
        if (cr_ < end)
            cr_ = text_.find('\r', end);
        if (lf_ < end)
            lf_ = text_.find('\n', end);
        end = std::min({cr_, lf_, size});
    }
    line = text_.substr(start_, end - start_);
    // A CR directly followed by an LF is one break.
    start_ = end + (end + 1 < size && text_[end] == '\r' && text_[end + 1] == '\n' ? 2 : 1);
    return true;
}

std::size_t LineReader::SkipEmptyLines()
{
    std::size_t count = 0;
    for (; start_ < text_.size(); ++count) {
        if (text_[start_] == '\n')
            ++start_;
        else if (text_[start_] == '\r')
            start_ += start_ + 1 < text_.size() && text_[start_ + 1] == '\n' ? 2 : 1;
        else
            break;
    }
    return count;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);)
        lines.push_back(line);
    return lines;
}

AnsiString TextOfLines(AnsiString text)
{
    // A text that already has the form, such as a filled template whose values end in
    // CR LF, is kept as it is: a project file of a large package is not held twice.
    if (IsJoined(text))
        return text;
    // The lines as LineReader reads them, each ended by CR LF, made in two walks over the
    // bytes: one counts, so that the text is held once more and no bigger, and one
    // writes. A walk a line, on a text of short lines, would cost several times as much.
    const std::string_view lines = std::string_view(text).substr(0, text.find('\0'));
    std::size_t size = lines.size();
    for (std::size_t at = 0; at < lines.size(); ++at) {
        while (at + 8 <= lines.size() && PlainWord(lines.data() + at))
            at += 8;
        if (at == lines.size())
            break;
        if (lines[at] == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n')
            ++at;
        else if (lines[at] == '\r' || lines[at] == '\n')
            ++size;
    }
    const bool lastLineOpen = !lines.empty() && lines.back() != '\r' && lines.back() != '\n';
    if (lastLineOpen)
        size += 2;
    AnsiString joined(size, '\0');
    char* out = &joined[0];
    for (std::size_t at = 0; at < lines.size(); ++at) {
        for (; at + 8 <= lines.size() && PlainWord(lines.data() + at); at += 8, out += 8)
            std::memcpy(out, lines.data() + at, 8);
        if (at == lines.size())
            break;
        const char c = lines[at];
        if (c != '\r' && c != '\n') {
            *out++ = c;
            continue;
        }
        *out++ = '\r';
        *out++ = '\n';
        if (c == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n')
            ++at;
    }
    if (lastLineOpen) {
        *out++ = '\r';
        *out++ = '\n';
    }
    return joined;
}

bool UniqueNames::Add(std::string_view name)
{
    if (!keys_.insert(UpperCased(name, upper_)).second)
        return false;
    names.emplace_back(name);
    return true;
}
