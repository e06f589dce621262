#include "app/convert.h"

#include "app/credits.h"
#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "text/string_list.h"

#include <exception>
#include <new>

RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte)
{
    RunNames names;
    names.SourcePath = ChangeFileExt(argument, ".dpk", isLeadByte);
    names.ProjectPath = ChangeFileExt(argument, ".bpk", isLeadByte);
    names.SourceFilePath = ChangeFileExt(argument, ".cpp", isLeadByte);
    names.BaseName = ExtractFileName(WithoutExtension(argument, isLeadByte), isLeadByte);
    names.TemplatePath = programDirectory + "defpackage.bpt";
    return names;
}

void ConvertPackage(const RunNames& names)
{
    // The lists are owned here and released on every way out, by scope.
    TStringList ContainsList;
    TStringList RequiresList;
    TStringList TemplateLines;
    TStringList ResourceList;
    AnsiString PackageName;

    ParsePackageSource(names.SourcePath, PackageName, &RequiresList, &ContainsList, &ResourceList);
    WriteProjectFile(names.TemplatePath, names.ProjectPath, names.BaseName, PackageName,
                     &ContainsList, &RequiresList, &ResourceList, &TemplateLines);
    WritePackageSourceFile(names.SourceFilePath, SourceCreditLine(), &TemplateLines);
}

AnsiString FailureMessage(std::exception_ptr failure)
{
    if (!failure)
        return "Out of memory";
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return Printable(e.what());
    } catch (...) {
        return "Unknown failure";
    }
}
