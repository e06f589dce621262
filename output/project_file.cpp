#include "output/project_file.h"

#include "output/package_names.h"
#include "output/template_format.h"
#include "output/xml_text.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/printable.h"
#include "text/string_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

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
void AddUnitFolder(XmlText& folders, std::unordered_set<AnsiString>& listed,
                   std::string_view folder, const CodePage& codePage)
{
    if (folder.empty() || !listed.insert(SameFileKey(folder, codePage)).second)
        return;
    AppendXmlPath(folders, folder);
    folders.text += ';';
}

/// The folders of the units, then the options file's unit folders (searched), then those
/// the group adds, each once, each followed by ';': «src;..\Source;».
XmlText UnitFolders(const TStringList& units, const TStringList& searched,
                    const TStringList& groupFolders, const CodePage& codePage)
{
    XmlText folders;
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
XmlText XmlList(const TStringList& names, bool firstBlank)
{
    XmlText list;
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

/// The two ways a project's FILE entries are written: as they are, for value 6, or as
/// the IDE writes them, for value 13: on lines of their own after six blanks, the names
/// written for XML, the units with their forms and the packages the project imports.
enum class EntryForm { kPlain, kIde };

/// One FILE entry: a file, the unit it makes, the tool that builds it, and for a unit
/// with a form, its form and design class.
struct FileEntry {
    std::string_view file;
    std::string_view unit;
    std::string_view container;
    std::string_view form = {};
    std::string_view designClass = {};
};

/// What a project's FILE entries name: the first two, its main source and its own
/// resource file, then its units, resource files and packages.
struct ProjectFiles {
    std::string_view baseName;
    std::string_view mainSource;
    std::string_view resourceFile;
    const TStringList& units;
    const std::vector<UnitForm>& forms; // in the order of units; none in the plain form
    const TStringList& resources;
    const TStringList& packages; // rtl, then the names required; the plain form adds .bpi
};

/// Hands write each FILE entry in project order: the main source, the project's own
/// resource file, the units, the resource files (a .DCR in any case by DcrTool, naming
/// no unit), then the packages.
template <class Write>
void ForEachFileEntry(const ProjectFiles& files, EntryForm form, const CodePage& codePage,
                      Write write)
{
    const LeadByteTest isLeadByte = codePage.isLeadByte;
    write(FileEntry{files.mainSource, files.baseName, "CCompiler"});
    write(FileEntry{files.resourceFile, files.resourceFile, "ResTool"});
    auto unitForm = files.forms.begin();
    for (std::size_t unit = 0; unit < files.units.size(); ++unit) {
        const AnsiString& path = files.units[unit];
        FileEntry entry{path, NameOnly(path, isLeadByte), "PascalCompiler"};
        if (unitForm != files.forms.end() && unitForm->unit == unit) {
            entry.form = unitForm->name;
            entry.designClass = unitForm->designClass;
            ++unitForm;
        }
        write(entry);
    }
    for (const AnsiString& name : files.resources) {
        if (EqualsUpperCase(ExtractFileExt(name, isLeadByte), ".DCR", codePage.upper))
            write(FileEntry{name, "", "DcrTool"});
        else
            write(FileEntry{name, ExtractFileName(name, isLeadByte), "ResTool"});
    }
    for (const AnsiString& name : files.packages) {
        if (form == EntryForm::kIde) {
            write(FileEntry{name, NameOnly(name, isLeadByte), "BPITool"});
        } else {
            const AnsiString file =
                ChangeFileExt(ExtractFileName(name, isLeadByte), ".bpi", isLeadByte);
            write(FileEntry{file, NameOnly(name, isLeadByte), "BpiTool"});
        }
    }
}

/// The FILE entries of a project, each ending in CR LF, written in the form given.
XmlText FileEntries(const ProjectFiles& files, EntryForm form, const CodePage& codePage)
{
    using namespace std::string_view_literals;
    XmlText entries;
    const bool ide = form == EntryForm::kIde;
    // Room for the entries, as far as their names are not written as entities.
    std::size_t size = 0;
    for (const TStringList* names : {&files.units, &files.resources, &files.packages}) {
        for (const AnsiString& name : *names)
            size += 2 * name.size() + 128;
    }
    entries.text.reserve(size + 256);
    const auto name = [&](std::string_view text) {
        if (ide)
            AppendXml(entries, text);
        else
            entries.text += text;
    };
    ForEachFileEntry(files, form, codePage, [&](const FileEntry& entry) {
        entries.text += ide ? "      <FILE FILENAME=\""sv : "<FILE FILENAME=\""sv;
        name(entry.file);
        entries.text += "\" FORMNAME=\""sv;
        name(entry.form);
        entries.text += "\" UNITNAME=\""sv;
        name(entry.unit);
        entries.text += "\" CONTAINERID=\""sv;
        entries.text += entry.container;
        entries.text += "\" DESIGNCLASS=\""sv;
        name(entry.designClass);
        entries.text += "\" LOCALCOMMAND=\"\"/>\r\n"sv;
    });
    return entries;
}

/// The values of a project, value N at N - 1; one that the template does not take is
/// not made, and stays "".
struct ProjectValues {
    XmlText& operator[](ProjectValue value) { return all[IndexOf(value)]; }
    std::array<XmlText, kProjectValueCount> all;
};

/// Which values the template takes.
struct TakenValues {
    bool operator()(ProjectValue value) const { return used[IndexOf(value)]; }
    std::vector<bool> used;
};

/// The names of a project made from its base name, which keep any dot it holds: my.pkg
/// gives my.pkg.res and my.pkg.cpp, so the project names the .cpp really written next to it.
struct OwnNames {
    explicit OwnNames(const AnsiString& baseName_)
        : baseName(baseName_), resourceFile(baseName_ + ".res"), mainSource(baseName_ + ".cpp")
    {
    }
    const AnsiString& baseName;
    AnsiString resourceFile;
    AnsiString mainSource;
};

/// The values the IDE writes for the package's lists, those the template takes: its
/// object files (11), its resource files (8), its imports (12), its FILE entries (13)
/// and the Pascal compiler's unit packages (14).
void MakeIdeValues(ProjectValues& values, const PackageSource& package, const OwnNames& own,
                   const ProjectPlace& place, const TakenValues& takes, const CodePage& codePage)
{
    using V = ProjectValue;
    const LeadByteTest isLeadByte = codePage.isLeadByte;
    if (takes(V::kIdeObjectFiles)) {
        XmlText& objects = values[V::kIdeObjectFiles];
        std::size_t size = own.baseName.size() + 8;
        for (const AnsiString& unit : package.containsList)
            size += unit.size() + 8;
        objects.text.reserve(size);
        AppendXmlPath(objects, own.baseName, ".obj");
        for (const AnsiString& unit : package.containsList) {
            objects.text += ' ';
            AppendXmlPath(objects, WithoutExtension(unit, isLeadByte), ".obj");
        }
    }
    TStringList resources;
    if (takes(V::kPackageResources) || takes(V::kIdeFileEntries)) {
        resources = PackageResources(package.resourceFiles, own.baseName, own.resourceFile,
                                     place.rebase, codePage);
    }
    if (takes(V::kPackageResources))
        values[V::kPackageResources] = XmlList(resources, true);
    TStringList imports;
    if (takes(V::kIdeImports) || takes(V::kIdeFileEntries) || takes(V::kPascalPackages))
        imports = PackageImports(package.requiresList, codePage, place.groupImports);
    if (takes(V::kIdeImports))
        values[V::kIdeImports] = XmlList(imports, false);
    if (takes(V::kPascalPackages))
        values[V::kPascalPackages].text = PascalPackages(imports, codePage);
    if (takes(V::kIdeFileEntries)) {
        values[V::kIdeFileEntries] =
            FileEntries({own.baseName, own.mainSource, own.resourceFile, package.containsList,
                         package.unitForms, resources, imports},
                        EntryForm::kIde, codePage);
    }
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
XmlText SymbolOption(const TStringList& conditionals, const TStringList& defines,
                     UpperMapping upper)
{
    XmlText option;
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
XmlText IncludeOption(const TStringList& folders)
{
    XmlText option;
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
void AppendIniLine(XmlText& lines, std::string_view key, std::string_view value)
{
    AppendXml(lines, key);
    lines.text += '=';
    AppendXml(lines, value);
    lines.text += "\r\n";
}

/// The IDE's [Linker] section after a blank line, when the library has a prefix, a
/// suffix or a version; "" when it has none.
XmlText LinkerLines(const AnsiString& prefix, const AnsiString& suffix, const AnsiString& version)
{
    XmlText lines;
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
void AppendVersionSection(XmlText& lines, const char* section,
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
XmlText VersionLines(const DelphiOptions& options, UpperMapping upper)
{
    XmlText lines;
    AppendVersionSection(lines, "[Version Info]", kVersionInfo, options.versionInfo, upper);
    lines.text += "\r\n";
    AppendVersionSection(lines, "[Version Info Keys]", kVersionKeys, options.versionKeys, upper);
    lines.text.resize(lines.text.size() - 2);
    return lines;
}

/// The values from the package's directives and its options file, the directives first,
/// and the library as the IDE names it (15), those the template takes. includeFolders
/// are the options file's, named from where the project stands.
void MakeOptionValues(ProjectValues& values, const PackageSource& package,
                      const AnsiString& baseName, const PackageSettings& settings,
                      const TStringList& includeFolders, const TakenValues& takes,
                      const CodePage& codePage)
{
    using V = ProjectValue;
    const DelphiOptions& options = settings.options;
    if (takes(V::kIdeLibrary))
        AppendXml(values[V::kIdeLibrary], LibraryName(baseName, package, settings));
    if (takes(V::kSwitches)) {
        CompilerSwitches switches = options.switches;
        OverlaySwitches(switches, package.switches);
        AppendXml(values[V::kSwitches], SwitchOptions(switches));
    }
    if (takes(V::kSymbols))
        values[V::kSymbols] = SymbolOption(options.conditionals, package.defines, codePage.upper);
    if (takes(V::kIncludeFolders))
        values[V::kIncludeFolders] = IncludeOption(includeFolders);
    if (takes(V::kImageBase)) {
        values[V::kImageBase].text =
            ImageBaseOption(package.imageBase ? package.imageBase : options.imageBase);
    }
    if (takes(V::kLinkerLines)) {
        values[V::kLinkerLines] =
            LinkerLines(package.libPrefix.value_or(""), LibrarySuffix(package, settings),
                        package.libVersion.value_or(""));
    }
    if (takes(V::kVersionLines)) {
        // Most packages have no version information of their own: the template's lines.
        static const XmlText usual = VersionLines({}, codePage.upper);
        const bool given = !options.versionInfo.empty() || !options.versionKeys.empty();
        values[V::kVersionLines] = given ? VersionLines(options, codePage.upper) : usual;
    }
}

/// The values for the package that the template takes; no other is made. The package is
/// taken by value, so that its lists are released as soon as the values are made, before
/// the template is filled.
ProjectValues MakeProjectValues(PackageSource package, const AnsiString& baseName,
                                const PackageSettings& settings, const ProjectPlace& place,
                                const TakenValues& takes, const CodePage& codePage)
{
    using V = ProjectValue;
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
    const OwnNames own(baseName);
    if (takes(V::kLibrary))
        values[V::kLibrary].text = LibraryName(baseName);
    if (takes(V::kObjectFiles)) {
        values[V::kObjectFiles].text =
            NameList(ChangeFileExt(package.packageName, ".obj", isLeadByte), package.containsList,
                     ".obj", isLeadByte);
    }
    if (takes(V::kResourceFile))
        values[V::kResourceFile].text = own.resourceFile;
    if (takes(V::kPackageImports)) {
        values[V::kPackageImports].text =
            NameList(kRuntimeImport, package.requiresList, ".bpi", isLeadByte);
    }
    if (takes(V::kMainSource))
        values[V::kMainSource].text = own.mainSource;
    if (takes(V::kFileEntries)) {
        TStringList packages = {kRuntimeImport};
        packages.insert(packages.end(), package.requiresList.begin(), package.requiresList.end());
        const std::vector<UnitForm> noForms;
        values[V::kFileEntries] =
            FileEntries({baseName, own.mainSource, own.resourceFile, package.containsList, noForms,
                         package.resourceList, packages},
                        EntryForm::kPlain, codePage);
    }
    if (takes(V::kUnitFolders)) {
        values[V::kUnitFolders] =
            UnitFolders(package.containsList, unitFolders, place.groupFolders, codePage);
    }
    if (takes(V::kDescription)) {
        // A '"' would end the linker's -D"..." early, and the options after it would be
        // read as the linker's own.
        AnsiString description = std::move(package.description);
        std::replace(description.begin(), description.end(), '"', '\'');
        AppendXml(values[V::kDescription], description);
    }
    if (takes(V::kUsageFlag))
        values[V::kUsageFlag].text = UsageFlag(package.designOnly, package.runOnly);
    MakeIdeValues(values, package, own, place, takes, codePage);
    if (takes(V::kXmlResourceFile))
        AppendXml(values[V::kXmlResourceFile], own.resourceFile);
    if (takes(V::kXmlMainSource))
        AppendXml(values[V::kXmlMainSource], own.mainSource);
    MakeOptionValues(values, package, baseName, settings, includeFolders, takes, codePage);
    return values;
}

/// The first value written for XML.
constexpr ProjectValue kFirstXmlValue = ProjectValue::kUnitFolders;

/// What the values written for XML are, in their order, for the message that one cannot
/// be written.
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
static_assert(std::size(kXmlValueNames) == kProjectValueCount - IndexOf(kFirstXmlValue));

} // namespace

AnsiString LibraryName(const AnsiString& baseName)
{
    return baseName + ".bpl";
}

bool WritesObjectFiles(std::string_view templateText, const AnsiString& templatePath)
{
    return TemplateValuesUsed(templateText, kProjectValueCount,
                              templatePath)[IndexOf(ProjectValue::kObjectFiles)];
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
    // The template is read first, so that a value it does not take is never made: a
    // project of a large package holds only what it writes.
    const AnsiString templateLines = TextOfLines(std::move(templateText));
    const ProjectValues values = MakeProjectValues(
        std::move(package), names.baseName, settings, place,
        {TemplateValuesUsed(templateLines, kProjectValueCount, names.templatePath)}, codePage);
    // A value that holds a byte XML allows in no attribute fails the run when the
    // template writes it, and only then.
    AnsiString refusals[kProjectValueCount];
    std::vector<TemplateValue> filled;
    filled.reserve(kProjectValueCount);
    for (std::size_t index = 0; index < kProjectValueCount; ++index) {
        const XmlText& value = values.all[index];
        if (index < IndexOf(kFirstXmlValue)) {
            filled.emplace_back(value.text);
            continue;
        }
        if (value.forbidden) {
            refusals[index] =
                names.sourcePath + ": value " + std::to_string(index + 1) + ", " +
                kXmlValueNames[index - IndexOf(kFirstXmlValue)] +
                ", would hold the control character " +
                Printable(std::string_view(reinterpret_cast<const char*>(&value.forbidden), 1),
                          codePage.utf8) +
                ", which XML does not allow";
        }
        filled.emplace_back(value.text, codePage, refusals[index]);
    }
    // The filled template is split into lines again, so that every line break in it,
    // also one a precision cut in half, ends in CR LF.
    return TextOfLines(FormatTemplate(templateLines, filled, names.templatePath));
}
