#pragma once

// A second, deliberately plain reading of the line-list and template rules, written
// apart from text/ so that the fuzz targets can hold the real code against it.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace model {

/// The lines of a text: breaks are CR LF, CR or LF, a NUL ends the text, and a final
/// break adds no empty line.
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun that no break has ended yet
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

/// Every line followed by CR LF.
inline std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

/// The text of a file as the tool reads it: the bytes, unless they begin with a UTF-16
/// byte-order mark (FF FE little-endian, FE FF big-endian); then the characters after it
/// up to the first NUL character, in UTF-8, with U+FFFD for a surrogate without its
/// partner and for a last odd byte.
inline std::string FileText(const std::string& bytes)
{
    const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
    if (!little && bytes.compare(0, 2, "\xFE\xFF") != 0)
        return bytes;
    std::vector<unsigned> units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(little ? a + 256 * b : 256 * a + b);
    }
    const bool odd = bytes.size() % 2 != 0;
    std::vector<unsigned> codes;
    bool ended = false;
    for (std::size_t i = 0; i < units.size() && !ended; ++i) {
        const unsigned u = units[i];
        const bool high = u >= 0xD800 && u < 0xDC00;
        const bool low = u >= 0xDC00 && u < 0xE000;
        const bool paired = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                            units[i + 1] < 0xE000;
        if (paired) {
            codes.push_back(0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            codes.push_back(0xFFFD);
        } else if (u == 0) {
            ended = true;
        } else {
            codes.push_back(u);
        }
    }
    if (!ended && odd)
        codes.push_back(0xFFFD);
    std::string text;
    for (const unsigned c : codes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 + c / 64);
            text += static_cast<char>(0x80 + c % 64);
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 + c / 4096);
            text += static_cast<char>(0x80 + c / 64 % 64);
            text += static_cast<char>(0x80 + c % 64);
        } else {
            text += static_cast<char>(0xF0 + c / 262144);
            text += static_cast<char>(0x80 + c / 4096 % 64);
            text += static_cast<char>(0x80 + c / 64 % 64);
            text += static_cast<char>(0x80 + c % 64);
        }
    }
    return text;
}

/// What saving a text through a line list writes.
inline std::string Normalise(const std::string& text)
{
    return JoinLines(SplitLines(text));
}

/// One piece of a template: literal text, or one "%s" with its width and precision.
struct Piece {
    bool isValue = false;
    std::string literal;
    bool left = false;
    long long width = 0;
    long long precision = -1; // -1 when there is none
};

/// Splits a template, the text of a line list, into pieces. False when the formatter
/// must reject it: any '%' that neither "%%" nor a "%s" with flags "-+ #0", width and
/// precision digits starts, a width or precision beyond INT_MAX, or more "%s" than
/// values. After a rejection, pieces holds what came before the rejected sequence and
/// rejectedAt (when given) the offset of its '%'.
inline bool ParseTemplate(const std::string& text, std::size_t valueCount,
                          std::vector<Piece>& pieces, std::size_t* rejectedAt = nullptr)
{
    const std::string flags = "-+ #0";
    pieces.clear();
    std::size_t values = 0;
    Piece literal;
    std::size_t i = 0;
    auto digit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    while (i < text.size()) {
        if (text[i] != '%') {
            literal.literal += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            literal.literal += '%';
            i += 2;
            continue;
        }
        Piece value;
        value.isValue = true;
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '\0' && flags.find(text[j]) != std::string::npos) {
            if (text[j] == '-')
                value.left = true;
            ++j;
        }
        bool tooLarge = false;
        for (; digit(j); ++j) {
            value.width = value.width * 10 + (text[j] - '0');
            if (value.width > INT_MAX) {
                tooLarge = true;
                value.width = INT_MAX;
            }
        }
        if (j < text.size() && text[j] == '.') {
            value.precision = 0;
            for (++j; digit(j); ++j) {
                value.precision = value.precision * 10 + (text[j] - '0');
                if (value.precision > INT_MAX) {
                    tooLarge = true;
                    value.precision = INT_MAX;
                }
            }
        }
        if (tooLarge || j == text.size() || text[j] != 's' || ++values > valueCount) {
            if (rejectedAt)
                *rejectedAt = i;
            return false;
        }
        pieces.push_back(literal);
        literal = Piece();
        pieces.push_back(value);
        i = j + 1;
    }
    pieces.push_back(literal);
    return true;
}

/// The text of parsed pieces with the values put in: each value cut to its precision and
/// padded with blanks to its width, on the left unless '-' was given.
inline std::string Fill(const std::vector<Piece>& pieces, const std::vector<std::string>& values)
{
    std::string out;
    std::size_t next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.isValue) {
            out += piece.literal;
            continue;
        }
        std::string value = values[next++];
        if (piece.precision >= 0 && value.size() > static_cast<std::size_t>(piece.precision))
            value.resize(static_cast<std::size_t>(piece.precision));
        const std::size_t width = static_cast<std::size_t>(piece.width);
        const std::string padding(width > value.size() ? width - value.size() : 0, ' ');
        out += piece.left ? value + padding : padding + value;
    }
    return out;
}

/// The largest width asked for, to keep fuzz inputs from asking for gigabytes of padding.
inline long long LargestWidth(const std::vector<Piece>& pieces)
{
    long long largest = 0;
    for (const Piece& piece : pieces)
        largest = std::max(largest, piece.width);
    return largest;
}

} // namespace model
