#include "parser/package_source.h"

#include "platform/platform.h"
#include "text/file_names.h"

#include <string_view>

namespace {

bool IsKeyword(std::string_view line, std::string_view keyword)
{
    return EqualsUpperCase(line, keyword, platform::UpperChar);
}

/// Cuts one trailing ',' or ';' and trims what is left.
std::string_view ItemText(std::string_view item)
{
    if (!item.empty() && (item.back() == ',' || item.back() == ';'))
        item.remove_suffix(1);
    return TrimView(item);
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

/// The unit path of a contains item as written, before its extension becomes ".pas";
/// "" for an empty item.
///   «X in 'dir\X.pas' {Form1},» => «dir\X.pas»,  «Unit1 ,» => «Unit1»
std::string_view UnitPathText(std::string_view item)
{
    const std::size_t quote = item.find('\'');
    if (quote == std::string_view::npos)
        return ItemText(item);
    const std::size_t closing = item.find('\'', quote + 1);
    if (closing == std::string_view::npos)
        return ItemText(item.substr(quote + 1));
    return TrimView(item.substr(quote + 1, closing - quote - 1));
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

/// Adds the items up to the contains line; true when there was one.
bool ScanRequires(LineCursor& lines, TStringList* RequiresList)
{
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (IsKeyword(line, "CONTAINS"))
            return true;
        const std::string_view name = ItemText(line);
        if (!name.empty())
            RequiresList->Add(name);
    }
    return false;
}

void ScanContains(LineCursor& lines, TStringList* ContainsList)
{
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (IsKeyword(line, "END."))
            return;
        const std::string_view path = UnitPathText(line);
        if (!path.empty())
            ContainsList->Add(ChangeFileExt(path, ".pas", platform::IsLeadByte));
    }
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

    LineCursor lines(Lines);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;

        std::string_view resource;
        if (ResourceName(line, resource))
            ResourceList->Add(resource);

        if (line.size() >= 7 && IsKeyword(line.substr(0, 7), "PACKAGE")) {
            PackageName = ItemText(line.substr(7));
            continue;
        }
        if (IsKeyword(line, "REQUIRES")) {
            if (ScanRequires(lines, RequiresList))
                ScanContains(lines, ContainsList);
        } else if (IsKeyword(line, "CONTAINS")) {
            ScanContains(lines, ContainsList);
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
