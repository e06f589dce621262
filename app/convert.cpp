#include "app/convert.h"

#include "app/credits.h"
#include "output/package_main_source.h"
#include "output/project_file.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/printable.h"
#include "text/utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

RunNames MakeRunNames(const AnsiString& argument, LeadByteTest isLeadByte,
                      const AnsiString& outputFolder)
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
    names.outputFolder = outputFolder;
    return names;
}

std::optional<AnsiString> OptionsFileFinder::Find(const AnsiString& sourcePath)
{
    const LeadByteTest isLeadByte = system_.codePage.isLeadByte;
    const bool caseBlind = system_.caseBlindFileNames;
    if (!listFolders_) {
        for (const AnsiString& name : OptionsFileNames(sourcePath, caseBlind, isLeadByte)) {
            if (platform::IsPresent(name))
                return name;
        }
        return std::nullopt;
    }
    // The file system's own folder: up to the last '/', and on Windows '\\' or ':'.
    std::size_t cut = 0;
    for (std::size_t at = 0; at < sourcePath.size(); ++at) {
        const char c = sourcePath[at];
        if (c == '/' || (caseBlind && (c == '\\' || c == ':')))
            cut = at + 1;
    }
    const AnsiString folder = sourcePath.substr(0, cut);
    auto listed = folders_.find(folder);
    if (listed == folders_.end()) {
        // Only the entries that may be options files are kept: most folders hold none.
        std::unordered_set<AnsiString> entries;
        for (std::string& entry : platform::FolderEntries(folder)) {
            const std::string_view ext = ExtractFileExt(entry, isLeadByte);
            if (EqualsUpperCase(ext, ".DOF", AsciiUpper) ||
                EqualsUpperCase(ext, ".CFG", AsciiUpper))
                entries.insert(std::move(entry));
        }
        listed = folders_.emplace(folder, std::move(entries)).first;
    }
    if (listed->second.empty())
        return std::nullopt;
    for (const AnsiString& name : OptionsFileNames(sourcePath, caseBlind, isLeadByte)) {
        if (listed->second.count(name.substr(cut)))
            return name;
    }
    return std::nullopt;
}

namespace {

AnsiString MissingTemplateNote()
{
    return "there is no such file; the tool reads its template from its own folder only: "
           "copy defpackage.bpt there from the release archive or the source tree, or "
           "install the tool again";
}

/// The template's text; the failure of a missing one says where it belongs.
AnsiString ReadTemplateFile(const AnsiString& path)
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
                                           OptionsFileFinder& optionsFiles,
                                           const CodePage& codePage, Warnings& warnings)
{
    const std::optional<AnsiString> path = optionsFiles.Find(sourcePath);
    if (!path)
        return std::nullopt;
    try {
        const bool dof =
            EqualsUpperCase(ExtractFileExt(*path, codePage.isLeadByte), ".DOF", codePage.upper);
        return OptionsFile{*path, platform::ReadFile(*path),
                           dof ? OptionsForm::Dof : OptionsForm::Cfg};
    } catch (const Exception& e) {
        // The tool's own failures of opening and reading; running out of memory still
        // fails the run.
        warnings.push_back(Printable(e.what(), codePage.utf8) + "; the options file is not used");
        return std::nullopt;
    }
}

/// The two outputs made from the inputs read: the project and the package main source.
struct Outputs {
    Project project;
    AnsiString sourceFile;
};

Outputs MakeOutputs(const RunNames& names, ParsedSource source, AnsiString templateText,
                    const ProjectPlace& place, OptionsFileFinder& optionsFiles,
                    const System& system)
{
    const unsigned codePageNumber = system.codePageNumber;
    const CodePage& codePage = system.codePage;
    Warnings optionWarnings;
    PackageSettings settings;
    settings.libSuffix = names.libSuffix;
    const std::optional<OptionsFile> optionsFile =
        ReadOptionsFile(names.sourcePath, optionsFiles, codePage, optionWarnings);
    if (optionsFile)
        settings.options = ReadOptions(*optionsFile, codePage.upper, optionWarnings);
    // The project file is UTF-8. One made of ASCII alone, as nearly all are, is UTF-8 in
    // every code page; the inputs tell, which are shorter than the project.
    const bool convert = codePageNumber != kUtf8CodePage &&
                         !(source.ascii && IsAscii(templateText) && IsAscii(names.baseName) &&
                           (!optionsFile || IsAscii(optionsFile->text.text)) &&
                           (!names.libSuffix || IsAscii(*names.libSuffix)));
    Outputs outputs;
    outputs.project =
        MakeProject({names.sourcePath, system.templatePath, names.baseName}, std::move(source),
                    std::move(templateText), settings, codePage, codePageNumber, place);
    outputs.project.warnings.insert(outputs.project.warnings.end(), optionWarnings.begin(),
                                    optionWarnings.end());
    if (convert)
        outputs.project.text = platform::SystemTextToUtf8(std::move(outputs.project.text));
    // The stamp is the time the project file was complete.
    outputs.sourceFile =
        MakePackageMainSource(SourceCreditLine(), system.now(), system.timeSeparator);
    return outputs;
}

/// How each output keeps the file it replaces, and when that file counts as unchanged.
platform::Backup ProjectBackup(const RunNames& names)
{
    return {names.projectBackupPath};
}

platform::Backup SourceFileBackup(const RunNames& names)
{
    return {names.sourceFileBackupPath, SamePackageMainSource};
}

/// Makes the two outputs from the inputs read and writes them, or with check only tells
/// which of them would change.
Project WriteOutputs(const RunNames& names, ParsedSource source, AnsiString templateText,
                     const ProjectPlace& place, OptionsFileFinder& optionsFiles,
                     const System& system, bool check)
{
    Outputs outputs =
        MakeOutputs(names, std::move(source), std::move(templateText), place, optionsFiles, system);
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

FileText ReadPackageSource(RunNames& names, LeadByteTest isLeadByte)
{
    try {
        return platform::ReadFile(names.sourcePath);
    } catch (const EFOpenError& e) {
        if (e.Fault() != FileFault::NoSuchFile)
            throw;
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

Project ConvertPackage(const RunNames& runNames, const System& system, bool check)
{
    // The package source is read before the template, so that when both are missing
    // the source is the one reported.
    RunNames names = runNames;
    const CodePage& codePage = system.codePage;
    FileText source = ReadPackageSource(names, codePage.isLeadByte);
    AnsiString templateText = ReadTemplateFile(TemplatePath(system));
    OptionsFileFinder optionsFiles(false, system);
    const ProjectPlace place =
        names.outputFolder.empty()
            ? ProjectPlace()
            : PlaceOf(names.outputFolder,
                      FullFolderOf(names.sourcePath, platform::FullPath, codePage.isLeadByte),
                      FullFolderOf(names.projectPath, platform::FullPath, codePage.isLeadByte),
                      system.fileNameFold);
    return WriteOutputs(names, ParseSource(std::move(source), names.baseName, codePage),
                        std::move(templateText), place, optionsFiles, system, check);
}

SharedTemplate ReadSharedTemplate(const AnsiString& path)
{
    SharedTemplate shared;
    try {
        shared.text = ReadTemplateFile(path);
    } catch (...) {
        shared.failure = std::current_exception();
    }
    return shared;
}

Project ConvertPackage(const RunNames& names, ParsedSource source,
                       const SharedTemplate& sharedTemplate, const ProjectPlace& place,
                       OptionsFileFinder& optionsFiles, const System& system, bool check)
{
    if (sharedTemplate.failure)
        std::rethrow_exception(sharedTemplate.failure);
    return WriteOutputs(names, std::move(source), sharedTemplate.text, place, optionsFiles, system,
                        check);
}
