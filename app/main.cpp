#include "app/convert.h"
#include "output/credits.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/platform.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

int Run(const std::vector<std::string>& arguments)
{
    std::printf("\nQuillan File Converter Ver 2.1  for Borland C++ Builder 6.0\n");
    std::printf("%s, %s\n", kCreditText, BuildDate().c_str());
    if (arguments.empty()) {
        std::printf("Type: Quillan.exe delphiprj.dpk\n\n\nContacts: quillan@example.org\n");
        return 1;
    }
    const AnsiString& argument = arguments[0];
    const AnsiString SourcePath = ChangeFileExt(argument, ".dpk");
    try {
        std::printf("Wait...\n");
        ConvertPackage(SourcePath);
    } catch (const Exception& e) {
        std::printf("Error: %s\n", e.what());
        return 1;
    }
    std::printf("Files %s && %s created.\n", ChangeFileExt(argument, ".bpk").c_str(),
                ChangeFileExt(argument, ".cpp").c_str());
    return 0;
}

/// The runtime ends here instead of aborting. Without an exception in flight this means
/// it could not even allocate the one being thrown: memory is exhausted.
[[noreturn]] void ReportTermination()
{
    std::printf(std::current_exception() ? "Error: Unknown failure\n" : "Error: Out of memory\n");
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    // Every failure, also one the standard library raises, ends as one "Error: " line
    // and status 1; nothing may end the process with an abort.
    std::set_terminate(ReportTermination);
    try {
        platform::TimeSeparator();
        return Run(platform::Arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        std::printf("Error: Out of memory\n");
    } catch (const std::exception& e) {
        std::printf("Error: %s\n", e.what());
    } catch (...) {
        std::printf("Error: Unknown failure\n");
    }
    return 1;
}
