#include "app/convert.h"

#include "app/credits.h"
#include "output/package_source_file.h"
#include "output/project_file.h"
#include "parser/package_source.h"
#include "platform/platform.h"
#include "text/file_names.h"

#include <new>

RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte)
{
    RunNames names;
    names.sourcePath = ChangeFileExt(argument, ".dpk", isLeadByte);
    names.projectPath = ChangeFileExt(argument, ".bpk", isLeadByte);
    names.sourceFilePath = ChangeFileExt(argument, ".cpp", isLeadByte);
    names.baseName = NameOnly(argument, isLeadByte);
    names.templatePath = programDirectory + "defpackage.bpt";
    return names;
}

void ConvertPackage(const RunNames& names)
{
    const CodePage codePage = platform::SystemCodePage();
    // The package source is read before the template, so that when both are missing
    // the source is the one reported.
    PackageSource package = ParsePackageSource(platform::ReadFile(names.sourcePath), codePage);
    platform::WriteFile(names.projectPath,
                        MakeProjectFile(platform::ReadFile(names.templatePath), names.templatePath,
                                        names.baseName, std::move(package), codePage));
    // The stamp is the time the project file was complete.
    platform::WriteFile(
        names.sourceFilePath,
        MakePackageSourceFile(SourceCreditLine(), platform::Now(), platform::TimeSeparator()));
}

AnsiString FailureMessage(std::exception_ptr failure)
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
        return Printable(e.what());
    } catch (...) {
        return "Unknown failure";
    }
}
