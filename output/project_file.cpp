#include "output/project_file.h"

#include "output/package_names.h"
#include "output/template_format.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/printable.h"
#include "text/string_list.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

/// The library's suffix: the run's, else the source's, else none.
AnsiString LibrarySuffix(const PackageSource& package, const PackageSettings& settings)
{
    if (settings.libSuffix)
        return *settings.libSuffix;
    return package.libSuffix.value_or("");
}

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

/// Text written for the project's XML, and the first byte written into it that XML 1.0
/// allows in no attribute (0x01 to 0x1F but a tab; a line break would be read back as a
/// blank), or 0: with one, the text may not be written.
struct XmlValue {
    AnsiString text;
    unsigned char forbidden = 0;
};

/// What each byte is to XML: written as an entity, allowed in no attribute, or plain.
class XmlBytes {
public:
    XmlBytes()
    {
        for (unsigned c = 0x01; c < 0x20; ++c)
            entities_[c] = c == '\t' ? nullptr : "";
        const std::pair<char, const char*> written[] = {
            {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
        for (const auto& [byte, entity] : written)
            entities_[static_cast<unsigned char>(byte)] = entity;
    }
    /// The entity of c; "" for a byte allowed in no attribute; null for a plain byte.
    const char* operator[](char c) const { return entities_[static_cast<unsigned char>(c)]; }

private:
    const char* entities_[256] = {};
};

/// Appends text to a value of the project's XML: '&', '<', '>' and '"' become entities.
void AppendXml(XmlValue& out, std::string_view text)
{
    static const XmlBytes bytes;
    std::size_t plain = 0; // where the text not yet appended begins
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* const entity = bytes[text[at]];
        if (!entity)
            continue;
        out.text.append(text, plain, at - plain);
        plain = at + 1;
        if (*entity) {
            out.text += entity;
            continue;
        }
        out.text += text[at];
        if (!out.forbidden)
            out.forbidden = static_cast<unsigned char>(text[at]);
    }
    out.text.append(text, plain, text.size() - plain);
}

/// Appends a file or folder for a list of the project's XML, enclosed in &quot; when it
/// holds a blank or a tab, as the IDE writes it, or a ';', which would split a search
/// path.
void AppendXmlPath(XmlValue& out, std::string_view path)
{
    const bool enclosed = path.find_first_of(" \t;") != std::string_view::npos;
    if (enclosed)
        out.text += "&quot;";
    AppendXml(out, path);
    if (enclosed)
        out.text += "&quot;";
}

/// What two spellings of one file or folder have in common.
AnsiString SameFileKey(std::string_view path, const CodePage& codePage)
{
    return FoldedFileName(path, codePage.upper, codePage.isLeadByte);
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

/// Appends a folder to value 7 and its ';', unless it is "" or listed.
void AddUnitFolder(XmlValue& folders, std::unordered_set<AnsiString>& listed,
                   std::string_view folder, const CodePage& codePage)
{
    if (folder.empty() || !listed.insert(SameFileKey(folder, codePage)).second)
        return;
    AppendXmlPath(folders, folder);
    folders.text += ';';
}

/// The folders of the units, then the options file's unit folders (searched), then those
/// the group adds, each once, each followed by ';': «src;..\Source;».
XmlValue UnitFolders(const TStringList& units, const TStringList& searched,
                     const TStringList& groupFolders, const CodePage& codePage)
{
    XmlValue folders;
    std::unordered_set<AnsiString> listed;
    for (const AnsiString& folder : UnitFolderList(units, codePage))
        AddUnitFolder(folders, listed, folder, codePage);
    for (const AnsiString& folder : searched)
        AddUnitFolder(folders, listed, folder, codePage);
    for (const AnsiString& folder : groupFolders)
        AddUnitFolder(folders, listed, folder, codePage);
    return folders;
}

/// The package's resource files, as the compiler names them, each once and without the
/// project's own resource file (ownResource): «*.ext» is baseName with that extension.
///   {«*.res», «res\Gauge.dcr», «RES\gauge.DCR», «*.dcr»} with P => {res\Gauge.dcr, P.dcr}
TStringList PackageResources(const TStringList& resources, const AnsiString& baseName,
                             std::string_view ownResource, const PathRebase& rebase,
                             const CodePage& codePage)
{
    TStringList files;
    std::unordered_set<AnsiString> listed = {SameFileKey(ownResource, codePage)};
    for (const AnsiString& name : resources) {
        AnsiString file = name.compare(0, 2, "*.") == 0 ? baseName + name.substr(1) : name;
        if (!file.empty() && listed.insert(SameFileKey(file, codePage)).second)
            files.push_back(RebasedPath(file, rebase, codePage.isLeadByte));
    }
    return files;
}

} // namespace

TStringList UnitFolderList(const TStringList& units, const CodePage& codePage)
{
    TStringList folders;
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
        if (listed.insert(SameFileKey(folder, codePage)).second)
            folders.emplace_back(folder);
    }
    return folders;
}

TStringList PackageImports(const TStringList& required, const CodePage& codePage,
                           const TStringList& extra)
{
    // Each name and its key are made once.
    TStringList imports;
    TStringList keys;
    imports.reserve(required.size());
    keys.reserve(required.size());
    for (const AnsiString& name : required) {
        imports.push_back(ChangeFileExt(CppBuilderPackageName(name, codePage.upper), ".bpi",
                                        codePage.isLeadByte));
        keys.push_back(SameFileKey(imports.back(), codePage));
    }
    const AnsiString dbrtl = SameFileKey("dbrtl.bpi", codePage);
    const AnsiString vcldb = SameFileKey("vcldb.bpi", codePage);
    const bool needsDbrtl = std::find(keys.begin(), keys.end(), dbrtl) == keys.end();

    TStringList once = {kRuntimeImport};
    std::unordered_set<AnsiString> listed = {SameFileKey(kRuntimeImport, codePage)};
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const bool isVcldb = keys[i] == vcldb;
        if (!listed.insert(std::move(keys[i])).second)
            continue;
        if (needsDbrtl && isVcldb) {
            once.emplace_back("dbrtl.bpi");
            listed.insert(dbrtl);
        }
        once.push_back(std::move(imports[i]));
    }
    for (const AnsiString& name : extra) {
        if (listed.insert(SameFileKey(name, codePage)).second)
            once.push_back(name);
    }
    return once;
}

namespace {

/// The Pascal compiler's unit packages, for units that use design-time units such as
/// DesignIntf: « -LUdesignide» and « -LUdclstd» for those the project imports, in its
/// order.
AnsiString PascalPackages(const TStringList& imports, const CodePage& codePage)
{
    AnsiString options;
    for (const AnsiString& name : imports) {
        const std::string_view package = NameOnly(name, codePage.isLeadByte);
        for (const char* unitPackage : {"designide", "dclstd"}) {
            if (EqualsUpperCase(package, unitPackage, codePage.upper)) {
                options += " -LU";
                options += unitPackage;
            }
        }
    }
    return options;
}

/// A list of the project's XML: each name written by AppendXmlPath, after a blank but
/// the first when firstBlank is false.
///   {«a b», «c»} => «&quot;a b&quot; c»,  with firstBlank « &quot;a b&quot; c»
XmlValue XmlList(const TStringList& names, bool firstBlank)
{
    XmlValue list;
    for (const AnsiString& name : names) {
        if (firstBlank || !list.text.empty())
            list.text += ' ';
        AppendXmlPath(list, name);
    }
    return list;
}

/// The linker's usage flag: design time only, run time only, or "" for both or neither.
const char* UsageFlag(bool designOnly, bool runOnly)
{
    if (designOnly == runOnly)
        return "";
    return designOnly ? " -Gpd" : " -Gpr";
}

/// One FILELIST entry as the IDE writes it, on a line of its own: six blanks, the entry
/// with its names written for XML, CR LF.
struct IdeEntry {
    std::string_view file;
    std::string_view unit;
    const char* container;
    std::string_view form = {};
    std::string_view designClass = {};
};

void AddIdeEntry(XmlValue& entries, const IdeEntry& entry)
{
    entries.text += "      <FILE FILENAME=\"";
    AppendXml(entries, entry.file);
    entries.text += "\" FORMNAME=\"";
    AppendXml(entries, entry.form);
    entries.text += "\" UNITNAME=\"";
    AppendXml(entries, entry.unit);
    entries.text += "\" CONTAINERID=\"";
    entries.text += entry.container;
    entries.text += "\" DESIGNCLASS=\"";
    AppendXml(entries, entry.designClass);
    entries.text += "\" LOCALCOMMAND=\"\"/>\r\n";
}

/// The twenty-three values: the first six, the eight after them written for XML, the
/// library as the IDE names it (15), the XML twins of values 3 and 5 (16 and 17), and
/// the six from the package's directives and its options file (18 to 23).
struct ProjectValues {
    AnsiString libraryName;
    AnsiString objectFiles;
    AnsiString resourceFile;
    AnsiString packageImports;
    AnsiString mainSource;
    AnsiString fileEntries;
    XmlValue unitFolders;
    XmlValue packageResources;
    XmlValue description;
    XmlValue usageFlag;
    XmlValue ideObjectFiles;
    XmlValue ideImports;
    XmlValue ideFileEntries;
    XmlValue pascalPackages;
    XmlValue libraryFile; // the library as the IDE names it
    XmlValue xmlResourceFile;
    XmlValue xmlMainSource;
    XmlValue switches;
    XmlValue symbols;
    XmlValue includeFolders;
    XmlValue imageBase;
    XmlValue linkerLines;
    XmlValue versionLines;
};

/// The values the template takes, each at its index (value N at N - 1).
using UsedValues = std::vector<bool>;

/// Values 11 to 14, and the XML value 8, those of them the template takes: what the IDE
/// writes for the package.
void MakeIdeValues(ProjectValues& values, const PackageSource& package, const AnsiString& baseName,
                   const ProjectPlace& place, const UsedValues& used, const CodePage& codePage)
{
    const LeadByteTest isLeadByte = codePage.isLeadByte;
    if (used[10]) {
        AppendXmlPath(values.ideObjectFiles, baseName + ".obj");
        AnsiString object;
        for (const AnsiString& unit : package.containsList) {
            object.assign(WithoutExtension(unit, isLeadByte));
            object += ".obj";
            values.ideObjectFiles.text += ' ';
            AppendXmlPath(values.ideObjectFiles, object);
        }
    }

    const TStringList resources = PackageResources(package.resourceFiles, baseName,
                                                   values.resourceFile, place.rebase, codePage);
    values.packageResources = XmlList(resources, true);
    const TStringList imports = PackageImports(package.requiresList, codePage, place.groupImports);
    values.ideImports = XmlList(imports, false);
    values.pascalPackages.text = PascalPackages(imports, codePage);
    if (!used[12])
        return;

    const auto add = [&](const IdeEntry& entry) { AddIdeEntry(values.ideFileEntries, entry); };
    add({values.mainSource, baseName, "CCompiler"});
    add({values.resourceFile, values.resourceFile, "ResTool"});
    auto form = package.unitForms.begin();
    for (std::size_t unit = 0; unit < package.containsList.size(); ++unit) {
        const AnsiString& path = package.containsList[unit];
        if (form != package.unitForms.end() && form->unit == unit) {
            add({path, NameOnly(path, isLeadByte), "PascalCompiler", form->name,
                 form->designClass});
            ++form;
        } else {
            add({path, NameOnly(path, isLeadByte), "PascalCompiler"});
        }
    }
    for (const AnsiString& name : resources) {
        if (EqualsUpperCase(ExtractFileExt(name, isLeadByte), ".DCR", codePage.upper))
            add({name, "", "DcrTool"});
        else
            add({name, ExtractFileName(name, isLeadByte), "ResTool"});
    }
    for (const AnsiString& name : imports)
        add({name, NameOnly(name, isLeadByte), "BPITool"});
}

/// The switches the default template has always written, in its order, with their
/// settings there: «-$YD -$W -$O- -$A8»; "" writes the letter alone.
constexpr std::pair<char, const char*> kTemplateSwitches[] = {
    {'Y', "D"}, {'W', ""}, {'O', "-"}, {'A', "8"}};

/// The Pascal compiler's switches: those of the default template, each as the package
/// sets it or else as there, then every other switch it sets, in the order of letters.
///   O+ and R+ set => «-$YD -$W -$O+ -$A8 -$R+»
AnsiString SwitchOptions(const CompilerSwitches& switches)
{
    AnsiString options;
    const auto add = [&](char letter, const AnsiString& setting) {
        if (!options.empty())
            options += ' ';
        options += "-$";
        options += letter;
        options += setting;
    };
    for (const auto& [letter, setting] : kTemplateSwitches) {
        const AnsiString& set = switches[static_cast<std::size_t>(letter - 'A')];
        add(letter, set.empty() ? AnsiString(setting) : set);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const AnsiString& set = switches[static_cast<std::size_t>(letter - 'A')];
        const bool inTemplate =
            std::any_of(std::begin(kTemplateSwitches), std::end(kTemplateSwitches),
                        [&](const auto& known) { return known.first == letter; });
        if (!set.empty() && !inTemplate)
            add(letter, set);
    }
    return options;
}

/// « -D» and the symbols, the options file's first, each once in any case, after ';':
/// « -DRELEASE;X»; "" for none.
XmlValue SymbolOption(const TStringList& conditionals, const TStringList& defines,
                      UpperMapping upper)
{
    XmlValue option;
    UniqueNames symbols(upper);
    for (const TStringList* list : {&conditionals, &defines}) {
        for (const AnsiString& symbol : *list)
            symbols.Add(symbol);
    }
    for (const AnsiString& symbol : symbols.names) {
        option.text += option.text.empty() ? " -D" : ";";
        AppendXml(option, symbol);
    }
    return option;
}

/// « -I» and the include folders after ';', each as AppendXmlPath writes it; "" for none.
XmlValue IncludeOption(const TStringList& folders)
{
    XmlValue option;
    for (const AnsiString& folder : folders) {
        option.text += option.text.empty() ? " -I" : ";";
        AppendXmlPath(option, folder);
    }
    return option;
}

/// The linker's image base: « -b:0x48000000»; "" for none.
AnsiString ImageBaseOption(std::optional<std::uint32_t> base)
{
    if (!base)
        return AnsiString();
    static const char kDigits[] = "0123456789ABCDEF";
    AnsiString hex;
    for (std::uint32_t rest = *base; rest != 0 || hex.empty(); rest /= 16)
        hex.insert(hex.begin(), kDigits[rest % 16]);
    return " -b:0x" + hex;
}

/// Appends an INI line to the IDE's options: the key and the value written for XML, and
/// CR LF, as the project's lines end, so that the filled template need not be made again.
void AppendIniLine(XmlValue& lines, std::string_view key, std::string_view value)
{
    AppendXml(lines, key);
    lines.text += '=';
    AppendXml(lines, value);
    lines.text += "\r\n";
}

/// The IDE's [Linker] section after a blank line, when the library has a prefix, a
/// suffix or a version; "" when it has none.
XmlValue LinkerLines(const AnsiString& prefix, const AnsiString& suffix, const AnsiString& version)
{
    XmlValue lines;
    if (prefix.empty() && suffix.empty() && version.empty())
        return lines;
    lines.text = "\r\n[Linker]\r\n";
    AppendIniLine(lines, "LibPrefix", prefix);
    AppendIniLine(lines, "LibSuffix", suffix);
    AppendIniLine(lines, "LibVersion", version);
    return lines;
}

/// The IDE's version sections with the values a project of no options file has.
constexpr std::pair<const char*, const char*> kVersionInfo[] = {
    {"IncludeVerInfo", "0"}, {"AutoIncBuild", "0"}, {"MajorVer", "1"}, {"MinorVer", "0"},
    {"Release", "0"},        {"Build", "0"},        {"Debug", "0"},    {"PreRelease", "0"},
    {"Special", "0"},        {"Private", "0"},      {"DLL", "0"},      {"Locale", "1033"},
    {"CodePage", "1252"}};
constexpr std::pair<const char*, const char*> kVersionKeys[] = {
    {"CompanyName", ""},      {"FileDescription", ""}, {"FileVersion", "1.0.0.0"},
    {"InternalName", ""},     {"LegalCopyright", ""},  {"LegalTrademarks", ""},
    {"OriginalFilename", ""}, {"ProductName", ""},     {"ProductVersion", "1.0.0.0"},
    {"Comments", ""}};

/// Appends a version section: each of its usual keys with the options file's value where
/// it gives one, else the usual value, then the options file's other keys in its order.
template <std::size_t N>
void AppendVersionSection(XmlValue& lines, const char* section,
                          const std::pair<const char*, const char*> (&usual)[N],
                          const std::vector<IniEntry>& given, UpperMapping upper)
{
    lines.text += section;
    lines.text += "\r\n";
    std::vector<bool> taken(given.size());
    for (const auto& [key, value] : usual) {
        std::string_view chosen = value;
        for (std::size_t at = 0; at < given.size(); ++at) {
            if (EqualsUpperCase(given[at].first, key, upper)) {
                chosen = given[at].second;
                taken[at] = true;
            }
        }
        AppendIniLine(lines, key, chosen);
    }
    for (std::size_t at = 0; at < given.size(); ++at) {
        if (!taken[at])
            AppendIniLine(lines, given[at].first, given[at].second);
    }
}

/// The IDE's [Version Info] and [Version Info Keys] sections, a blank line between them,
/// without the last line break.
XmlValue VersionLines(const DelphiOptions& options, UpperMapping upper)
{
    XmlValue lines;
    AppendVersionSection(lines, "[Version Info]", kVersionInfo, options.versionInfo, upper);
    lines.text += "\r\n";
    AppendVersionSection(lines, "[Version Info Keys]", kVersionKeys, options.versionKeys, upper);
    lines.text.resize(lines.text.size() - 2);
    return lines;
}

/// Values 15 and 18 on, the longer ones only where the template takes them: the
/// library's name, and what the package's directives and its options file say, the
/// directives first. includeFolders are the options file's, named from where the project
/// stands.
void MakeOptionValues(ProjectValues& values, const PackageSource& package,
                      const AnsiString& baseName, const PackageSettings& settings,
                      const TStringList& includeFolders, const UsedValues& used,
                      const CodePage& codePage)
{
    const DelphiOptions& options = settings.options;
    AppendXml(values.libraryFile, LibraryName(baseName, package, settings));
    if (used[17]) {
        CompilerSwitches switches = options.switches;
        OverlaySwitches(switches, package.switches);
        AppendXml(values.switches, SwitchOptions(switches));
    }
    values.symbols = SymbolOption(options.conditionals, package.defines, codePage.upper);
    values.includeFolders = IncludeOption(includeFolders);
    values.imageBase.text =
        ImageBaseOption(package.imageBase ? package.imageBase : options.imageBase);
    values.linkerLines =
        LinkerLines(package.libPrefix.value_or(""), LibrarySuffix(package, settings),
                    package.libVersion.value_or(""));
    if (used[22]) {
        // Most packages have no version information of their own: the template's lines.
        static const XmlValue usual = VersionLines({}, codePage.upper);
        const bool given = !options.versionInfo.empty() || !options.versionKeys.empty();
        values.versionLines = given ? VersionLines(options, codePage.upper) : usual;
    }
}

/// The values for the package, those of the lists only where the template takes them. It
/// is taken by value, so that its lists are released as soon as the values are made,
/// before the template is filled.
ProjectValues MakeProjectValues(PackageSource package, const AnsiString& baseName,
                                const PackageSettings& settings, const ProjectPlace& place,
                                const UsedValues& used, const CodePage& codePage)
{
    const LeadByteTest isLeadByte = codePage.isLeadByte;
    // The options file's folders are named from the source's folder, as its units are.
    TStringList unitFolders = settings.options.unitFolders;
    TStringList includeFolders = settings.options.includeFolders;
    if (!place.rebase.to.empty()) {
        for (TStringList* paths :
             {&package.containsList, &package.resourceList, &unitFolders, &includeFolders}) {
            for (AnsiString& path : *paths)
                path = RebasedPath(path, place.rebase, isLeadByte);
        }
    }
    ProjectValues values;
    // The names made from baseName keep any dot it holds: my.pkg gives my.pkg.bpl, so
    // the project names the .cpp that is really written next to it.
    values.libraryName = LibraryName(baseName);
    values.resourceFile = baseName + ".res";
    values.mainSource = baseName + ".cpp";
    AppendXml(values.xmlResourceFile, values.resourceFile);
    AppendXml(values.xmlMainSource, values.mainSource);
    if (used[1]) {
        values.objectFiles = NameList(ChangeFileExt(package.packageName, ".obj", isLeadByte),
                                      package.containsList, ".obj", isLeadByte);
    }
    values.packageImports = NameList(kRuntimeImport, package.requiresList, ".bpi", isLeadByte);
    values.unitFolders =
        UnitFolders(package.containsList, unitFolders, place.groupFolders, codePage);
    MakeOptionValues(values, package, baseName, settings, includeFolders, used, codePage);
    // A '"' would end the linker's -D"..." early, and the options after it would be read
    // as the linker's own.
    AnsiString description = std::move(package.description);
    std::replace(description.begin(), description.end(), '"', '\'');
    AppendXml(values.description, description);
    values.usageFlag.text = UsageFlag(package.designOnly, package.runOnly);
    MakeIdeValues(values, package, baseName, place, used, codePage);
    if (!used[5])
        return values;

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

/// How many values the template may take: the number of the last one.
constexpr std::size_t kValueCount = 23;

/// The number of the first value written for XML.
constexpr std::size_t kFirstXmlValue = 7;

/// What values 7 to 23 are, for the message that one cannot be written.
const char* const kXmlValueNames[] = {
    "the units' folders",
    "the package's resource files",
    "the description",
    "the usage flag",
    "the object files",
    "the package imports",
    "the file list",
    "the Pascal compiler's packages",
    "the library",
    "the project's resource file",
    "the main source",
    "the Pascal compiler's switches",
    "the Pascal compiler's symbols",
    "the Pascal compiler's include folders",
    "the image base",
    "the linker lines",
    "the version lines",
};
static_assert(std::size(kXmlValueNames) == kValueCount - kFirstXmlValue + 1);

} // namespace

AnsiString LibraryName(const AnsiString& baseName)
{
    return baseName + ".bpl";
}

bool WritesObjectFiles(std::string_view templateText, const AnsiString& templatePath)
{
    return TemplateValuesUsed(templateText, kValueCount, templatePath)[1];
}

AnsiString LibraryName(const AnsiString& baseName, const PackageSource& package,
                       const PackageSettings& settings)
{
    return LibraryName(package.libPrefix.value_or("") + baseName +
                       LibrarySuffix(package, settings));
}

AnsiString MakeProjectFile(AnsiString templateText, const ProjectNames& names,
                           PackageSource package, const PackageSettings& settings,
                           const CodePage& codePage, const ProjectPlace& place)
{
    // The template is read first, so that a list it does not take is never made: a
    // project of a large package holds only what it writes.
    const AnsiString templateLines = TextOfLines(std::move(templateText));
    const ProjectValues values = MakeProjectValues(
        std::move(package), names.baseName, settings, place,
        TemplateValuesUsed(templateLines, kValueCount, names.templatePath), codePage);
    // A value that holds a byte XML allows in no attribute fails the run when the
    // template writes it, and only then.
    AnsiString refusals[std::size(kXmlValueNames)];
    const auto xml = [&](const XmlValue& value, std::size_t number) {
        AnsiString& refusal = refusals[number - kFirstXmlValue];
        if (value.forbidden) {
            refusal =
                names.sourcePath + ": value " + std::to_string(number) + ", " +
                kXmlValueNames[number - kFirstXmlValue] + ", would hold the control character " +
                Printable(std::string_view(reinterpret_cast<const char*>(&value.forbidden), 1),
                          codePage.utf8) +
                ", which XML does not allow";
        }
        return TemplateValue(value.text, codePage, refusal);
    };
    // The filled template is split into lines again, so that every line break in it,
    // also one a precision cut in half, ends in CR LF.
    return TextOfLines(FormatTemplate(templateLines,
                                      {values.libraryName,
                                       values.objectFiles,
                                       values.resourceFile,
                                       values.packageImports,
                                       values.mainSource,
                                       values.fileEntries,
                                       xml(values.unitFolders, 7),
                                       xml(values.packageResources, 8),
                                       xml(values.description, 9),
                                       xml(values.usageFlag, 10),
                                       xml(values.ideObjectFiles, 11),
                                       xml(values.ideImports, 12),
                                       xml(values.ideFileEntries, 13),
                                       xml(values.pascalPackages, 14),
                                       xml(values.libraryFile, 15),
                                       xml(values.xmlResourceFile, 16),
                                       xml(values.xmlMainSource, 17),
                                       xml(values.switches, 18),
                                       xml(values.symbols, 19),
                                       xml(values.includeFolders, 20),
                                       xml(values.imageBase, 21),
                                       xml(values.linkerLines, 22),
                                       xml(values.versionLines, 23)},
                                      names.templatePath));
}
