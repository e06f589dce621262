#include "text/string_list.h"

#include <algorithm>

namespace {

/// True when the text is already every line followed by CR LF, with no NUL: every LF
/// follows a CR, every CR comes before an LF, and the text ends with one.
bool IsJoined(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
        if (lf == 0 || text[lf - 1] != '\r')
            return false;
    }
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
         cr = text.find('\r', cr + 1)) {
        if (cr + 1 == text.size() || text[cr + 1] != '\n')
            return false;
    }
    return text.empty() || text.back() == '\n';
}

} // namespace

LineReader::LineReader(std::string_view text)
    : text_(text.substr(0, text.find('\0'))), cr_(text_.find('\r')), lf_(text_.find('\n'))
{
}

bool LineReader::Next(std::string_view& line)
{
    if (start_ >= text_.size())
        return false;
    if (cr_ < start_)
        cr_ = text_.find('\r', start_);
    if (lf_ < start_)
        lf_ = text_.find('\n', start_);
    const std::size_t end = std::min({cr_, lf_, text_.size()});
    line = text_.substr(start_, end - start_);
    // A CR directly followed by an LF is one break.
    start_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return true;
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
    // The size is counted first, so that the text is held once more and no bigger.
    std::size_t size = 0;
    LineReader counter(text);
    for (std::string_view line; counter.Next(line);)
        size += line.size() + 2;
    AnsiString joined;
    joined.reserve(size);
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);) {
        joined += line;
        joined += "\r\n";
    }
    return joined;
}
