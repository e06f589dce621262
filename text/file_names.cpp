#include "text/file_names.h"

#include "text/platform.h"

namespace {

constexpr std::size_t kNone = AnsiString::npos;

enum PathByte : unsigned char { kOrdinary, kDelimiter, kDot };

struct PathBytes {
    unsigned char kind[256] = {};
    constexpr PathBytes()
    {
        kind[static_cast<unsigned char>('\\')] = kDelimiter;
        kind[static_cast<unsigned char>(':')] = kDelimiter;
        kind[static_cast<unsigned char>('/')] = kDelimiter;
        kind[static_cast<unsigned char>('.')] = kDot;
    }
};
constexpr PathBytes kPathBytes;

unsigned char KindOf(char c)
{
    return kPathBytes.kind[static_cast<unsigned char>(c)];
}

/// True when the system code page has double-byte characters. Only then can a byte that
/// looks like a delimiter or a dot be the second half of a character, so that a path
/// must be read from its start; otherwise the marks are found from its end.
bool HasLeadBytes()
{
    static const bool has = [] {
        for (unsigned c = 0x80; c <= 0xFF; ++c) {
            if (platform::IsLeadByte(static_cast<unsigned char>(c)))
                return true;
        }
        return false;
    }();
    return has;
}

struct Marks {
    std::size_t lastDelimiter = kNone;
    std::size_t lastDot = kNone; // only a dot after lastDelimiter
};

/// One forward pass, so that the trail byte of a double-byte character is skipped.
Marks ScanPath(std::string_view path)
{
    Marks marks;
    const std::size_t size = path.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (kPathBytes.kind[c] == kDelimiter) {
            marks.lastDelimiter = i;
            marks.lastDot = kNone;
        } else if (c == '.') {
            marks.lastDot = i;
        } else if (c >= 0x80 && platform::IsLeadByte(c)) {
            ++i; // lead bytes are never ASCII
        }
    }
    return marks;
}

/// Index of the last delimiter, or kNone.
std::size_t LastDelimiter(std::string_view path)
{
    if (HasLeadBytes())
        return ScanPath(path).lastDelimiter;
    std::size_t i = path.size();
    while (i > 0 && KindOf(path[i - 1]) != kDelimiter)
        --i;
    return i == 0 ? kNone : i - 1;
}

/// Index of the dot that starts the extension (the last dot after the last delimiter),
/// or kNone.
std::size_t ExtensionDot(std::string_view path)
{
    if (HasLeadBytes())
        return ScanPath(path).lastDot;
    std::size_t i = path.size();
    while (i > 0 && KindOf(path[i - 1]) == kOrdinary)
        --i;
    return i > 0 && path[i - 1] == '.' ? i - 1 : kNone;
}

} // namespace

AnsiString ExtractFileExt(const AnsiString& path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == kNone ? AnsiString() : path.substr(dot);
}

AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& ext)
{
    const std::string_view stem = WithoutExtension(path);
    AnsiString result;
    result.reserve(stem.size() + ext.size());
    result.append(stem.data(), stem.size());
    result += ext;
    return result;
}

AnsiString ExtractFileName(const AnsiString& path)
{
    return AnsiString(FileNameView(path));
}

AnsiString ExtractFilePath(const AnsiString& path)
{
    const std::size_t delimiter = LastDelimiter(path);
    return delimiter == kNone ? AnsiString() : path.substr(0, delimiter + 1);
}

std::string_view FileNameView(std::string_view path)
{
    const std::size_t delimiter = LastDelimiter(path);
    return delimiter == kNone ? path : path.substr(delimiter + 1);
}

std::string_view WithoutExtension(std::string_view path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == kNone ? path : path.substr(0, dot);
}
