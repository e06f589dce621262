#include "text/file_names.h"

#include "text/letter_case.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

struct Marks {
    std::size_t lastDelimiter = kNone;
    std::size_t extensionDot = kNone; // the last dot after lastDelimiter
};

/// What a byte is to FindMarks, looked up once a byte.
enum ByteMark : unsigned char { kPlainByte, kDelimiterByte, kDotByte, kHighByte };

struct ByteMarks {
    constexpr ByteMarks()
    {
        for (unsigned c = 0; c < 0x100; ++c) {
            marks[c] = c > 0x7F                                ? kHighByte
                       : IsPathDelimiter(static_cast<char>(c)) ? kDelimiterByte
                       : c == '.'                              ? kDotByte
                                                               : kPlainByte;
        }
    }
    ByteMark marks[256] = {};
};

constexpr ByteMarks kByteMarks;

/// Reads the path from its start, so that the second byte of a double-byte character
/// is never taken for a delimiter or a dot.
Marks FindMarksFromStart(std::string_view path, LeadByteTest isLeadByte)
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

/// Reads the path from its end up to its last delimiter, which reads only its last
/// name. A byte up to 0x7F is never the first of a double-byte character, so a mark after
/// one is a mark; at a byte above 0x7F the path is read from its start.
Marks FindMarks(std::string_view path, LeadByteTest isLeadByte)
{
    Marks marks;
    for (std::size_t i = path.size(); i-- > 0;) {
        const ByteMark mark = kByteMarks.marks[static_cast<unsigned char>(path[i])];
        if (mark == kPlainByte)
            continue;
        if (mark == kDotByte) {
            if (marks.extensionDot == kNone)
                marks.extensionDot = i;
            continue;
        }
        if (mark == kHighByte || (i > 0 && static_cast<unsigned char>(path[i - 1]) > 0x7F))
            return FindMarksFromStart(path, isLeadByte);
        marks.lastDelimiter = i;
        return marks;
    }
    return marks;
}

} // namespace

AnsiString ChangeFileExt(std::string_view path, std::string_view ext, LeadByteTest isLeadByte)
{
    const std::string_view stem = WithoutExtension(path, isLeadByte);
    AnsiString result(stem.size() + ext.size(), '\0');
    stem.copy(&result[0], stem.size());
    ext.copy(&result[stem.size()], ext.size());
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

std::string_view ExtractFilePath(std::string_view path, LeadByteTest isLeadByte)
{
    return path.substr(0, path.size() - ExtractFileName(path, isLeadByte).size());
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

namespace {

/// The names of a full path, '.' dropped and '..' taking the name before it away, but
/// never the root: "" for a POSIX root or a path that begins with one delimiter, the drive
/// ("C:"), or for a network share the four names "", "", server and share.
///   "/w/./a/../X.dpk" => {"", "w", "X.dpk"},  "\\srv\sh\a" => {"", "", "srv", "sh", "a"}
struct PathNames {
    std::vector<std::string_view> names;
    std::size_t rootSize = 1;
};

PathNames SplitPath(std::string_view path, LeadByteTest isLeadByte)
{
    PathNames split;
    std::vector<std::string_view> raw;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size();) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            raw.push_back(path.substr(start, i - start));
            start = ++i;
        } else {
            i += CharSize(path, i, isLeadByte);
        }
    }
    if (raw.size() >= 4 && raw[0].empty() && raw[1].empty())
        split.rootSize = 4;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string_view name = raw[i];
        if (i < split.rootSize)
            split.names.push_back(name);
        else if (name == "..") {
            if (split.names.size() > split.rootSize)
                split.names.pop_back();
        } else if (!name.empty() && name != ".")
            split.names.push_back(name);
    }
    return split;
}

bool SameName(std::string_view a, std::string_view b, UpperMapping fold)
{
    return fold ? EqualsUpperCase(a, b, fold) : a == b;
}

/// The number of leading names the two have in common, or none when their roots differ.
std::size_t CommonNames(const PathNames& a, const PathNames& b, UpperMapping fold)
{
    if (a.rootSize != b.rootSize)
        return 0;
    std::size_t common = 0;
    while (common < a.names.size() && common < b.names.size() &&
           SameName(a.names[common], b.names[common], fold))
        ++common;
    return common < a.rootSize ? 0 : common;
}

} // namespace

AnsiString RelativePath(std::string_view file, std::string_view target, UpperMapping fold,
                        LeadByteTest isLeadByte)
{
    PathNames from = SplitPath(file, isLeadByte);
    if (from.names.size() > from.rootSize)
        from.names.pop_back(); // the file's own name: the path starts from its folder
    const PathNames to = SplitPath(target, isLeadByte);
    const std::size_t common = CommonNames(from, to, fold);
    AnsiString path;
    if (common == 0) {
        // Another root: the full path, which a make file reads from anywhere.
        for (std::size_t i = 0; i < to.names.size(); ++i)
            path.append(i == 0 ? "" : "\\").append(to.names[i]);
        return path;
    }
    for (std::size_t i = common; i < from.names.size(); ++i)
        path += "..\\";
    for (std::size_t i = common; i < to.names.size(); ++i)
        path.append(i == common ? "" : "\\").append(to.names[i]);
    return path;
}

AnsiString PathKey(std::string_view path, UpperMapping fold, LeadByteTest isLeadByte)
{
    AnsiString key;
    key.reserve(path.size());
    const PathNames split = SplitPath(path, isLeadByte);
    for (std::size_t i = 0; i < split.names.size(); ++i)
        key.append(i == 0 ? "" : "\\").append(split.names[i]);
    return fold ? FoldedFileName(key, fold, isLeadByte) : key;
}

bool IsAbsolutePath(std::string_view path)
{
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
           (path.size() >= 2 && path[1] == ':') || path.substr(0, 2) == "$(";
}

AnsiString RebasedPath(std::string_view path, const PathRebase& rebase, LeadByteTest isLeadByte)
{
    if (rebase.to.empty() || IsAbsolutePath(path) ||
        PathKey(rebase.from, rebase.fold, isLeadByte) ==
            PathKey(rebase.to, rebase.fold, isLeadByte))
        return AnsiString(path);
    AnsiString target = rebase.from;
    target.append("\\").append(path);
    // RelativePath names a target from the folder of a file: any name in rebase.to.
    return RelativePath(rebase.to + "\\*", target, rebase.fold, isLeadByte);
}

AnsiString FoldedFileName(std::string_view path, UpperMapping upper, LeadByteTest isLeadByte)
{
    AnsiString key(path);
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t size = CharSize(key, at, isLeadByte);
        if (size == 1)
            key[at] = key[at] == '/'
                          ? '\\'
                          : static_cast<char>(upper(static_cast<unsigned char>(key[at])));
        at += size;
    }
    return key;
}
