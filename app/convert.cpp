#include "app/convert.h"

#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "text/file_names.h"
#include "text/platform.h"

AnsiString ConvertPackage(const AnsiString& SourcePath)
{
    const AnsiString TemplatePath = ExtractFilePath(platform::ExecutablePath()) + "defpackage.bpt";
    return ConvertPackageWithTemplate(SourcePath, TemplatePath);
}

AnsiString ConvertPackageWithTemplate(const AnsiString& SourcePath, const AnsiString& TemplatePath)
{
    // The lists are owned here and released on every way out, by scope.
    TStringList ContainsList;
    TStringList RequiresList;
    TStringList TemplateLines;
    TStringList ResourceList;

    const AnsiString ProjectPath = ChangeFileExt(SourcePath, ".bpk");
    const AnsiString BaseName = ExtractFileName(ChangeFileExt(ProjectPath, ""));
    AnsiString PackageName;

    ParsePackageSource(SourcePath, PackageName, &RequiresList, &ContainsList, &ResourceList);
    WriteProjectFile(TemplatePath, ProjectPath, BaseName, PackageName, &ContainsList, &RequiresList,
                     &ResourceList, &TemplateLines);
    return WritePackageSourceFile(ProjectPath, &TemplateLines);
}
