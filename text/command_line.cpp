/*
 * Splits a command line in one pass from left to right, building each word as it goes. Quotes only
 * switch the blank test off and on, so a"b c"d is the one word ab cd, and an unclosed quote runs
 * to the end of the line.
 */
#include "text/command_line.h"

#include "text/code_page.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          bool (*isLeadByte)(unsigned char))
{
    std::vector<std::string> words;
    const char* p = commandLine.data();
    const char* const end = p + commandLine.size();
    for (;;) {
        while (p < end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        // A word starts at its first non-blank, so a lone "" is an empty word.
        std::string word;
        bool quoted = false;
        while (p < end && (quoted || !IsBlank(*p))) {
            // The second byte of a double-byte character can be 0x5C, the code of a backslash, so
            // the pair is copied before the tests below look at single bytes.
            const std::size_t size =
                CharSize(std::string_view(p, static_cast<std::size_t>(end - p)), 0, isLeadByte);
            if (size == 2) {
                word.append(p, 2);
                p += 2;
            } else if (*p == '\\' && p + 1 < end && p[1] == '"') {
                word += '"';
                p += 2;
            } else if (*p == '"') {
                quoted = !quoted;
                ++p;
            } else {
                word += *p++;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}
