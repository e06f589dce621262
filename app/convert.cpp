#include "app/convert.h"

#include "app/credits.h"
#include "output/package_names.h"
#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include <algorithm>
#include <new>
#include <string>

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

/// The text with every character that could not be read given as stand-in.
AnsiString WithStandIn(AnsiString text, char standIn)
{
    std::replace(text.begin(), text.end(), kUnreadable, standIn);
    return text;
}

Warnings PackageWarnings(const RunNames& names, const FileText& source,
                         const PackageSource& package, const CodePage& codePage)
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
        warnings.push_back(names.sourcePath + ": the package line names " + package.packageName +
                           ", not " + names.baseName +
                           "; the project's first object file is named after the package "
                           "line: " +
                           ChangeFileExt(package.packageName, ".obj", codePage.isLeadByte));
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

} // namespace

Project MakeProject(const RunNames& names, FileText source, AnsiString templateText,
                    const CodePage& codePage, unsigned codePageNumber)
{
    // Every character of the template is written, or is part of a '%' sequence.
    if (templateText.find(kUnreadable) != AnsiString::npos)
        throw EConvertError(names.templatePath, codePageNumber);
    const ProjectNames projectNames = {names.sourcePath, names.templatePath, names.baseName};
    Project project;
    if (source.text.find(kUnreadable) == AnsiString::npos) {
        PackageSource package = ParsePackageSource(source.text, codePage);
        AnsiString().swap(source.text); // the package holds what is needed of it
        project.warnings = PackageWarnings(names, source, package, codePage);
        project.requiresList = package.requiresList;
        project.text =
            MakeProjectFile(std::move(templateText), projectNames, std::move(package), codePage);
        return project;
    }
    // A character that could not be read stops the run only when it reaches the project
    // file, not in a comment or a line the reading skips. It is read as '#' once and as
    // '!' once: no reading rule tells the two apart, so the two projects differ exactly
    // when such a character reaches a value that the template writes.
    PackageSource package = ParsePackageSource(WithStandIn(source.text, '#'), codePage);
    project.warnings = PackageWarnings(names, source, package, codePage);
    project.requiresList = package.requiresList;
    project.text = MakeProjectFile(templateText, projectNames, std::move(package), codePage);
    if (MakeProjectFile(std::move(templateText), projectNames,
                        ParsePackageSource(WithStandIn(source.text, '!'), codePage),
                        codePage) != project.text)
        throw EConvertError(names.sourcePath, codePageNumber);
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

/// Makes and writes the two outputs from the inputs read.
Project WriteProject(const RunNames& names, FileText source, AnsiString templateText)
{
    Project project = MakeProject(names, std::move(source), std::move(templateText),
                                  platform::SystemCodePage(), platform::CodePageNumber());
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
    return WriteProject(names, std::move(source), std::move(templateText)).warnings;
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

Project ConvertPackage(const RunNames& names, const SharedTemplate& sharedTemplate)
{
    FileText source = platform::ReadFile(names.sourcePath);
    if (sharedTemplate.failure)
        std::rethrow_exception(sharedTemplate.failure);
    return WriteProject(names, std::move(source), sharedTemplate.text);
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
