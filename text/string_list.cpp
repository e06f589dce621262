#include "text/string_list.h"

namespace {

/// True when the text is already every line followed by CR LF, with no NUL.
bool IsJoined(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\0' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) ||
            (c == '\n' && (at == 0 || text[at - 1] != '\r')))
            return false;
    }
    return text.empty() || text.back() == '\n';
}

} // namespace

std::vector<std::string_view> SplitLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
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
