#include "text/ansi_string.h"

#include "text/platform.h"

AnsiString Trim(const AnsiString& s)
{
    return AnsiString(TrimView(s));
}

std::string_view TrimView(std::string_view s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

AnsiString UpperCase(const AnsiString& s)
{
    AnsiString result(s);
    for (char& c : result)
        c = static_cast<char>(platform::UpperChar(static_cast<unsigned char>(c)));
    return result;
}

std::size_t Pos(const AnsiString& sub, const AnsiString& s)
{
    if (sub.empty() || s.empty())
        return 0;
    const std::size_t at = s.find(sub);
    return at == AnsiString::npos ? 0 : at + 1;
}

AnsiString SubString(const AnsiString& s, long long start, long long count)
{
    if (start < 1)
        start = 1;
    const auto size = static_cast<long long>(s.size());
    if (start > size || count <= 0)
        return AnsiString();
    return s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

void Delete(AnsiString& s, long long position, long long count)
{
    const auto size = static_cast<long long>(s.size());
    if (position < 1 || position > size || count <= 0)
        return;
    s.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

bool EndsWithSeparator(const AnsiString& s)
{
    return !s.empty() && (s.back() == ',' || s.back() == ';');
}
