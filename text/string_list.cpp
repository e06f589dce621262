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

std::vector<std::string_view> SplitLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    // The next CR and the next LF, each found again only once the lines have passed it.
    std::size_t cr = text.find('\r');
    std::size_t lf = text.find('\n');
    std::size_t start = 0;
    while (start < text.size()) {
        if (cr < start)
            cr = text.find('\r', start);
        if (lf < start)
            lf = text.find('\n', start);
        const std::size_t end = std::min({cr, lf, text.size()});
        lines.push_back(text.substr(start, end - start));
        // A CR directly followed by an LF is one break.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

AnsiString TextOfLines(AnsiString text)
{
    // A text that already has the form, such as a filled template whose values end in
    // CR LF, is kept as it is: a project file of a large package is not held twice.
    if (IsJoined(text))
        return text;
    return JoinLines(SplitLines(text));
}
