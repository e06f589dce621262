#include "output/project_file.h"

#include "output/template_format.h"
#include "text/file_names.h"
#include "text/string_list.h"

namespace {

/// Appends one FILELIST entry of the project file and its line break; the values go in
/// verbatim.
void AddFileEntry(AnsiString& entries, std::string_view file, std::string_view unit,
                  std::string_view container)
{
    entries += "<FILE FILENAME=\"";
    entries += file;
    entries += "\" FORMNAME=\"\" UNITNAME=\"";
    entries += unit;
    entries += "\" CONTAINERID=\"";
    entries += container;
    entries += "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>\r\n";
}

/// first, then every name with its extension replaced by ext, each after a blank:
/// «Pkg.obj src\A.obj B.obj». Neither end can be white space: the package name and the
/// items are trimmed, and every part ends in ext.
AnsiString NameList(AnsiString first, const TStringList& names, std::string_view ext,
                    LeadByteTest isLeadByte)
{
    for (const AnsiString& name : names) {
        first += ' ';
        first += WithoutExtension(name, isLeadByte);
        first += ext;
    }
    return first;
}

/// The six values the template takes, in its order.
struct ProjectValues {
    AnsiString libraryName;
    AnsiString objectFiles;
    AnsiString resourceFile;
    AnsiString packageImports;
    AnsiString mainSource;
    AnsiString fileEntries;
};

/// The values for the package. It is taken by value, so that its lists are released as
/// soon as the values are made, before the template is filled.
ProjectValues MakeProjectValues(const AnsiString& baseName, PackageSource package,
                                const CodePage& codePage)
{
    const LeadByteTest isLeadByte = codePage.isLeadByte;
    ProjectValues values;
    // The names made from baseName keep any dot it holds: my.pkg gives my.pkg.bpl, so
    // the project names the .cpp that is really written next to it.
    values.libraryName = baseName + ".bpl";
    values.resourceFile = baseName + ".res";
    values.mainSource = baseName + ".cpp";
    values.objectFiles = NameList(ChangeFileExt(package.packageName, ".obj", isLeadByte),
                                  package.containsList, ".obj", isLeadByte);
    values.packageImports = NameList("rtl.bpi", package.requiresList, ".bpi", isLeadByte);

    // The file entries in project order: main source, own resource, units, the
    // resources of the package source, the runtime package, the required packages.
    AnsiString& entries = values.fileEntries;
    AddFileEntry(entries, values.mainSource, baseName, "CCompiler");
    AddFileEntry(entries, values.resourceFile, values.resourceFile, "ResTool");
    for (const AnsiString& unit : package.containsList)
        AddFileEntry(entries, unit, NameOnly(unit, isLeadByte), "PascalCompiler");
    for (const AnsiString& name : package.resourceList) {
        if (EqualsUpperCase(ExtractFileExt(name, isLeadByte), ".DCR", codePage.upper))
            AddFileEntry(entries, name, "", "DcrTool");
        else
            AddFileEntry(entries, name, ExtractFileName(name, isLeadByte), "ResTool");
    }
    AddFileEntry(entries, "rtl.bpi", "rtl", "BpiTool");
    for (const AnsiString& name : package.requiresList) {
        AddFileEntry(entries, ChangeFileExt(ExtractFileName(name, isLeadByte), ".bpi", isLeadByte),
                     NameOnly(name, isLeadByte), "BpiTool");
    }
    return values;
}

} // namespace

AnsiString MakeProjectFile(AnsiString templateText, const AnsiString& templatePath,
                           const AnsiString& baseName, PackageSource package,
                           const CodePage& codePage)
{
    const ProjectValues values = MakeProjectValues(baseName, std::move(package), codePage);
    // The filled template is split into lines again, so that every line break in it,
    // also one a precision cut in half, ends in CR LF.
    return TextOfLines(
        FormatTemplate(TextOfLines(std::move(templateText)),
                       {values.libraryName, values.objectFiles, values.resourceFile,
                        values.packageImports, values.mainSource, values.fileEntries},
                       templatePath));
}
