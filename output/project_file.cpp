#include "output/project_file.h"

#include "text/file_names.h"
#include "text/template_format.h"

#include <string_view>

namespace {

/// The file-name part without its extension: «src\A.pas» => «A».
AnsiString NameOnly(const AnsiString& path)
{
    return ChangeFileExt(ExtractFileName(path), "");
}

/// The list of names with their extension replaced, joined by blanks after a first item.
AnsiString JoinWithExtension(AnsiString first, const TStringList& names, const char* ext)
{
    AnsiString result = std::move(first);
    for (std::size_t i = 0; i < names.Count(); ++i) {
        result += ChangeFileExt(names.Get(i), ext);
        result += ' ';
    }
    return Trim(result);
}

}  // namespace

AnsiString FileEntry(const AnsiString& fileName, const AnsiString& unitName,
                     const char* containerId)
{
    AnsiString entry;
    entry.reserve(95 + fileName.size() + unitName.size() + 16);
    entry += "<FILE FILENAME=\"";
    entry += fileName;
    entry += "\" FORMNAME=\"\" UNITNAME=\"";
    entry += unitName;
    entry += "\" CONTAINERID=\"";
    entry += containerId;
    entry += "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
    return entry;
}

void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines)
{
    TemplateLines->LoadFromFile(TemplatePath);

    const AnsiString ObjectFiles =
        JoinWithExtension(ChangeFileExt(PackageName, ".obj") + ' ', *ContainsList, ".obj");
    const AnsiString PackageImports = JoinWithExtension("rtl.bpi ", *RequiresList, ".bpi");

    // The names made from BaseName keep any dot it holds: my.pkg gives my.pkg.bpl, so
    // the project names the .cpp that is really written next to it.
    const AnsiString LibraryName = BaseName + ".bpl";
    const AnsiString ResourceFile = BaseName + ".res";
    const AnsiString MainSource = BaseName + ".cpp";

    for (std::size_t k = 0; k < ContainsList->Count(); ++k) {
        const AnsiString& unit = ContainsList->Get(k);
        ContainsList->Put(k, FileEntry(unit, NameOnly(unit), "PascalCompiler"));
    }
    ContainsList->Insert(0, FileEntry(ResourceFile, ResourceFile, "ResTool"));
    for (std::size_t i = 0; i < ResourceList->Count(); ++i) {
        const AnsiString& name = ResourceList->Get(i);
        if (UpperCase(ExtractFileExt(name)) == ".DCR")
            ContainsList->Add(FileEntry(name, "", "DcrTool"));
        else
            ContainsList->Add(FileEntry(name, ExtractFileName(name), "ResTool"));
    }
    ContainsList->Insert(0, FileEntry(MainSource, BaseName, "CCompiler"));
    ContainsList->Add(FileEntry("rtl.bpi", "rtl", "BpiTool"));
    for (std::size_t i = 0; i < RequiresList->Count(); ++i) {
        const AnsiString& name = RequiresList->Get(i);
        ContainsList->Add(
            FileEntry(ChangeFileExt(ExtractFileName(name), ".bpi"), NameOnly(name), "BpiTool"));
    }
    const AnsiString FileEntries = ContainsList->Text();

    const std::string_view values[] = {LibraryName,    ObjectFiles, ResourceFile,
                                       PackageImports, MainSource,  FileEntries};
    TemplateLines->SetText(FormatTemplate(TemplateLines->Text(), values,
                                          sizeof values / sizeof values[0], TemplatePath));
    TemplateLines->SaveToFile(ProjectPath);
}
