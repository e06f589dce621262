#include "app/convert.h"

#include "app/credits.h"
#include "output/package_names.h"
#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/printable.h"
#include "text/utf8.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte, const AnsiString& outputFolder)
{
    RunNames names;
    names.sourcePath = ChangeFileExt(argument, ".dpk", isLeadByte);
    names.baseName = NameOnly(argument, isLeadByte);
    // The outputs are named from the argument, or in another folder by the base name,
    // whose dots are its own.
    const auto output = [&](const char* ext) {
        return outputFolder.empty() ? ChangeFileExt(argument, ext, isLeadByte)
                                    : outputFolder + names.baseName + ext;
    };
    names.projectPath = output(".bpk");
    names.sourceFilePath = output(".cpp");
    names.projectBackupPath = output(".~bpk");
    names.sourceFileBackupPath = output(".~cpp");
    names.templatePath = programDirectory + "defpackage.bpt";
    names.outputFolder = outputFolder;
    return names;
}

AnsiString FullFolderOf(const AnsiString& path, FullPathOf fullPath, LeadByteTest isLeadByte)
{
    return AnsiString(ExtractFilePath(fullPath(path), isLeadByte));
}

ProjectPlace PlaceOf(const RunNames& names, FullPathOf fullPath, UpperMapping fileNameFold,
                     LeadByteTest isLeadByte)
{
    if (names.outputFolder.empty())
        return {};
    return PlaceOf(names, FullFolderOf(names.sourcePath, fullPath, isLeadByte),
                   FullFolderOf(names.projectPath, fullPath, isLeadByte), fileNameFold);
}

ProjectPlace PlaceOf(const RunNames& names, const AnsiString& sourceFolder,
                     const AnsiString& projectFolder, UpperMapping fileNameFold)
{
    ProjectPlace place;
    if (!names.outputFolder.empty())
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
Warnings PackageWarnings(const RunNames& names, const FileText& source,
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
    } else if (!EqualsUpperCase(package.packageName, names.baseName, codePage.upper)) {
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
Project MakeProjectOfText(const RunNames& names, ParsedSource source, AnsiString templateText,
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

std::optional<AnsiString> OptionsFileFinder::Find(const AnsiString& sourcePath)
{
    if (!listFolders_) {
        for (const AnsiString& name :
             OptionsFileNames(sourcePath, platform::kCaseBlindFileNames, platform::IsLeadByte)) {
            if (platform::IsPresent(name))
                return name;
        }
        return std::nullopt;
    }
    // The file system's own folder: up to the last '/', and on Windows '\\' or ':'.
    std::size_t cut = 0;
    for (std::size_t at = 0; at < sourcePath.size(); ++at) {
        const char c = sourcePath[at];
        if (c == '/' || (platform::kCaseBlindFileNames && (c == '\\' || c == ':')))
            cut = at + 1;
    }
    const AnsiString folder = sourcePath.substr(0, cut);
    auto listed = folders_.find(folder);
    if (listed == folders_.end()) {
        // Only the entries that may be options files are kept: most folders hold none.
        std::unordered_set<AnsiString> entries;
        for (std::string& entry : platform::FolderEntries(folder)) {
            const std::string_view ext = ExtractFileExt(entry, platform::IsLeadByte);
            if (EqualsUpperCase(ext, ".DOF", AsciiUpper) ||
                EqualsUpperCase(ext, ".CFG", AsciiUpper))
                entries.insert(std::move(entry));
        }
        listed = folders_.emplace(folder, std::move(entries)).first;
    }
    if (listed->second.empty())
        return std::nullopt;
    for (const AnsiString& name :
         OptionsFileNames(sourcePath, platform::kCaseBlindFileNames, platform::IsLeadByte)) {
        if (listed->second.count(name.substr(cut)))
            return name;
    }
    return std::nullopt;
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

Project MakeProject(const RunNames& names, FileText source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place)
{
    return MakeProject(names, ParseSource(std::move(source), names.baseName, codePage),
                       std::move(templateText), settings, codePage, codePageNumber, place);
}

Project MakeProject(const RunNames& names, ParsedSource source, AnsiString templateText,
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

Project MakeProjectOfText(const RunNames& names, ParsedSource source, AnsiString templateText,
                          const PackageSettings& settings, const CodePage& codePage,
                          unsigned codePageNumber, const ProjectPlace& place)
{
    // Every character of the template is written, or is part of a '%' sequence.
    if (templateText.find(kUnreadable) != AnsiString::npos)
        throw ConvertFailure(names.templatePath, codePageNumber, kTemplateNotUtf8);
    const ProjectNames projectNames = {names.sourcePath, names.templatePath, names.baseName};
    Project project;
    if (!source.unreadable) {
        project.warnings = PackageWarnings(names, source.file, templateText, source.package,
                                           codePage, kUnreadable);
        project.requiresList = source.package.requiresList;
        project.libraryName = LibraryName(names.baseName, source.package, settings);
        project.text = MakeProjectFile(std::move(templateText), projectNames,
                                       std::move(source.package), settings, codePage, place);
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
    project.text = MakeProjectFile(templateText, projectNames, std::move(source.package), settings,
                                   codePage, place);
    if (MakeProjectFile(
            std::move(templateText), projectNames,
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

namespace {

/// The template's text; the failure of a missing one says where it belongs.
AnsiString ReadTemplate(const AnsiString& path)
{
    try {
        return platform::ReadFile(path).text;
    } catch (EFOpenError& e) {
        if (e.Fault() == FileFault::NoSuchFile)
            e.SetNote(MissingTemplateNote());
        throw;
    }
}

/// The source's options file, as optionsFiles finds it; nothing when there is none. One
/// that is there but cannot be read gives a warning and nothing.
std::optional<OptionsFile> ReadOptionsFile(const AnsiString& sourcePath,
                                           OptionsFileFinder& optionsFiles, Warnings& warnings)
{
    const std::optional<AnsiString> path = optionsFiles.Find(sourcePath);
    if (!path)
        return std::nullopt;
    try {
        const bool dof = EqualsUpperCase(ExtractFileExt(*path, platform::IsLeadByte), ".DOF",
                                         platform::UpperChar);
        return OptionsFile{*path, platform::ReadFile(*path),
                           dof ? OptionsForm::Dof : OptionsForm::Cfg};
    } catch (const Exception&) {
        // The tool's own failures of opening and reading; running out of memory still
        // fails the run.
        warnings.push_back(
            FailureMessage(std::current_exception(), platform::SystemCodePage().utf8) +
            "; the options file is not used");
        return std::nullopt;
    }
}

/// The two outputs made from the inputs read: the project and the package main source.
struct Outputs {
    Project project;
    AnsiString sourceFile;
};

Outputs MakeOutputs(const RunNames& names, ParsedSource source, AnsiString templateText,
                    const ProjectPlace& place, OptionsFileFinder& optionsFiles)
{
    const unsigned codePageNumber = platform::CodePageNumber();
    const CodePage codePage = platform::SystemCodePage();
    Warnings optionWarnings;
    PackageSettings settings;
    settings.libSuffix = names.libSuffix;
    const std::optional<OptionsFile> optionsFile =
        ReadOptionsFile(names.sourcePath, optionsFiles, optionWarnings);
    if (optionsFile)
        settings.options = ReadOptions(*optionsFile, codePage.upper, optionWarnings);
    // The project file is UTF-8. One made of ASCII alone, as nearly all are, is UTF-8 in
    // every code page; the inputs tell, which are shorter than the project.
    const bool convert = codePageNumber != kUtf8CodePage &&
                         !(source.ascii && IsAscii(templateText) && IsAscii(names.baseName) &&
                           (!optionsFile || IsAscii(optionsFile->text.text)) &&
                           (!names.libSuffix || IsAscii(*names.libSuffix)));
    Outputs outputs;
    outputs.project = MakeProject(names, std::move(source), std::move(templateText), settings,
                                  codePage, codePageNumber, place);
    outputs.project.warnings.insert(outputs.project.warnings.end(), optionWarnings.begin(),
                                    optionWarnings.end());
    if (convert)
        outputs.project.text = platform::SystemTextToUtf8(std::move(outputs.project.text));
    // The stamp is the time the project file was complete.
    outputs.sourceFile =
        MakePackageSourceFile(SourceCreditLine(), platform::Now(), platform::TimeSeparator());
    return outputs;
}

/// How each output keeps the file it replaces, and when that file counts as unchanged.
platform::Backup ProjectBackup(const RunNames& names)
{
    return {names.projectBackupPath};
}

platform::Backup SourceFileBackup(const RunNames& names)
{
    return {names.sourceFileBackupPath, SamePackageSourceFile};
}

/// Makes the two outputs from the inputs read and writes them, or with check only tells
/// which of them would change.
Project WriteProject(const RunNames& names, ParsedSource source, AnsiString templateText,
                     const ProjectPlace& place, OptionsFileFinder& optionsFiles, bool check)
{
    Outputs outputs =
        MakeOutputs(names, std::move(source), std::move(templateText), place, optionsFiles);
    if (check) {
        if (platform::WouldChange(names.projectPath, outputs.project.text, ProjectBackup(names)))
            outputs.project.wouldChange.push_back(names.projectPath);
        if (platform::WouldChange(names.sourceFilePath, outputs.sourceFile,
                                  SourceFileBackup(names)))
            outputs.project.wouldChange.push_back(names.sourceFilePath);
        return std::move(outputs.project);
    }
    if (!names.outputFolder.empty()) {
        // Named as typed, without the delimiter that ends it unless it is all there is.
        const AnsiString& folder = names.outputFolder;
        platform::MakeFolder(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder);
    }
    platform::WriteFile(names.projectPath, outputs.project.text, ProjectBackup(names));
    platform::WriteFile(names.sourceFilePath, outputs.sourceFile, SourceFileBackup(names));
    return std::move(outputs.project);
}

} // namespace

FileText ReadPackageSource(RunNames& names)
{
    try {
        return platform::ReadFile(names.sourcePath);
    } catch (const EFOpenError& e) {
        if (e.Fault() != FileFault::NoSuchFile)
            throw;
        const LeadByteTest isLeadByte = platform::IsLeadByte;
        const std::string_view fileName = ExtractFileName(names.sourcePath, isLeadByte);
        const AnsiString folder(ExtractFilePath(names.sourcePath, isLeadByte));
        std::vector<std::string> variants;
        try {
            for (std::string& name : platform::FolderNames(folder)) {
                if (name.size() == fileName.size() &&
                    WithoutExtension(name, isLeadByte) == WithoutExtension(fileName, isLeadByte) &&
                    EqualsUpperCase(ExtractFileExt(name, isLeadByte), ".DPK", AsciiUpper))
                    variants.push_back(std::move(name));
            }
        } catch (const Exception&) {
            throw e;
        }
        if (variants.empty())
            throw;
        std::sort(variants.begin(), variants.end());
        names.sourcePath = folder + variants.front();
        return platform::ReadFile(names.sourcePath);
    }
}

Project ConvertPackage(const RunNames& runNames, bool check, UpperMapping fileNameFold)
{
    // The package source is read before the template, so that when both are missing
    // the source is the one reported.
    RunNames names = runNames;
    FileText source = ReadPackageSource(names);
    AnsiString templateText = ReadTemplate(names.templatePath);
    OptionsFileFinder optionsFiles(false);
    const CodePage codePage = platform::SystemCodePage();
    return WriteProject(
        names, ParseSource(std::move(source), names.baseName, codePage), std::move(templateText),
        PlaceOf(names, platform::FullPath, fileNameFold, codePage.isLeadByte), optionsFiles, check);
}

SharedTemplate ReadSharedTemplate(const AnsiString& path)
{
    SharedTemplate shared;
    try {
        shared.text = ReadTemplate(path);
    } catch (...) {
        shared.failure = std::current_exception();
    }
    return shared;
}

Project ConvertPackage(const RunNames& names, ParsedSource source,
                       const SharedTemplate& sharedTemplate, const ProjectPlace& place,
                       OptionsFileFinder& optionsFiles, bool check)
{
    if (sharedTemplate.failure)
        std::rethrow_exception(sharedTemplate.failure);
    return WriteProject(names, std::move(source), sharedTemplate.text, place, optionsFiles, check);
}

AnsiString MissingTemplateNote()
{
    return "there is no such file; the tool reads its template from its own folder only: "
           "copy defpackage.bpt there from the release archive or the source tree, or "
           "install the tool again";
}

AnsiString IgnoredArgumentsWarning(std::size_t count, const AnsiString& sourcePath)
{
    return std::to_string(count) + (count == 1 ? " more argument" : " more arguments") +
           " ignored: only " + sourcePath +
           " is converted; to convert several and make their project group, use --group";
}

AnsiString FailureMessage(std::exception_ptr failure, bool utf8)
{
    // No exception at all means the runtime could not even allocate one.
    static const char kOutOfMemory[] = "Out of memory";
    if (!failure)
        return kOutOfMemory;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const std::exception& e) {
        return Printable(e.what(), utf8);
    } catch (...) {
        return "Unknown failure";
    }
}

AnsiString FailureNote(std::exception_ptr failure, bool utf8)
{
    if (!failure)
        return AnsiString();
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return Printable(e.Note(), utf8);
    } catch (...) {
        return AnsiString();
    }
}
