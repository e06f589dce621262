#include "text/file_names.h"

#include <string>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

struct Marks {
    std::size_t lastDelimiter = kNone;
    std::size_t extensionDot = kNone; // the last dot after lastDelimiter
};

/// Reads the path from its start, so that the second byte of a double-byte character
/// is never taken for a delimiter or a dot.
Marks FindMarks(std::string_view path, LeadByteTest isLeadByte)
{
    Marks marks;
    for (std::size_t i = 0; i < path.size(); i += CharSize(path, i, isLeadByte)) {
        if (IsPathDelimiter(path[i])) {
            marks.lastDelimiter = i;
            marks.extensionDot = kNone;
        } else if (path[i] == '.') {
            marks.extensionDot = i;
        }
    }
    return marks;
}

} // namespace

AnsiString ChangeFileExt(std::string_view path, std::string_view ext, LeadByteTest isLeadByte)
{
    const std::string_view stem = WithoutExtension(path, isLeadByte);
    AnsiString result;
    result.reserve(stem.size() + ext.size());
    result.append(stem.data(), stem.size());
    result.append(ext.data(), ext.size());
    return result;
}

std::string_view WithoutExtension(std::string_view path, LeadByteTest isLeadByte)
{
    return path.substr(0, FindMarks(path, isLeadByte).extensionDot);
}

std::string_view ExtractFileExt(std::string_view path, LeadByteTest isLeadByte)
{
    const std::size_t dot = FindMarks(path, isLeadByte).extensionDot;
    return dot == kNone ? std::string_view() : path.substr(dot);
}

std::string_view ExtractFileName(std::string_view path, LeadByteTest isLeadByte)
{
    const std::size_t delimiter = FindMarks(path, isLeadByte).lastDelimiter;
    return delimiter == kNone ? path : path.substr(delimiter + 1);
}

std::string_view NameOnly(std::string_view path, LeadByteTest isLeadByte)
{
    const Marks marks = FindMarks(path, isLeadByte);
    const std::size_t start = marks.lastDelimiter == kNone ? 0 : marks.lastDelimiter + 1;
    // With no extension the count is past the end, and substr stops there.
    return path.substr(start, marks.extensionDot - start);
}

AnsiString TemporaryFileName(std::string_view target, unsigned long long seed,
                             LeadByteTest isLeadByte)
{
    // The name's length in characters, as the limits of Windows count it: a double-byte
    // character is one.
    const std::string_view name = ExtractFileName(target, isLeadByte);
    const std::string_view folder = target.substr(0, target.size() - name.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size() && length < 12; i += CharSize(name, i, isLeadByte))
        ++length;
    // splitmix64, so that seeds that differ in a few bits give unrelated names.
    unsigned long long mixed = seed + 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    static const char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    AnsiString path(folder);
    if (length > 0)
        path += '~';
    for (std::size_t i = 1; i < length; ++i) {
        path += kCharacters[mixed % 36];
        mixed /= 36;
    }
    return path;
}
