#include "parser/package_source.h"

#include "text/file_names.h"
#include "text/platform.h"

#include <cstring>

namespace {

/// Case-insensitive test of a whole trimmed line against an upper-case keyword.
bool IsKeyword(const AnsiString& line, const char* keyword)
{
    const std::size_t size = std::strlen(keyword);
    return line.size() == size && UpperCase(line) == keyword;
}

/// Cuts one trailing ',' or ';' and trims what is left.
AnsiString ItemText(AnsiString item)
{
    if (EndsWithSeparator(item))
        item.pop_back();
    return Trim(item);
}

/// True when the upper-cased line holds "$R " anywhere.
bool HasResourceDirective(const AnsiString& line)
{
    for (std::size_t at = line.find('$'); at != AnsiString::npos; at = line.find('$', at + 1)) {
        if (at + 2 < line.size() && line[at + 2] == ' ' &&
            platform::UpperChar(static_cast<unsigned char>(line[at + 1])) == 'R')
            return true;
    }
    return false;
}

/// The resource file of a quoted $R directive: the first quoted text of the line,
/// trimmed; false when the line names none.
bool ResourceName(const AnsiString& line, AnsiString& name)
{
    if (!HasResourceDirective(line))
        return false;
    const auto first = static_cast<long long>(Pos("'", line));
    if (first == 0)
        return false;
    // Everything after the first apostrophe but the line's last character (the brace).
    const AnsiString rest =
        SubString(line, first + 1, static_cast<long long>(line.size()) - first - 1);
    const auto second = static_cast<long long>(Pos("'", rest));
    if (second == 0)
        return false;
    name = Trim(SubString(rest, 1, second - 1));
    return true;
}

/// The unit path of a contains item, ending in ".pas"; "" for an empty item.
/// «X in 'dir\X.pas' {Form1},» => «dir\X.pas»,  «Unit1 ,» => «Unit1.pas»
AnsiString UnitPath(const AnsiString& item)
{
    AnsiString path;
    const std::size_t quote = item.find('\'');
    if (quote == AnsiString::npos) {
        path = ItemText(item);
    } else {
        const std::size_t closing = item.find('\'', quote + 1);
        if (closing == AnsiString::npos)
            path = ItemText(item.substr(quote + 1));
        else
            path = Trim(item.substr(quote + 1, closing - quote - 1));
    }
    if (path.empty())
        return path;
    return ChangeFileExt(path, ".pas");
}

void ScanRequires(const TStringList& lines, std::size_t& i, AnsiString& current,
                  TStringList* RequiresList)
{
    for (++i; i < lines.Count(); ++i) {
        const AnsiString line = Trim(lines.Get(i));
        if (line.empty())
            continue;
        if (IsKeyword(line, "CONTAINS")) {
            current = line;
            return;
        }
        AnsiString name = ItemText(line);
        if (!name.empty())
            RequiresList->Add(std::move(name));
    }
}

void ScanContains(const TStringList& lines, std::size_t& i, TStringList* ContainsList)
{
    for (++i; i < lines.Count(); ++i) {
        const AnsiString line = Trim(lines.Get(i));
        if (line.empty())
            continue;
        if (IsKeyword(line, "END."))
            return;
        AnsiString path = UnitPath(line);
        if (!path.empty())
            ContainsList->Add(std::move(path));
    }
}

}  // namespace

void ScanPackageLines(const TStringList& Lines, AnsiString& PackageName,
                      TStringList* RequiresList, TStringList* ContainsList,
                      TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    // One cursor for the whole file: a section scan leaves it on the line that ended
    // the section, and the main scan goes on from there.
    for (std::size_t i = 0; i < Lines.Count(); ++i) {
        AnsiString line = Trim(Lines.Get(i));
        if (line.empty())
            continue;

        AnsiString resource;
        if (ResourceName(line, resource))
            ResourceList->Add(std::move(resource));

        if (line.size() >= 7 && UpperCase(line.substr(0, 7)) == "PACKAGE") {
            PackageName = ItemText(line.substr(7));
            continue;
        }
        if (IsKeyword(line, "REQUIRES"))
            ScanRequires(Lines, i, line, RequiresList);
        if (IsKeyword(line, "CONTAINS"))
            ScanContains(Lines, i, ContainsList);
    }
}

void ParsePackageSource(AnsiString SourcePath, AnsiString& PackageName,
                        TStringList* RequiresList, TStringList* ContainsList,
                        TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    TStringList lines;
    lines.LoadFromFile(SourcePath);
    // Editors that save UTF-8 put a byte-order mark before the first line; without
    // skipping it the package line would never be recognised.
    if (lines.Count() > 0 && lines.Get(0).compare(0, 3, "\xEF\xBB\xBF") == 0)
        lines.Put(0, lines.Get(0).substr(3));
    ScanPackageLines(lines, PackageName, RequiresList, ContainsList, ResourceList);
}
