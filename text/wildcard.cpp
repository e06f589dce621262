#include "text/wildcard.h"

#include <algorithm>
#include <cstddef>
#include <utility>

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

namespace {

/// The characters of a text, each as its bytes, folded: one character is one
/// entry, a double-byte character's bytes together.
std::vector<std::string> FoldedCharacters(std::string_view text, const CodePage& codePage,
                                          UpperMapping fold)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = TextCharSize(text, at, codePage);
        std::string character(text.substr(at, size));
        if (fold && size == 1)
            character[0] = static_cast<char>(fold(static_cast<unsigned char>(character[0])));
        characters.push_back(std::move(character));
        at += size;
    }
    return characters;
}

} // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern, const CodePage& codePage,
                     UpperMapping fold)
{
    const std::vector<std::string> text = FoldedCharacters(name, codePage, fold);
    const std::vector<std::string> wanted = FoldedCharacters(pattern, codePage, fold);
    // The classic matcher: on a mismatch, the last '*' takes one character more.
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starAt = wanted.size(); // none yet
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < wanted.size() && wanted[p] == "*") {
            starAt = p++;
            starText = t;
        } else if (p < wanted.size() && (wanted[p] == "?" || wanted[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt != wanted.size()) {
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < wanted.size() && wanted[p] == "*")
        ++p;
    return p == wanted.size();
}

std::vector<std::string> MatchingNames(std::vector<std::string> names, std::string_view pattern,
                                       const CodePage& codePage, UpperMapping fold)
{
    std::vector<std::pair<std::string, std::string>> matches; // folded name, name
    for (std::string& name : names) {
        if (MatchesWildcard(name, pattern, codePage, fold)) {
            std::string key;
            for (const std::string& character : FoldedCharacters(name, codePage, fold))
                key += character;
            matches.emplace_back(std::move(key), std::move(name));
        }
    }
    std::sort(matches.begin(), matches.end());
    std::vector<std::string> result;
    result.reserve(matches.size());
    for (auto& match : matches)
        result.push_back(std::move(match.second));
    return result;
}
