#include "output/project.h"

#include "output/package_names.h"
#include "output/project_file.h"
#include "output/project_group.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

AnsiString FullFolderOf(const AnsiString& path, FullPathOf fullPath, LeadByteTest isLeadByte)
{
    return AnsiString(ExtractFilePath(fullPath(path), isLeadByte));
}

ProjectPlace PlaceOf(std::string_view outputFolder, const AnsiString& sourceFolder,
                     const AnsiString& projectFolder, UpperMapping fileNameFold)
{
    ProjectPlace place;
    if (!outputFolder.empty())
        place.rebase = {sourceFolder, projectFolder, fileNameFold};
    return place;
}

namespace {

/// The text with every byte from given as to.
AnsiString Replaced(AnsiString text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

/// The warnings about a package source read with standIn for each character that could
/// not be read; they show such a character as kUnreadable, which is printed as \x00.
Warnings PackageWarnings(const ProjectNames& names, const FileText& source,
                         std::string_view templateText, const PackageSource& package,
                         const CodePage& codePage, char standIn)
{
    Warnings warnings;
    // The NUL and the missing package line are what such a file gives, not what it is.
    if (source.looksLikeUtf16) {
        warnings.push_back(names.sourcePath +
                           ": the file looks like UTF-16 without its byte-order mark, so reading "
                           "stopped at byte offset " +
                           std::to_string(source.end) +
                           ", a NUL: save it again as UTF-8, or as UTF-16 with its byte-order "
                           "mark");
        return warnings;
    }
    if (source.textAfterEnd) {
        warnings.push_back(names.sourcePath + ": reading stopped at byte offset " +
                           std::to_string(source.end) + ", a NUL; the text after it is ignored");
    }
    // The first object file is named after the package line only where the template
    // writes the object files, value 2; a template it refuses fails the run later.
    const auto objectFiles = [&] {
        try {
            return WritesObjectFiles(templateText, names.templatePath);
        } catch (const Exception&) {
            return false;
        }
    };
    if (!package.hasPackageLine) {
        warnings.push_back(names.sourcePath + ": no package line" +
                           (objectFiles() ? "; the project's first object file is \".obj\"" : ""));
    } else if (PackageKey(package.packageName, codePage) != PackageKey(names.baseName, codePage)) {
        const AnsiString name = Replaced(package.packageName, standIn, kUnreadable);
        AnsiString warning =
            names.sourcePath + ": the package line names " + name + ", not " + names.baseName;
        if (objectFiles())
            warning += "; the project's first object file is named after the package line: " +
                       ChangeFileExt(name, ".obj", codePage.isLeadByte);
        warnings.push_back(std::move(warning));
    }
    for (const AnsiString& line : package.sectionWordLines) {
        const bool requires = EqualsUpperCase(line.substr(0, 8), "REQUIRES", codePage.upper);
        warnings.push_back(
            names.sourcePath + ": the line \"" + Replaced(line, standIn, kUnreadable) +
            "\" begins no section: " + (requires ? "requires" : "contains") +
            " must stand alone on its line, so the " + (requires ? "packages" : "units") +
            " after it on that line are not "
            "read");
    }
    // Each older Delphi package once, in the first spelling required.
    std::vector<AnsiString> renamed;
    for (const AnsiString& required : package.requiresList) {
        const AnsiString name = CppBuilderPackageName(required, codePage.upper);
        if (name == required ||
            std::any_of(renamed.begin(), renamed.end(), [&](const AnsiString& earlier) {
                return EqualsUpperCase(earlier, required, codePage.upper);
            }))
            continue;
        renamed.push_back(required);
        warnings.push_back(names.sourcePath + ": requires " + required +
                           ", a package of an older Delphi; C++ Builder 6 names it " + name);
    }
    return warnings;
}

/// Stand-ins that no reading rule tells apart from each other and that are in neither the
/// source's text nor the base name, so that no text can be taken for them: no character a
/// rule looks for, no lead byte, and each equal to no other byte in any case. Nothing when
/// the two hold every such byte. Natively 0xFF and 0xFE, which UTF-8 never holds.
std::optional<StandIns> ChooseStandIns(std::string_view text, std::string_view baseName,
                                       const CodePage& codePage)
{
    bool taken[256] = {};
    for (const std::string_view held : {text, baseName}) {
        for (const char byte : held)
            taken[static_cast<unsigned char>(byte)] = true;
    }
    // Bytes that some other byte becomes when upper-cased are equal to it in some case.
    for (int c = 0; c < 256; ++c) {
        const unsigned char upper = codePage.upper(static_cast<unsigned char>(c));
        if (upper != c)
            taken[upper] = taken[c] = true;
    }
    // The bytes above 0x7F first, from the top: the ones no text of the code page is
    // likely to hold.
    std::string free;
    for (int c = 0xFF; c >= 0x80; --c) {
        if (!taken[c] && !codePage.isLeadByte(static_cast<unsigned char>(c)))
            free += static_cast<char>(c);
    }
    for (const char c : std::string_view("!#%+-=?@[]^`|~\x7F")) {
        if (!taken[static_cast<unsigned char>(c)])
            free += c;
    }
    if (free.size() < 2)
        return std::nullopt;
    return StandIns{free[0], free[1]};
}

/// The failure of a file whose character that could not be read would be written. In
/// code page 65001 such a file is nearly always one saved in a Windows code page, and the
/// note says how to save it again.
EConvertError ConvertFailure(const AnsiString& path, unsigned codePageNumber, const char* note)
{
    EConvertError failure(path, codePageNumber);
    if (codePageNumber == kUtf8CodePage)
        failure.SetNote(note);
    return failure;
}

const char kSourceNotUtf8[] =
    "the source is not UTF-8: save it again as UTF-8 or as UTF-16 with its byte-order mark; "
    "from the Windows code page it was saved in: iconv -f CPnnnn -t UTF-8, where nnnn is "
    "1252 for western European text, 1250 central European, 1251 Cyrillic, 1253 Greek, "
    "1254 Turkish, 1257 Baltic, 932 Japanese, 936 simplified Chinese, 949 Korean, 950 "
    "traditional Chinese";
const char kNameNotUtf8[] =
    "the file's name is not UTF-8, and the project would hold it: rename the file";
const char kTemplateNotUtf8[] =
    "the template is not UTF-8: save it again as UTF-8 or as UTF-16 with its byte-order mark";

/// The project of the source and the template as MakeProject makes it, but for what the
/// base name may hold.
Project MakeProjectOfText(const ProjectNames& names, ParsedSource source, AnsiString templateText,
                          const PackageSettings& settings, const CodePage& codePage,
                          unsigned codePageNumber, const ProjectPlace& place);

} // namespace

ParsedSource ParseSource(FileText source, const AnsiString& baseName, const CodePage& codePage)
{
    ParsedSource parsed;
    parsed.unreadable = source.text.find(kUnreadable) != AnsiString::npos;
    parsed.ascii = codePage.utf8 || IsAscii(source.text);
    if (!parsed.unreadable) {
        parsed.package = ParsePackageSource(source.text, codePage);
        // A group holds every package at once: the text is released as soon as it is read.
        AnsiString().swap(source.text);
    } else {
        parsed.standIns = ChooseStandIns(source.text, baseName, codePage);
        if (parsed.standIns)
            parsed.package = ParsePackageSource(
                Replaced(source.text, kUnreadable, parsed.standIns->first), codePage);
    }
    parsed.file = std::move(source);
    return parsed;
}

std::vector<AnsiString> OptionsFileNames(const AnsiString& sourcePath, bool caseBlind,
                                         LeadByteTest isLeadByte)
{
    // Each name more to ask for costs a run about a half per cent (a missing name is a
    // lookup of the file system), so the rare mixed cases are not asked for.
    std::vector<AnsiString> names;
    for (const char* ext : {".dof", ".DOF", ".cfg", ".CFG"}) {
        if (caseBlind && (ext[1] == 'D' || ext[1] == 'C'))
            continue;
        names.push_back(ChangeFileExt(sourcePath, ext, isLeadByte));
    }
    return names;
}

DelphiOptions ReadOptions(const OptionsFile& file, UpperMapping upper, Warnings& warnings)
{
    if (file.text.looksLikeUtf16) {
        warnings.push_back(file.path +
                           ": the file looks like UTF-16 without its byte-order mark; its "
                           "options are not used");
        return {};
    }
    DelphiOptions options = ParseOptionsFile(file.text.text, file.form, upper);
    if (options.badLine) {
        warnings.push_back(file.path + ", line " + std::to_string(options.badLine) +
                           ": cannot be read; the options file is not used");
        return {};
    }
    for (const AnsiString& folder : options.macroFolders) {
        warnings.push_back(file.path + ": the folder " + folder +
                           " names a macro of the Delphi IDE and is left out");
    }
    return options;
}

Project MakeProject(const ProjectNames& names, FileText source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place)
{
    return MakeProject(names, ParseSource(std::move(source), names.baseName, codePage),
                       std::move(templateText), settings, codePage, codePageNumber, place);
}

Project MakeProject(const ProjectNames& names, ParsedSource source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place)
{
    // The base name is the only text of the project not read from a file: in UTF-8 it
    // may be bytes that are none, which fail the run where the project would hold them.
    const bool nameUnreadable = codePage.utf8 && !IsReadableUtf8(names.baseName);
    Project project = MakeProjectOfText(names, std::move(source), std::move(templateText), settings,
                                        codePage, codePageNumber, place);
    if (nameUnreadable && !IsReadableUtf8(project.text))
        throw ConvertFailure(names.sourcePath, codePageNumber, kNameNotUtf8);
    return project;
}

namespace {

Project MakeProjectOfText(const ProjectNames& names, ParsedSource source, AnsiString templateText,
                          const PackageSettings& settings, const CodePage& codePage,
                          unsigned codePageNumber, const ProjectPlace& place)
{
    // Every character of the template is written, or is part of a '%' sequence.
    if (templateText.find(kUnreadable) != AnsiString::npos)
        throw ConvertFailure(names.templatePath, codePageNumber, kTemplateNotUtf8);
    Project project;
    if (!source.unreadable) {
        project.warnings = PackageWarnings(names, source.file, templateText, source.package,
                                           codePage, kUnreadable);
        project.requiresList = source.package.requiresList;
        project.libraryName = LibraryName(names.baseName, source.package, settings);
        project.text = MakeProjectFile(std::move(templateText), names, std::move(source.package),
                                       settings, codePage, place);
        return project;
    }
    // A character that could not be read stops the run only when it reaches the project
    // file, not in a comment or a line the reading skips. It is read as one stand-in once
    // and as the other once: nothing in the source can be taken for either and no reading
    // rule tells them apart, so the two projects differ exactly when such a character
    // reaches a value that the template writes. A source that leaves no two stand-ins
    // free cannot be told so, and is refused as if the character were written.
    const std::optional<StandIns>& standIns = source.standIns;
    if (!standIns)
        throw ConvertFailure(names.sourcePath, codePageNumber, kSourceNotUtf8);
    project.warnings = PackageWarnings(names, source.file, templateText, source.package, codePage,
                                       standIns->first);
    project.requiresList = source.package.requiresList;
    project.libraryName = LibraryName(names.baseName, source.package, settings);
    project.text =
        MakeProjectFile(templateText, names, std::move(source.package), settings, codePage, place);
    if (MakeProjectFile(
            std::move(templateText), names,
            ParsePackageSource(Replaced(source.file.text, kUnreadable, standIns->second), codePage),
            settings, codePage, place) != project.text)
        throw ConvertFailure(names.sourcePath, codePageNumber, kSourceNotUtf8);
    return project;
}

} // namespace

PackageSource ReadablePackage(const ParsedSource& source)
{
    PackageSource readable;
    if (source.unreadable && !source.standIns)
        return readable;
    readable.requiresList = source.package.requiresList;
    readable.containsList = source.package.containsList;
    if (!source.unreadable)
        return readable;
    const char standIn = source.standIns->first;
    for (TStringList* names : {&readable.requiresList, &readable.containsList}) {
        names->erase(std::remove_if(names->begin(), names->end(),
                                    [&](const AnsiString& name) {
                                        return name.find(standIn) != AnsiString::npos;
                                    }),
                     names->end());
    }
    return readable;
}
