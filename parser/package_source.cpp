#include "parser/package_source.h"

#include "platform/platform.h"
#include "text/file_names.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

bool IsKeyword(std::string_view line, std::string_view keyword)
{
    return EqualsUpperCase(line, keyword, platform::UpperChar);
}

/// True when the upper-cased line holds "$R " anywhere.
bool HasResourceDirective(std::string_view line)
{
    for (std::size_t at = line.find('$'); at != std::string_view::npos;
         at = line.find('$', at + 1)) {
        if (at + 2 < line.size() && line[at + 2] == ' ' &&
            platform::UpperChar(static_cast<unsigned char>(line[at + 1])) == 'R')
            return true;
    }
    return false;
}

/// The resource file of a quoted $R directive: the first quoted text of the line,
/// trimmed; false when the line names none.
bool ResourceName(std::string_view line, std::string_view& name)
{
    if (!HasResourceDirective(line))
        return false;
    const std::size_t first = line.find('\'');
    if (first == std::string_view::npos)
        return false;
    // Everything after the first apostrophe but the line's last character (the brace).
    const std::string_view rest = first + 2 < line.size()
                                      ? line.substr(first + 1, line.size() - first - 2)
                                      : std::string_view();
    const std::size_t second = rest.find('\'');
    if (second == std::string_view::npos)
        return false;
    name = TrimView(rest.substr(0, second));
    return true;
}

/// The comment that a line ends inside and the next line begins inside.
enum class Comment { None, Brace, Parens };

/// True when c is the first byte of a double-byte character, whose second byte may
/// look like a brace; such first bytes are all above 0x7F.
bool StartsDoubleByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x7F && platform::IsLeadByte(byte);
}

/// The line without comments, in buffer or the line itself: `{ }` and `(* *)`, directives
/// too, become a blank, `//` cuts the rest, and openers inside a quoted path stay. open is
/// the comment the line begins inside, and becomes the one it ends inside.
///   «A in 'a{1}.pas' {Form1}, (* x» => «A in 'a{1}.pas'  ,  », open: Parens
std::string_view RemoveComments(std::string_view line, Comment& open, std::string& buffer)
{
    // Most lines hold nothing that could open a comment.
    if (open == Comment::None && std::none_of(line.begin(), line.end(), [](char c) {
            return c == '{' || c == '(' || c == '/';
        }))
        return line;
    buffer.clear();
    bool quoted = false; // inside an apostrophe-quoted path, which ends with the line at most
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        const char next = at + 1 < line.size() ? line[at + 1] : '\0';
        if (open == Comment::Brace) {
            if (c == '}')
                open = Comment::None;
        } else if (open == Comment::Parens) {
            if (c == '*' && next == ')') {
                open = Comment::None;
                ++at;
            }
        } else if (!quoted && c == '/' && next == '/') {
            break;
        } else if (!quoted && c == '{') {
            open = Comment::Brace;
            buffer += ' ';
        } else if (!quoted && c == '(' && next == '*') {
            open = Comment::Parens;
            buffer += ' ';
            ++at;
        } else {
            if (c == '\'')
                quoted = !quoted;
            buffer += c;
        }
        if (StartsDoubleByte(c) && at + 1 < line.size()) {
            ++at;
            if (open == Comment::None)
                buffer += line[at];
        }
    }
    return buffer;
}

/// Hands the item to add, trimmed, unless nothing is left of it, and clears it.
template <class Add> void EndItem(std::string& item, Add add)
{
    const std::string_view trimmed = TrimView(item);
    if (!trimmed.empty())
        add(trimmed);
    item.clear();
}

/// Splits the comment-free text of a section line into items: ',' ends an item, ';' ends
/// the last item and the list. item holds the text of an item begun on earlier lines and
/// keeps what follows the last separator. True when a ';' ended the list.
///   «rtl, vcl, dbrtl» => rtl, vcl, and «dbrtl» kept;  «, x;» => x, true
template <class Add> bool SplitItems(std::string_view text, std::string& item, Add add)
{
    // No second byte of a double-byte character is a ',', a ';' or an apostrophe.
    bool quoted = false; // a separator inside a quoted path is part of the path
    std::size_t start = 0; // where the text of the current item begins
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\'')
            quoted = !quoted;
        if (quoted || (text[at] != ',' && text[at] != ';'))
            continue;
        item.append(text.substr(start, at - start));
        EndItem(item, add);
        if (text[at] == ';')
            return true;
        start = at + 1;
    }
    item.append(text.substr(start));
    return false;
}

/// The unit path of a trimmed contains item, before its extension becomes ".pas": the
/// text between its apostrophes, or after the first one when none closes it, trimmed;
/// the item itself when it has none.
///   «X in 'dir\X.pas'» => «dir\X.pas»,  «Unit1» => «Unit1»
std::string_view UnitPathText(std::string_view item)
{
    const std::size_t quote = item.find('\'');
    if (quote == std::string_view::npos)
        return item;
    const std::size_t closing = item.find('\'', quote + 1);
    if (closing == std::string_view::npos)
        return TrimView(item.substr(quote + 1));
    return TrimView(item.substr(quote + 1, closing - quote - 1));
}

/// The package name on the package line, given the text after the keyword: that text
/// without comments, up to its first ';', trimmed. A comment left open there is not
/// carried on: comments outside the sections are not tracked.
///   «X; {$R 'a.res'}» => «X»,  «GR32;{$R *.res}» => «GR32»,  «Foo» => «Foo»
std::string_view PackageLineName(std::string_view text, std::string& buffer)
{
    Comment open = Comment::None;
    const std::string_view name = RemoveComments(text, open, buffer);
    return TrimView(name.substr(0, name.find(';')));
}

/// The lines of the package source, trimmed, under one cursor that the main scan and
/// the section scans share: a section scan stops after the line that ended it, and the
/// main scan goes on from there.
class LineCursor {
public:
    explicit LineCursor(const TStringList& lines) : lines_(lines) {}
    /// False when there is no line left.
    bool Next(std::string_view& line)
    {
        if (next_ == lines_.Count())
            return false;
        line = TrimView(lines_.Get(next_++));
        return true;
    }

private:
    const TStringList& lines_;
    std::size_t next_ = 0;
};

/// What ended a section: a `contains` line, an `end.` line or the end of the source.
enum class SectionEnd { Contains, End, Source };

/// Reads the lines of a requires section (untilContains) or a contains section and hands
/// each item to add. A `contains` line ends only a requires section, an `end.` line
/// either; neither ends it when the line begins inside a comment. After the ';' that ends
/// the list, lines add nothing.
template <class Add> SectionEnd ReadSection(LineCursor& lines, bool untilContains, Add add)
{
    Comment open = Comment::None;
    std::string buffer; // the current line without its comments, when it had any
    std::string item; // the item being read, which may run over several lines
    bool listEnded = false;
    SectionEnd end = SectionEnd::Source;
    std::string_view line;
    while (lines.Next(line)) {
        if (open == Comment::None && untilContains && IsKeyword(line, "CONTAINS")) {
            end = SectionEnd::Contains;
            break;
        }
        if (open == Comment::None && IsKeyword(line, "END.")) {
            end = SectionEnd::End;
            break;
        }
        const std::string_view text = RemoveComments(line, open, buffer);
        if (listEnded)
            continue;
        listEnded = SplitItems(text, item, add);
        // The compiler reads a line break as white space.
        if (!item.empty())
            item += ' ';
    }
    // A list that its section ends without a ';' still has its last item.
    if (!listEnded)
        EndItem(item, add);
    return end;
}

} // namespace

void ScanPackageLines(const TStringList& Lines, AnsiString& PackageName, TStringList* RequiresList,
                      TStringList* ContainsList, TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    // Nearly all of a large package source is its contains section, whose items keep
    // their length or gain ".pas": room for that spares copying the list as it grows.
    ContainsList->Reserve(Lines.Count(), Lines.Text().size() + 4 * Lines.Count());
    const auto addPackage = [RequiresList](std::string_view item) { RequiresList->Add(item); };
    const auto addUnit = [ContainsList](std::string_view item) {
        const std::string_view path = UnitPathText(item);
        if (!path.empty())
            ContainsList->Add(ChangeFileExt(path, ".pas", platform::IsLeadByte));
    };

    LineCursor lines(Lines);
    std::string buffer;
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;

        std::string_view resource;
        if (ResourceName(line, resource))
            ResourceList->Add(resource);

        if (line.size() >= 7 && IsKeyword(line.substr(0, 7), "PACKAGE")) {
            PackageName = PackageLineName(line.substr(7), buffer);
            continue;
        }
        if (IsKeyword(line, "REQUIRES")) {
            if (ReadSection(lines, true, addPackage) == SectionEnd::Contains)
                ReadSection(lines, false, addUnit);
        } else if (IsKeyword(line, "CONTAINS")) {
            ReadSection(lines, false, addUnit);
        }
    }
}

void ParsePackageSource(AnsiString SourcePath, AnsiString& PackageName, TStringList* RequiresList,
                        TStringList* ContainsList, TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    std::string text = platform::ReadFile(SourcePath);
    // Editors put a UTF-8 byte-order mark before the first line; left there, it would
    // keep the package line from being recognised.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    TStringList Lines;
    Lines.SetText(std::move(text));
    ScanPackageLines(Lines, PackageName, RequiresList, ContainsList, ResourceList);
}
