#include "output/project_file.h"

#include "output/template_format.h"
#include "platform/platform.h"
#include "text/file_names.h"

#include <string_view>

namespace {

/// One FILELIST entry of the project file; the values go in verbatim.
AnsiString FileEntry(std::string_view file, std::string_view unit, std::string_view container)
{
    AnsiString entry = "<FILE FILENAME=\"";
    entry.reserve(100 + file.size() + unit.size());
    entry.append(file.data(), file.size());
    entry += "\" FORMNAME=\"\" UNITNAME=\"";
    entry.append(unit.data(), unit.size());
    entry += "\" CONTAINERID=\"";
    entry.append(container.data(), container.size());
    entry += "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
    return entry;
}

/// The file-name part without its extension: «src\A.pas» => «A».
std::string_view NameOnly(std::string_view path)
{
    return WithoutExtension(ExtractFileName(path, platform::IsLeadByte), platform::IsLeadByte);
}

/// first, then every name with its extension replaced by ext, separated by blanks and
/// trimmed: «Pkg.obj src\A.obj B.obj».
AnsiString NameList(std::string_view first, const TStringList& names, std::string_view ext)
{
    AnsiString list;
    // Room for every name with its line break in place of the blank, and the extension.
    list.reserve(first.size() + names.Text().size() + names.Count() * ext.size());
    list = first;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        list += ' ';
        list += WithoutExtension(names.Get(i), platform::IsLeadByte);
        list += ext;
    }
    const std::string_view trimmed = TrimView(list);
    return trimmed.size() == list.size() ? list : AnsiString(trimmed);
}

} // namespace

void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines)
{
    TemplateLines->SetText(platform::ReadFile(TemplatePath));

    // The names made from BaseName keep any dot it holds: my.pkg gives my.pkg.bpl, so
    // the project names the .cpp that is really written next to it.
    const AnsiString LibraryName = BaseName + ".bpl";
    const AnsiString ResourceFile = BaseName + ".res";
    const AnsiString MainSource = BaseName + ".cpp";
    const AnsiString ObjectFiles =
        NameList(ChangeFileExt(PackageName, ".obj", platform::IsLeadByte), *ContainsList, ".obj");
    const AnsiString PackageImports = NameList("rtl.bpi", *RequiresList, ".bpi");

    // The file entries in project order: main source, own resource, units, the
    // resources of the package source, the runtime package, the required packages.
    TStringList entries;
    // Room for the longest entry each name can give: the fixed text, the container and
    // the name twice.
    const std::size_t names = ContainsList->Count() + ResourceList->Count() + RequiresList->Count();
    entries.Reserve(names + 3, 130 * (names + 3) +
                                   2 * (ContainsList->Text().size() + ResourceList->Text().size() +
                                        RequiresList->Text().size() + BaseName.size()));
    entries.Add(FileEntry(MainSource, BaseName, "CCompiler"));
    entries.Add(FileEntry(ResourceFile, ResourceFile, "ResTool"));
    for (std::size_t i = 0; i < ContainsList->Count(); ++i) {
        const std::string_view unit = ContainsList->Get(i);
        entries.Add(FileEntry(unit, NameOnly(unit), "PascalCompiler"));
    }
    for (std::size_t i = 0; i < ResourceList->Count(); ++i) {
        const std::string_view name = ResourceList->Get(i);
        if (EqualsUpperCase(ExtractFileExt(name, platform::IsLeadByte), ".DCR",
                            platform::UpperChar))
            entries.Add(FileEntry(name, "", "DcrTool"));
        else
            entries.Add(FileEntry(name, ExtractFileName(name, platform::IsLeadByte), "ResTool"));
    }
    entries.Add(FileEntry("rtl.bpi", "rtl", "BpiTool"));
    for (std::size_t i = 0; i < RequiresList->Count(); ++i) {
        const std::string_view name = RequiresList->Get(i);
        entries.Add(FileEntry(ChangeFileExt(ExtractFileName(name, platform::IsLeadByte), ".bpi",
                                            platform::IsLeadByte),
                              NameOnly(name), "BpiTool"));
    }
    *ContainsList = std::move(entries);

    // The filled template becomes the project's lines, so that every line break in it,
    // also one a precision cut in half, ends in CR LF.
    TemplateLines->SetText(FormatTemplate(
        TemplateLines->Text(),
        {LibraryName, ObjectFiles, ResourceFile, PackageImports, MainSource, ContainsList->Text()},
        TemplatePath));
    platform::WriteFile(ProjectPath, TemplateLines->Text());
}
