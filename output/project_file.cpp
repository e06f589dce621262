#include "output/project_file.h"

#include "output/template_format.h"
#include "text/file_names.h"
#include "text/string_list.h"

#include <unordered_set>

namespace {

/// The runtime package every project imports first, even when the package requires it.
const char kRuntimeImport[] = "rtl.bpi";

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

/// Appends text for an attribute value of the project's XML: '&', '<', '>' and '"'
/// become entities.
void AppendXml(AnsiString& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

/// Appends a file or folder for a list of the project's XML, enclosed in &quot; when it
/// holds a blank or a tab, as the IDE writes it.
void AppendXmlPath(AnsiString& out, std::string_view path)
{
    const bool enclosed = path.find_first_of(" \t") != std::string_view::npos;
    if (enclosed)
        out += "&quot;";
    AppendXml(out, path);
    if (enclosed)
        out += "&quot;";
}

/// What two spellings of one file or folder have in common: every single-byte
/// character upper-cased, and '/' made '\'.
///   «src/Gauge.dcr» => «SRC\GAUGE.DCR»
AnsiString SameFileKey(std::string_view path, const CodePage& codePage)
{
    AnsiString key(path);
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t size = CharSize(key, at, codePage.isLeadByte);
        if (size == 1)
            key[at] = key[at] == '/'
                          ? '\\'
                          : static_cast<char>(codePage.upper(static_cast<unsigned char>(key[at])));
        at += size;
    }
    return key;
}

/// The folder of a unit: its path up to its last delimiter, without a last '\' or '/'
/// unless a root or a drive ends there. directory is the path up to and with its last
/// delimiter.
///   «src\A.pas» => «src»,  «\A.pas» => «\»,  «C:\A.pas» => «C:\»,  «C:A.pas» => «C:»,
///   «A.pas» => «»
std::string_view UnitFolder(std::string_view directory)
{
    if (directory.size() > 1 && directory.back() != ':' && directory[directory.size() - 2] != ':')
        directory.remove_suffix(1);
    return directory;
}

/// True when unit lies right in directory, which ends in a delimiter: it begins with
/// directory, and the rest holds no delimiter and no byte that could begin a double-byte
/// character, so that no delimiter can follow.
bool LiesRightIn(std::string_view unit, std::string_view directory)
{
    if (directory.empty() || unit.substr(0, directory.size()) != directory)
        return false;
    for (const char c : unit.substr(directory.size())) {
        if (IsPathDelimiter(c) || static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

/// The folders of the units, each once, each followed by ';': «src;..\Source;».
AnsiString UnitFolders(const TStringList& units, const CodePage& codePage)
{
    AnsiString folders;
    std::unordered_set<AnsiString> listed;
    // Units of one folder mostly stand together: a unit right in the folder of the one
    // before it is known without reading its whole path.
    std::string_view previous;
    for (const AnsiString& unit : units) {
        if (LiesRightIn(unit, previous))
            continue;
        const std::string_view name = ExtractFileName(unit, codePage.isLeadByte);
        previous = std::string_view(unit).substr(0, unit.size() - name.size());
        const std::string_view folder = UnitFolder(previous);
        if (folder.empty() || !listed.insert(SameFileKey(folder, codePage)).second)
            continue;
        AppendXmlPath(folders, folder);
        folders += ';';
    }
    return folders;
}

/// The package's resource files, each once and each after a blank, without the
/// project's own resource file: « res\Gauge.dcr &quot;b c.res&quot;».
AnsiString PackageResources(const TStringList& resources, std::string_view ownResource,
                            const CodePage& codePage)
{
    AnsiString files;
    std::unordered_set<AnsiString> listed = {SameFileKey(ownResource, codePage)};
    for (const AnsiString& name : resources) {
        if (name.empty() || !listed.insert(SameFileKey(name, codePage)).second)
            continue;
        files += ' ';
        AppendXmlPath(files, name);
    }
    return files;
}

/// The linker's usage flag: design time only, run time only, or "" for both or neither.
const char* UsageFlag(bool designOnly, bool runOnly)
{
    if (designOnly == runOnly)
        return "";
    return designOnly ? " -Gpd" : " -Gpr";
}

/// The ten values the template takes, in its order. The last four stand in the
/// project's XML as they are written.
struct ProjectValues {
    AnsiString libraryName;
    AnsiString objectFiles;
    AnsiString resourceFile;
    AnsiString packageImports;
    AnsiString mainSource;
    AnsiString fileEntries;
    AnsiString unitFolders;
    AnsiString packageResources;
    AnsiString description;
    AnsiString usageFlag;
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
    values.packageImports = NameList(kRuntimeImport, package.requiresList, ".bpi", isLeadByte);
    values.unitFolders = UnitFolders(package.containsList, codePage);
    values.packageResources = PackageResources(package.resourceList, values.resourceFile, codePage);
    AppendXml(values.description, package.description);
    values.usageFlag = UsageFlag(package.designOnly, package.runOnly);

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
    AddFileEntry(entries, kRuntimeImport, NameOnly(kRuntimeImport, isLeadByte), "BpiTool");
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
    return TextOfLines(FormatTemplate(TextOfLines(std::move(templateText)),
                                      {values.libraryName, values.objectFiles, values.resourceFile,
                                       values.packageImports, values.mainSource, values.fileEntries,
                                       values.unitFolders, values.packageResources,
                                       values.description, values.usageFlag},
                                      templatePath));
}
