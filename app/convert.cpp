#include "app/convert.h"

#include "app/credits.h"
#include "output/package_names.h"
#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/utf8.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte)
{
    RunNames names;
    names.sourcePath = ChangeFileExt(argument, ".dpk", isLeadByte);
    names.projectPath = ChangeFileExt(argument, ".bpk", isLeadByte);
    names.sourceFilePath = ChangeFileExt(argument, ".cpp", isLeadByte);
    names.projectBackupPath = ChangeFileExt(argument, ".~bpk", isLeadByte);
    names.sourceFileBackupPath = ChangeFileExt(argument, ".~cpp", isLeadByte);
    names.baseName = NameOnly(argument, isLeadByte);
    names.templatePath = programDirectory + "defpackage.bpt";
    return names;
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
                         const PackageSource& package, const CodePage& codePage, char standIn)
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
    if (!package.hasPackageLine) {
        warnings.push_back(names.sourcePath +
                           ": no package line; the project's first object file is \".obj\"");
    } else if (!EqualsUpperCase(package.packageName, names.baseName, codePage.upper)) {
        const AnsiString name = Replaced(package.packageName, standIn, kUnreadable);
        warnings.push_back(names.sourcePath + ": the package line names " + name + ", not " +
                           names.baseName +
                           "; the project's first object file is named after the package "
                           "line: " +
                           ChangeFileExt(name, ".obj", codePage.isLeadByte));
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

/// Two bytes that each stand for a character that could not be read.
struct StandIns {
    char first;
    char second;
};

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

const char kSourceNotUtf8[] = "the source is not UTF-8: save it again as UTF-8 (from a Windows "
                              "code page: iconv -f CP1252 -t UTF-8) or as UTF-16 with its "
                              "byte-order mark";
const char kTemplateNotUtf8[] =
    "the template is not UTF-8: save it again as UTF-8 or as UTF-16 with its byte-order mark";

} // namespace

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
                    unsigned codePageNumber)
{
    // Every character of the template is written, or is part of a '%' sequence.
    if (templateText.find(kUnreadable) != AnsiString::npos)
        throw ConvertFailure(names.templatePath, codePageNumber, kTemplateNotUtf8);
    const ProjectNames projectNames = {names.sourcePath, names.templatePath, names.baseName};
    Project project;
    if (source.text.find(kUnreadable) == AnsiString::npos) {
        PackageSource package = ParsePackageSource(source.text, codePage);
        AnsiString().swap(source.text); // the package holds what is needed of it
        project.warnings = PackageWarnings(names, source, package, codePage, kUnreadable);
        project.requiresList = package.requiresList;
        project.libraryName = LibraryName(names.baseName, package, settings);
        project.text = MakeProjectFile(std::move(templateText), projectNames, std::move(package),
                                       settings, codePage);
        return project;
    }
    // A character that could not be read stops the run only when it reaches the project
    // file, not in a comment or a line the reading skips. It is read as one stand-in once
    // and as the other once: nothing in the source can be taken for either and no reading
    // rule tells them apart, so the two projects differ exactly when such a character
    // reaches a value that the template writes. A source that leaves no two stand-ins
    // free cannot be told so, and is refused as if the character were written.
    const std::optional<StandIns> standIns = ChooseStandIns(source.text, names.baseName, codePage);
    if (!standIns)
        throw ConvertFailure(names.sourcePath, codePageNumber, kSourceNotUtf8);
    PackageSource package =
        ParsePackageSource(Replaced(source.text, kUnreadable, standIns->first), codePage);
    project.warnings = PackageWarnings(names, source, package, codePage, standIns->first);
    project.requiresList = package.requiresList;
    project.libraryName = LibraryName(names.baseName, package, settings);
    project.text =
        MakeProjectFile(templateText, projectNames, std::move(package), settings, codePage);
    if (MakeProjectFile(
            std::move(templateText), projectNames,
            ParsePackageSource(Replaced(source.text, kUnreadable, standIns->second), codePage),
            settings, codePage) != project.text)
        throw ConvertFailure(names.sourcePath, codePageNumber, kSourceNotUtf8);
    return project;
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

/// Makes and writes the two outputs from the inputs read.
Project WriteProject(const RunNames& names, FileText source, AnsiString templateText,
                     OptionsFileFinder& optionsFiles)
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
    const bool convert =
        codePageNumber != kUtf8CodePage &&
        !(IsAscii(source.text) && IsAscii(templateText) && IsAscii(names.baseName) &&
          (!optionsFile || IsAscii(optionsFile->text.text)) &&
          (!names.libSuffix || IsAscii(*names.libSuffix)));
    Project project = MakeProject(names, std::move(source), std::move(templateText), settings,
                                  codePage, codePageNumber);
    project.warnings.insert(project.warnings.end(), optionWarnings.begin(), optionWarnings.end());
    if (convert)
        project.text = platform::SystemTextToUtf8(std::move(project.text));
    platform::WriteFile(names.projectPath, project.text, {names.projectBackupPath});
    // The stamp is the time the project file was complete.
    platform::WriteFile(
        names.sourceFilePath,
        MakePackageSourceFile(SourceCreditLine(), platform::Now(), platform::TimeSeparator()),
        {names.sourceFileBackupPath, SamePackageSourceFile});
    return project;
}

} // namespace

Warnings ConvertPackage(const RunNames& names)
{
    // The package source is read before the template, so that when both are missing
    // the source is the one reported.
    FileText source = platform::ReadFile(names.sourcePath);
    AnsiString templateText = ReadTemplate(names.templatePath);
    OptionsFileFinder optionsFiles(false);
    return WriteProject(names, std::move(source), std::move(templateText), optionsFiles).warnings;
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

Project ConvertPackage(const RunNames& names, const SharedTemplate& sharedTemplate,
                       OptionsFileFinder& optionsFiles)
{
    FileText source = platform::ReadFile(names.sourcePath);
    if (sharedTemplate.failure)
        std::rethrow_exception(sharedTemplate.failure);
    return WriteProject(names, std::move(source), sharedTemplate.text, optionsFiles);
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
