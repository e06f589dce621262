#include "text/file_names.h"

#include "text/platform.h"

namespace {

constexpr std::size_t kNone = AnsiString::npos;

struct Marks {
    std::size_t lastDelimiter = kNone;
    std::size_t lastDot = kNone;  // only a dot after lastDelimiter
};

/// One forward pass, so that the trail byte of a double-byte character is skipped.
Marks ScanPath(const AnsiString& path)
{
    Marks marks;
    const std::size_t size = path.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == '\\' || c == ':' || c == '/') {
            marks.lastDelimiter = i;
            marks.lastDot = kNone;
        } else if (c == '.') {
            marks.lastDot = i;
        } else if (platform::IsLeadByte(c)) {
            ++i;
        }
    }
    return marks;
}

}  // namespace

AnsiString ExtractFileExt(const AnsiString& path)
{
    const Marks marks = ScanPath(path);
    return marks.lastDot == kNone ? AnsiString() : path.substr(marks.lastDot);
}

AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& ext)
{
    const Marks marks = ScanPath(path);
    AnsiString result;
    const std::size_t keep = marks.lastDot == kNone ? path.size() : marks.lastDot;
    result.reserve(keep + ext.size());
    result.append(path, 0, keep);
    result += ext;
    return result;
}

AnsiString ExtractFileName(const AnsiString& path)
{
    const Marks marks = ScanPath(path);
    return marks.lastDelimiter == kNone ? path : path.substr(marks.lastDelimiter + 1);
}

AnsiString ExtractFilePath(const AnsiString& path)
{
    const Marks marks = ScanPath(path);
    return marks.lastDelimiter == kNone ? AnsiString() : path.substr(0, marks.lastDelimiter + 1);
}
