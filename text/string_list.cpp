#include "text/string_list.h"

#include "text/letter_case.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

/// True when the text is already every line followed by CR LF, with no NUL: every LF
/// follows a CR, every CR comes before an LF, and the text ends with one.
bool IsJoined(std::string_view text)
{
    if (text.empty())
        return true;
    if (text.back() != '\n' || std::memchr(text.data(), '\0', text.size()))
        return false;
    // A search a line for its LF and one for a CR before it: each passes over many bytes
    // at a time.
    const char* const end = text.data() + text.size();
    for (const char* line = text.data(); line < end;) {
        const auto lf =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (lf == line || lf[-1] != '\r' ||
            std::memchr(line, '\r', static_cast<std::size_t>(lf - 1 - line)))
            return false;
        line = lf + 1;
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
    // breaks: one counts, so that the text is held once more and no bigger, and one
    // writes. Each walk searches for the breaks, which passes over many bytes at a time.
    const std::string_view lines = std::string_view(text).substr(0, text.find('\0'));
    const char* const begin = lines.data();
    const char* const end = begin + lines.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    // A break that is not CR LF grows by a byte.
    std::size_t size = lines.size();
    for (const char* lf = next(begin, '\n'); lf != end; lf = next(lf + 1, '\n'))
        size += lf == begin || lf[-1] != '\r';
    for (const char* cr = next(begin, '\r'); cr != end; cr = next(cr + 1, '\r'))
        size += cr + 1 == end || cr[1] != '\n';
    const bool lastLineOpen = !lines.empty() && lines.back() != '\r' && lines.back() != '\n';
    if (lastLineOpen)
        size += 2;
    AnsiString joined(size, '\0');
    char* out = &joined[0];
    const char* cr = next(begin, '\r');
    const char* lf = next(begin, '\n');
    for (const char* line = begin; line < end;) {
        if (cr < line)
            cr = next(line, '\r');
        if (lf < line)
            lf = next(line, '\n');
        const char* const lineEnd = std::min(cr, lf);
        const auto length = static_cast<std::size_t>(lineEnd - line);
        std::memcpy(out, line, length);
        out += length;
        *out++ = '\r';
        *out++ = '\n';
        if (lineEnd == end)
            break;
        line = lineEnd + (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1);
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
