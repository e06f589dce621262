#pragma once

// A second, deliberately plain reading of the line-list, package source, project file and
// template rules, written apart from the tool's code so that the fuzz targets can hold
// the real code against it. The code page is a single-byte one with ASCII upper-casing,
// or, where a function takes shiftJis, code page 932 for text in which every lead byte
// has a valid second byte (ValidShiftJis).

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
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

/// Stands in the model's text for a character that cannot be read. 0xFF never stands in
/// UTF-8, and every text is UTF-8 once read, so the model tells it apart by itself.
constexpr char kModelUnreadable = '\xFF';

/// Bytes taken as UTF-8: each sequence that is no UTF-8 becomes one kModelUnreadable, as
/// the longest start of a well-formed sequence it is. A start is one while the values it
/// may still become, with the rest of their bits all 0 or all 1, reach the range of its
/// length outside the surrogates.
inline std::string MarkNotUtf8(const std::string& bytes)
{
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC0 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF8 ? 4
                                                                 : 0;
        const unsigned lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        std::size_t taken = 1; // of a sequence that may still be well-formed
        for (std::size_t k = 2; length > 1 && k <= length && i + k <= bytes.size(); ++k) {
            const unsigned next = static_cast<unsigned char>(bytes[i + k - 1]);
            if (next < 0x80 || next > 0xBF)
                break;
            unsigned value = lead & (0x7F >> length);
            for (std::size_t j = 1; j < k; ++j)
                value = value << 6 | (static_cast<unsigned char>(bytes[i + j]) & 0x3F);
            const unsigned rest = 6 * static_cast<unsigned>(length - k);
            const unsigned least = value << rest;
            const unsigned most = least | ((1u << rest) - 1);
            const bool surrogate = least >= 0xD800 && most <= 0xDFFF;
            if (most < lowest[length] || least > 0x10FFFF || surrogate)
                break;
            taken = k;
        }
        if (length == 1) {
            text += bytes[i];
        } else if (length > 1 && taken == length) {
            text += bytes.substr(i, length);
        } else {
            text += kModelUnreadable;
        }
        i += taken;
    }
    return text;
}

/// The text of a file as the tool reads it natively: the bytes up to the first NUL, taken
/// as UTF-8 (MarkNotUtf8), unless they
/// begin with a byte-order mark (FF FE 00 00 UTF-32 little-endian, 00 00 FE FF UTF-32
/// big-endian, FF FE UTF-16 little-endian, FE FF UTF-16 big-endian); then the characters
/// after it up to the first NUL character, in UTF-8, without the marks repeated at its
/// start and without a last code unit cut short, and kModelUnreadable for a surrogate
/// without its partner or a UTF-32 value that is no character.
inline std::string FileText(const std::string& bytes)
{
    struct Form {
        const char* mark;
        std::size_t markSize, unitSize;
        bool little;
    };
    static const Form kForms[] = {{"\xFF\xFE\0\0", 4, 4, true},
                                  {"\0\0\xFE\xFF", 4, 4, false},
                                  {"\xFF\xFE", 2, 2, true},
                                  {"\xFE\xFF", 2, 2, false}};
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if (bytes.size() >= f.markSize && bytes.compare(0, f.markSize, f.mark, f.markSize) == 0) {
            form = &f;
            break;
        }
    }
    if (!form)
        return MarkNotUtf8(bytes.substr(0, bytes.find('\0')));
    std::vector<unsigned> units;
    for (std::size_t i = form->markSize; i + form->unitSize <= bytes.size(); i += form->unitSize) {
        unsigned u = 0;
        for (std::size_t k = 0; k < form->unitSize; ++k) {
            const unsigned b = static_cast<unsigned char>(bytes[i + k]);
            u |= form->little ? b << (8 * k) : b << (8 * (form->unitSize - 1 - k));
        }
        units.push_back(u);
    }
    const unsigned kBad = 0xFFFFFFFF;
    std::vector<unsigned> codes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned u = units[i];
        const bool high = u >= 0xD800 && u < 0xDC00;
        const bool low = u >= 0xDC00 && u < 0xE000;
        unsigned code = u;
        if (form->unitSize == 4) {
            if (high || low || u > 0x10FFFF)
                code = kBad;
        } else if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                   units[i + 1] < 0xE000) {
            code = 0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            code = kBad;
        }
        if (code == 0)
            break;
        if (code == 0xFEFF && codes.empty())
            continue;
        codes.push_back(code);
    }
    std::string text;
    for (const unsigned c : codes) {
        if (c == kBad) {
            text += kModelUnreadable;
        } else if (c < 0x80) {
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

/// True when the text of a file holds a character that cannot be read.
inline bool HasUnreadable(const std::string& text)
{
    return text.find(kModelUnreadable) != std::string::npos;
}

/// What saving a text through a line list writes.
inline std::string Normalise(const std::string& text)
{
    return JoinLines(SplitLines(text));
}

/// Characters 0 to 32 removed from both ends.
inline std::string Trim(const std::string& s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32)
        --last;
    return s.substr(first, last - first);
}

inline std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

/// A first byte of a double-byte character in code page 932.
inline bool ShiftJisLead(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

/// True when every lead byte of code page 932 in the text, read from its start, has a
/// second byte that code page 932 allows there: 0x40 to 0x7E or 0x80 to 0xFC. Such a
/// second byte is never a control byte, a blank, a quote, ',', ';', '.', ':', '/', '(' or
/// '*', but it may be '\', '{' or '}'.
inline bool ValidShiftJis(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!ShiftJisLead(text[i]))
            continue;
        if (i + 1 == text.size())
            return false;
        const auto second = static_cast<unsigned char>(text[++i]);
        if (second < 0x40 || second == 0x7F || second > 0xFC)
            return false;
    }
    return true;
}

/// Where the extension begins: the last '.' after the last '\\', ':' or '/'; in code page
/// 932 the path is read from its start, two bytes for each double-byte character.
inline std::size_t ExtensionAt(const std::string& path, bool shiftJis = false)
{
    if (!shiftJis) {
        const std::size_t dot = path.rfind('.');
        const std::size_t delimiter = path.find_last_of("\\:/");
        if (dot == std::string::npos || (delimiter != std::string::npos && dot < delimiter))
            return path.size();
        return dot;
    }
    std::size_t dot = path.size();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (ShiftJisLead(path[i]) && i + 1 < path.size())
            ++i;
        else if (path[i] == '\\' || path[i] == ':' || path[i] == '/')
            dot = path.size();
        else if (path[i] == '.')
            dot = i;
    }
    return dot;
}

inline std::string ChangeExt(const std::string& path, const std::string& ext, bool shiftJis = false)
{
    return path.substr(0, ExtensionAt(path, shiftJis)) + ext;
}

inline std::string FileName(const std::string& path)
{
    const std::size_t delimiter = path.find_last_of("\\:/");
    return delimiter == std::string::npos ? path : path.substr(delimiter + 1);
}

/// A unit whose comment after it names a form: its index in contains, the form's name
/// and its class ("" when none is named).
struct Form {
    std::size_t unit;
    std::string name, designClass;
};

/// What a package source names, and what its directives say.
struct Package {
    std::string name;
    std::vector<std::string> requires_, contains, resources;
    std::vector<std::string> resourceFiles; // of every $R and $RESOURCE directive
    std::vector<Form> forms;
    std::string description;
    bool designOnly = false, runOnly = false;
};

/// True when the text after a comment's opener begins with a conditional directive.
inline bool Conditional(const std::string& after)
{
    if (after.empty() || after[0] != '$')
        return false;
    std::string name;
    for (std::size_t i = 1; i < after.size() &&
                            (std::isalnum(static_cast<unsigned char>(after[i])) || after[i] == '_');
         ++i)
        name += after[i];
    name = Upper(name);
    for (const char* c : {"IF", "IFDEF", "IFNDEF", "IFOPT", "ELSE", "ELSEIF", "ENDIF", "IFEND"})
        if (name == c)
            return true;
    return false;
}

/// The text of a comment from just after its opener at line[start]: to its closer, or to
/// the end of the line.
inline std::string CommentText(const std::string& line, std::size_t start, bool brace,
                               bool shiftJis)
{
    std::size_t stop = start;
    while (stop < line.size() && !(brace ? line[stop] == '}' : line.compare(stop, 2, "*)") == 0))
        stop += shiftJis && ShiftJisLead(line[stop]) && stop + 1 < line.size() ? 2 : 1;
    return line.substr(start, stop - start);
}

/// The line without comments, each comment a blank and each conditional directive a CR
/// (which no line holds); comment carries a comment open at the line's start (1 brace,
/// 2 parenthesis) to the next line. Quotes end with the line. With comments given, each
/// other comment is a NUL (which no line holds either) and its text is added to them.
inline std::string WithoutComments(const std::string& line, int& comment, bool shiftJis = false,
                                   std::vector<std::string>* comments = nullptr)
{
    const auto opened = [&](std::size_t start, bool brace) {
        if (Conditional(line.substr(start)))
            return '\r';
        if (!comments)
            return ' ';
        comments->push_back(CommentText(line, start, brace, shiftJis));
        return '\0';
    };
    std::string text;
    bool quoted = false;
    for (std::size_t j = 0; j < line.size(); ++j) {
        const char c = line[j];
        const bool pair = j + 1 < line.size();
        if (shiftJis && pair && ShiftJisLead(c)) {
            // A double-byte character is text, or nothing inside a comment; its second
            // byte opens, closes and quotes nothing.
            if (comment == 0)
                text += line.substr(j, 2);
            ++j;
            continue;
        }
        if (comment == 1) {
            if (c == '}')
                comment = 0;
        } else if (comment == 2) {
            if (c == '*' && pair && line[j + 1] == ')') {
                comment = 0;
                ++j;
            }
        } else if (!quoted && c == '/' && pair && line[j + 1] == '/') {
            break;
        } else if (!quoted && c == '{') {
            comment = 1;
            text += opened(j + 1, true);
        } else if (!quoted && c == '(' && pair && line[j + 1] == '*') {
            comment = 2;
            text += opened(j + 2, false);
            ++j;
        } else {
            if (c == '\'')
                quoted = !quoted;
            text += c;
        }
    }
    return text;
}

/// The items of the section that begins at lines[first], and the index of the line that
/// ends it; with each item, in itemComments, the first comment after text in it ("" when
/// none). The comment-free text of its lines is gathered first, each line ended by a
/// line feed, and then split: a conditional directive ends an item as ',' does, and so
/// does the end of a line inside a quote.
inline std::size_t ReadSection(const std::vector<std::string>& lines, std::size_t first,
                               bool requiresSection, std::vector<std::string>& items,
                               bool shiftJis = false,
                               std::vector<std::string>* itemComments = nullptr)
{
    int comment = 0;
    std::string text;
    std::vector<std::string> comments;
    std::size_t i = first;
    for (; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        if (comment == 0 &&
            (Upper(line) == "END." || (requiresSection && Upper(line) == "CONTAINS")))
            break;
        text += WithoutComments(line, comment, shiftJis, &comments) + '\n';
    }
    std::string item;
    std::size_t nextComment = 0;
    bool commented = false;
    std::string itemComment;
    const auto add = [&] {
        if (!Trim(item).empty()) {
            items.push_back(Trim(item));
            if (itemComments)
                itemComments->push_back(itemComment);
        }
        item.clear();
        itemComment.clear();
        commented = false;
    };
    bool quoted = false;
    for (const char c : text) {
        if (c == '\0') { // a comment
            const std::string& commentText = comments[nextComment++];
            if (!commented && !Trim(item).empty()) {
                itemComment = commentText;
                commented = true;
            }
            item += ' ';
            continue;
        }
        bool endsItem;
        if (c == '\n') { // the end of a line
            endsItem = quoted;
            quoted = false;
        } else if (c == '\r') { // a conditional directive
            endsItem = true;
        } else {
            if (c == '\'')
                quoted = !quoted;
            endsItem = !quoted && (c == ',' || c == ';');
        }
        if (!endsItem) {
            item += c == '\n' ? ' ' : c;
            continue;
        }
        add();
        if (c == ';')
            return i;
    }
    add();
    return i;
}

/// The form a comment after a unit names: "Name" or "Name: Class", each an ASCII
/// identifier with blanks around it; false when it is anything else.
inline bool FormOf(const std::string& comment, Form& form)
{
    const auto identifier = [](const std::string& text, std::string& name) {
        name = Trim(text);
        for (const char c : name) {
            if (!(std::isalnum(static_cast<unsigned char>(c)) &&
                  static_cast<unsigned char>(c) < 0x80) &&
                c != '_')
                return false;
        }
        return !name.empty();
    };
    const std::size_t colon = comment.find(':');
    form.designClass.clear();
    if (colon == std::string::npos)
        return identifier(comment, form.name);
    return identifier(comment.substr(0, colon), form.name) &&
           identifier(comment.substr(colon + 1), form.designClass);
}

/// Reads the $DESCRIPTION, $DESIGNONLY and $RUNONLY directives of the whole text, its
/// lines joined by line feeds: one walk that knows whether it is in a brace comment, a
/// parenthesis comment, a quote (which a line feed ends) or after "//" (to the line
/// feed). A comment's text is what follows its opener up to its closer or the line feed.
/// With shiftJis, a double-byte character is one character that opens and closes nothing.
inline void ReadDirectives(const std::string& joined, Package& package, bool shiftJis)
{
    const auto isPair = [&](std::size_t at) {
        return shiftJis && ShiftJisLead(joined[at]) && at + 1 < joined.size() &&
               joined[at + 1] != '\n';
    };
    enum { Code, Brace, Parens, Quote, LineComment } state = Code;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (isPair(i)) {
            ++i;
            continue;
        }
        const char c = joined[i];
        const char next = i + 1 < joined.size() ? joined[i + 1] : '\0';
        if (state == Brace || state == Parens) {
            if (state == Brace ? c == '}' : (c == '*' && next == ')')) {
                i += state == Parens ? 1 : 0;
                state = Code;
            }
            continue;
        }
        if (state == Quote || state == LineComment) {
            if (c == '\n')
                state = Code;
            else if (state == Quote && c == '\'')
                state = Code;
            continue;
        }
        if (c == '\'') {
            state = Quote;
            continue;
        }
        if (c == '/' && next == '/') {
            state = LineComment;
            continue;
        }
        if (c != '{' && !(c == '(' && next == '*'))
            continue;
        state = c == '{' ? Brace : Parens;
        const std::size_t start = i + (state == Brace ? 1 : 2);
        std::size_t stop = start;
        while (stop < joined.size() && joined[stop] != '\n' &&
               !(state == Brace ? joined[stop] == '}' : joined.compare(stop, 2, "*)") == 0))
            stop += isPair(stop) ? 2 : 1;
        const std::string comment = joined.substr(start, stop - start);
        i = start - 1;
        if (comment.empty() || comment[0] != '$')
            continue;
        std::size_t n = 1;
        while (n < comment.size() &&
               (std::isalnum(static_cast<unsigned char>(comment[n])) || comment[n] == '_'))
            ++n;
        const std::string name = Upper(comment.substr(1, n - 1));
        const std::string argument = Trim(comment.substr(n));
        std::size_t w = 0;
        while (w < argument.size() &&
               (std::isalnum(static_cast<unsigned char>(argument[w])) || argument[w] == '_'))
            ++w;
        const bool on = Upper(argument.substr(0, w)) != "OFF";
        if (name == "R" || name == "RESOURCE") {
            // Between the first two apostrophes; without any, the first word after a
            // blank.
            const std::string after = comment.substr(n);
            const std::size_t a = after.find('\'');
            std::string file;
            if (a != std::string::npos) {
                const std::size_t b = after.find('\'', a + 1);
                if (b != std::string::npos)
                    file = Trim(after.substr(a + 1, b - a - 1));
            } else if (!after.empty() && static_cast<unsigned char>(after[0]) <= 32) {
                const std::string word = Trim(after);
                std::size_t w2 = 0;
                while (w2 < word.size() && static_cast<unsigned char>(word[w2]) > 32)
                    ++w2;
                file = word.substr(0, w2);
            }
            if (!file.empty())
                package.resourceFiles.push_back(file);
        } else if (name == "DESIGNONLY")
            package.designOnly = on;
        else if (name == "RUNONLY")
            package.runOnly = on;
        else if (name == "DESCRIPTION") {
            package.description.clear();
            const std::size_t first = comment.find('\'');
            const std::size_t last = comment.rfind('\'');
            if (first != last) {
                std::string inside = comment.substr(first + 1, last - first - 1);
                for (std::size_t k = inside.find("''"); k != std::string::npos;
                     k = inside.find("''", k + 1))
                    inside.erase(k, 1);
                package.description = inside;
            }
        }
    }
}

/// The package source's package name, sections and resource directives.
inline Package ParsePackage(std::string text, bool shiftJis = false)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    const std::vector<std::string> lines = SplitLines(text);
    Package package;
    std::string joined;
    for (const std::string& line : lines)
        joined += line + '\n';
    ReadDirectives(joined, package, shiftJis);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string line = Trim(lines[i]);
        const std::string upper = Upper(line);
        if (upper.find("$R ") != std::string::npos) {
            const std::size_t a = line.find('\'');
            if (a != std::string::npos && a + 2 <= line.size()) {
                const std::string rest = line.substr(a + 1, line.size() - a - 2);
                const std::size_t b = rest.find('\'');
                if (b != std::string::npos)
                    package.resources.push_back(Trim(rest.substr(0, b)));
            }
        }
        if (upper.compare(0, 7, "PACKAGE") == 0) {
            int comment = 0;
            std::string name = WithoutComments(line.substr(7), comment, shiftJis);
            std::replace(name.begin(), name.end(), '\r', ' ');
            package.name = Trim(name.substr(0, name.find(';')));
        } else if (upper == "REQUIRES") {
            i = ReadSection(lines, i + 1, true, package.requires_, shiftJis);
            continue;
        } else if (upper == "CONTAINS") {
            std::vector<std::string> items, comments;
            i = ReadSection(lines, i + 1, false, items, shiftJis, &comments);
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::string& item = items[k];
                const std::size_t open = item.find('\'');
                std::string path = item;
                if (open != std::string::npos) {
                    const std::size_t close = item.find('\'', open + 1);
                    path =
                        Trim(item.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                              : close - open - 1));
                }
                if (path.empty())
                    continue;
                Form form{package.contains.size(), "", ""};
                if (FormOf(comments[k], form))
                    package.forms.push_back(form);
                package.contains.push_back(ChangeExt(path, ".pas", shiftJis));
            }
            continue;
        }
        ++i;
    }
    return package;
}

/// One FILELIST entry of a project file.
inline std::string Entry(const std::string& file, const std::string& unit,
                         const std::string& container)
{
    return "<FILE FILENAME=\"" + file + "\" FORMNAME=\"\" UNITNAME=\"" + unit +
           "\" CONTAINERID=\"" + container + "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
}

/// The C++ Builder 6 name of a required package: an older Delphi package, a known name
/// and "30", "40" or "50", loses the version (some are named anew); any other stays.
inline std::string CppBuilderName(const std::string& required)
{
    static const char* const kept[] = {"VCL",   "VCLX",   "VCLDB", "VCLDBX", "VCLJPG", "VCLSMP",
                                       "VCLIE", "DCLSTD", "QRPT",  "INET",   "INETDB", "NMFAST",
                                       "TEE",   "TEEUI",  "TEEDB", "TEEQR",  "DSS",    "DCLOCX"};
    static const char* const renamed[][2] = {
        {"DSNIDE", "designide"}, {"VCLBDE", "bdertl"}, {"VCLMID", "dsnap"}, {"VCLADO", "adortl"}};
    for (const char* version : {"30", "40", "50"}) {
        const std::string upper = Upper(required);
        for (const char* name : kept) {
            if (upper == std::string(name) + version) {
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return lower;
            }
        }
        for (const auto& pair : renamed) {
            if (upper == std::string(pair[0]) + version)
                return pair[1];
        }
    }
    return required;
}

/// The fourteen values a project template is filled with, for the base name and the
/// package.
inline std::vector<std::string> ProjectValues(const std::string& base, const Package& package)
{
    std::string objects = ChangeExt(package.name, ".obj");
    for (const std::string& unit : package.contains)
        objects += " " + ChangeExt(unit, ".obj");
    std::string imports = "rtl.bpi";
    for (const std::string& name : package.requires_)
        imports += " " + ChangeExt(name, ".bpi");

    std::vector<std::string> entries = {Entry(base + ".cpp", base, "CCompiler"),
                                        Entry(base + ".res", base + ".res", "ResTool")};
    for (const std::string& unit : package.contains)
        entries.push_back(Entry(unit, ChangeExt(FileName(unit), ""), "PascalCompiler"));
    for (const std::string& name : package.resources) {
        if (Upper(name.substr(ExtensionAt(name))) == ".DCR")
            entries.push_back(Entry(name, "", "DcrTool"));
        else
            entries.push_back(Entry(name, FileName(name), "ResTool"));
    }
    entries.push_back(Entry("rtl.bpi", "rtl", "BpiTool"));
    for (const std::string& name : package.requires_)
        entries.push_back(
            Entry(ChangeExt(FileName(name), ".bpi"), ChangeExt(FileName(name), ""), "BpiTool"));

    // Values 7 to 10. Folders and files are compared by a spelling with '/' made '\\'
    // and letters upper-cased; the folders are gathered first and then thinned out.
    auto spelling = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return Upper(path);
    };
    auto listed = [](const std::vector<std::string>& list, const std::string& key) {
        return std::find(list.begin(), list.end(), key) != list.end();
    };
    auto xml = [](const std::string& text, bool enclose) {
        std::string out;
        for (const char c : text) {
            const char* entity = c == '&'   ? "&amp;"
                                 : c == '<' ? "&lt;"
                                 : c == '>' ? "&gt;"
                                 : c == '"' ? "&quot;"
                                            : nullptr;
            out += entity ? std::string(entity) : std::string(1, c);
        }
        if (enclose && text.find_first_of(" \t;") != std::string::npos)
            out = "&quot;" + out + "&quot;";
        return out;
    };
    std::vector<std::string> folders;
    for (const std::string& unit : package.contains) {
        const std::size_t name = unit.find_last_of("\\:/");
        if (name == std::string::npos)
            continue;
        std::string folder = unit.substr(0, name + 1); // with its delimiter
        const bool root = folder.size() == 1 || folder[folder.size() - 2] == ':';
        if (folder.back() != ':' && !root)
            folder.pop_back();
        folders.push_back(folder);
    }
    std::string folderList;
    std::vector<std::string> seen;
    for (const std::string& folder : folders) {
        if (!listed(seen, spelling(folder))) {
            seen.push_back(spelling(folder));
            folderList += xml(folder, true) + ";";
        }
    }
    std::vector<std::string> resources;
    seen = {spelling(base + ".res")};
    for (std::string name : package.resourceFiles) {
        if (name.compare(0, 2, "*.") == 0)
            name = base + name.substr(1);
        if (!name.empty() && !listed(seen, spelling(name))) {
            seen.push_back(spelling(name));
            resources.push_back(name);
        }
    }
    std::string resourceList;
    for (const std::string& name : resources)
        resourceList += " " + xml(name, true);

    // Values 11 to 14.
    std::string ideObjects = xml(base + ".obj", true);
    for (const std::string& unit : package.contains)
        ideObjects += " " + xml(ChangeExt(unit, ".obj"), true);
    std::vector<std::string> renamed;
    bool dbrtl = false;
    for (const std::string& name : package.requires_) {
        renamed.push_back(ChangeExt(CppBuilderName(name), ".bpi"));
        dbrtl = dbrtl || spelling(renamed.back()) == "DBRTL.BPI";
    }
    std::vector<std::string> ideImportList = {"rtl.bpi"};
    seen = {"RTL.BPI"};
    for (const std::string& name : renamed) {
        if (listed(seen, spelling(name)))
            continue;
        seen.push_back(spelling(name));
        if (!dbrtl && spelling(name) == "VCLDB.BPI")
            ideImportList.push_back("dbrtl.bpi");
        ideImportList.push_back(name);
    }
    std::string ideImports;
    std::string unitPackages;
    for (const std::string& name : ideImportList) {
        ideImports += (ideImports.empty() ? "" : " ") + xml(name, true);
        const std::string only = Upper(ChangeExt(FileName(name), ""));
        if (only == "DESIGNIDE" || only == "DCLSTD")
            unitPackages += only == "DCLSTD" ? " -LUdclstd" : " -LUdesignide";
    }
    std::string ideEntries;
    const auto ideEntry = [&](const std::string& file, const std::string& unit,
                              const std::string& container, const std::string& form = "",
                              const std::string& designClass = "") {
        ideEntries += "      <FILE FILENAME=\"" + xml(file, false) + "\" FORMNAME=\"" +
                      xml(form, false) + "\" UNITNAME=\"" + xml(unit, false) + "\" CONTAINERID=\"" +
                      container + "\" DESIGNCLASS=\"" + xml(designClass, false) +
                      "\" LOCALCOMMAND=\"\"/>\r\n";
    };
    ideEntry(base + ".cpp", base, "CCompiler");
    ideEntry(base + ".res", base + ".res", "ResTool");
    for (std::size_t k = 0; k < package.contains.size(); ++k) {
        const std::string& unit = package.contains[k];
        Form form{k, "", ""};
        for (const Form& named : package.forms) {
            if (named.unit == k)
                form = named;
        }
        ideEntry(unit, ChangeExt(FileName(unit), ""), "PascalCompiler", form.name,
                 form.designClass);
    }
    for (const std::string& name : resources) {
        if (Upper(name.substr(ExtensionAt(name))) == ".DCR")
            ideEntry(name, "", "DcrTool");
        else
            ideEntry(name, FileName(name), "ResTool");
    }
    for (const std::string& name : ideImportList)
        ideEntry(name, ChangeExt(FileName(name), ""), "BPITool");
    std::string usage;
    if (package.designOnly && !package.runOnly)
        usage = " -Gpd";
    if (package.runOnly && !package.designOnly)
        usage = " -Gpr";
    std::string description = package.description;
    std::replace(description.begin(), description.end(), '"', '\'');
    return {base + ".bpl", Trim(objects), base + ".res",
            Trim(imports), base + ".cpp", JoinLines(entries),
            folderList,    resourceList,  xml(description, false),
            usage,         ideObjects,    ideImports,
            ideEntries,    unitPackages};
}

/// True when a value written for XML holds a byte XML allows in no attribute: 0x01 to
/// 0x1F but a tab, or the line ends that only the file list's own lines end in.
inline bool ForbiddenInXml(const std::string& value, std::size_t index)
{
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 1 && b < 32 && c != '\t' && !(index == 12 && (c == '\r' || c == '\n')))
            return true;
    }
    return false;
}

/// The characters of a value written for XML, each an entity or a UTF-8 sequence (a
/// lead byte with all its continuation bytes) or a byte.
inline std::vector<std::string> XmlCharacters(const std::string& value)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < value.size();) {
        std::size_t size = 1;
        const auto b = static_cast<unsigned char>(value[i]);
        if (value[i] == '&' && value.find(';', i) != std::string::npos) {
            size = value.find(';', i) - i + 1;
        } else if (b >= 0xC2 && b <= 0xF4) {
            const std::size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            std::size_t got = 1;
            while (got < want && i + got < value.size() &&
                   (static_cast<unsigned char>(value[i + got]) & 0xC0) == 0x80)
                ++got;
            size = got == want ? want : 1;
        }
        characters.push_back(value.substr(i, size));
        i += size;
    }
    return characters;
}

/// One piece of a template: literal text, or one "%s" or "%N$s" with its width and
/// precision and the index of the value it takes.
struct Piece {
    bool isValue = false;
    std::size_t value = 0;
    std::string literal;
    bool left = false;
    long long width = 0;
    long long precision = -1; // -1 when there is none
};

/// Splits a template, the text of a line list, into pieces. False when the formatter
/// must reject it: any '%' that neither "%%" nor a "%s" with flags "-+ #0", width and
/// precision digits starts, where "%s" may name its value as "%N$s" (N "1" to "23" right
/// after the '%', at most the number of values), a width or precision beyond INT_MAX,
/// or more plain "%s" than the first six values. After a rejection, pieces holds what
/// came before the rejected sequence and rejectedAt (when given) the offset of its '%'.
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
        std::size_t numberEnd = j;
        while (digit(numberEnd))
            ++numberEnd;
        const std::string number = text.substr(j, numberEnd - j);
        long long position = 0; // none
        if (numberEnd < text.size() && text[numberEnd] == '$') {
            for (int n = 1; n <= 23; ++n) {
                if (number == std::to_string(n)) {
                    position = n;
                    j = numberEnd + 1;
                }
            }
        }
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
        const std::size_t sequential = std::min<std::size_t>(valueCount, 6);
        const bool beyond =
            position > 0 ? static_cast<std::size_t>(position) > valueCount : values >= sequential;
        if (tooLarge || j == text.size() || text[j] != 's' || beyond) {
            if (rejectedAt)
                *rejectedAt = i;
            return false;
        }
        value.value = position > 0 ? static_cast<std::size_t>(position - 1) : values++;
        pieces.push_back(literal);
        literal = Piece();
        pieces.push_back(value);
        i = j + 1;
    }
    pieces.push_back(literal);
    return true;
}

/// The text of parsed pieces with the values put in: each value cut to its precision and
/// padded with blanks to its width, on the left unless '-' was given. Values from index
/// firstXml on are written for XML: they count characters (XmlCharacters), not bytes.
inline std::string Fill(const std::vector<Piece>& pieces, const std::vector<std::string>& values,
                        std::size_t firstXml = SIZE_MAX)
{
    std::string out;
    for (const Piece& piece : pieces) {
        if (!piece.isValue) {
            out += piece.literal;
            continue;
        }
        std::vector<std::string> characters;
        if (piece.value >= firstXml) {
            characters = XmlCharacters(values[piece.value]);
        } else {
            for (const char c : values[piece.value])
                characters.emplace_back(1, c);
        }
        if (piece.precision >= 0 && characters.size() > static_cast<std::size_t>(piece.precision))
            characters.resize(static_cast<std::size_t>(piece.precision));
        std::string value;
        for (const std::string& character : characters)
            value += character;
        const std::size_t width = static_cast<std::size_t>(piece.width);
        const std::string padding(width > characters.size() ? width - characters.size() : 0, ' ');
        out += piece.left ? value + padding : padding + value;
    }
    return out;
}

/// The number (1 to 14) of the first value the pieces write that XML cannot hold; 0 when
/// there is none.
inline std::size_t FirstForbidden(const std::vector<Piece>& pieces,
                                  const std::vector<std::string>& values)
{
    for (const Piece& piece : pieces) {
        if (piece.isValue && piece.value >= 6 && ForbiddenInXml(values[piece.value], piece.value))
            return piece.value + 1;
    }
    return 0;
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
