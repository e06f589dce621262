#include "text/utf8.h"

#include "text/text_reader.h"

#include <cstdint>
#include <cstring>

namespace {

/// The index of the first byte at or after at that is not ASCII, or text.size().
std::size_t SkipAscii(std::string_view text, std::size_t at)
{
    // Eight bytes at a time: nearly all of a package source is ASCII.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & kHighBits) != 0)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

/// The length of the well-formed UTF-8 sequence that begins at text[at], which is not
/// ASCII; 0 when there is none, and then in *prefix the length of the longest start of
/// one (at least 1).
std::size_t SequenceSize(std::string_view text, std::size_t at, std::size_t* prefix)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t size = 0;
    unsigned char low = 0x80; // the range of the second byte, which rules out overlong
    unsigned char high = 0xBF; // forms, surrogates and values above 0x10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    std::size_t good = 1;
    for (; size != 0 && good < size && at + good < text.size(); ++good) {
        const auto next = static_cast<unsigned char>(text[at + good]);
        if (next < (good == 1 ? low : 0x80) || next > (good == 1 ? high : 0xBF))
            break;
    }
    *prefix = good;
    return good == size ? size : 0;
}

} // namespace

bool IsAscii(std::string_view text)
{
    return SkipAscii(text, 0) == text.size();
}

namespace {

/// The first byte sequence at or after at that is not UTF-8 or is a character XML does
/// not allow, and its length (see MarkIllFormedUtf8); text.size() when there is none.
std::size_t FindUnreadable(std::string_view text, std::size_t at, std::size_t* length)
{
    for (at = SkipAscii(text, at); at < text.size(); at = SkipAscii(text, at)) {
        std::size_t prefix = 0;
        const std::size_t size = SequenceSize(text, at, &prefix);
        // U+FFFE and U+FFFF are UTF-8, but no character XML or a text may hold.
        const bool excluded = size == 3 && text.compare(at, 2, "\xEF\xBF") == 0 &&
                              static_cast<unsigned char>(text[at + 2]) >= 0xBE;
        if (size == 0 || excluded) {
            *length = excluded ? size : prefix;
            return at;
        }
        at += size;
    }
    return text.size();
}

} // namespace

bool IsReadableUtf8(std::string_view text)
{
    std::size_t length = 0;
    return FindUnreadable(text, 0, &length) == text.size();
}

void MarkIllFormedUtf8(std::string& text)
{
    std::string marked; // made only once an ill-formed sequence is found
    std::size_t copied = 0; // the text before this is in marked
    std::size_t length = 0;
    for (std::size_t at = FindUnreadable(text, 0, &length); at < text.size();
         at = FindUnreadable(text, at, &length)) {
        marked.append(text, copied, at - copied);
        marked += kUnreadable;
        at += length;
        copied = at;
    }
    if (marked.empty())
        return;
    marked.append(text, copied, std::string::npos);
    text.swap(marked);
}
