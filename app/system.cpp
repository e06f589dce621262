/*
 * Gathers compile-time platform choices and run-time queries into one System value, holding back a
 * failed program-folder lookup until TemplatePath is called.
 */
#include "app/system.h"

#include "platform/platform.h"

System TheSystem()
{
    System system;
    // The facts of the two systems the tool is built for.
#ifdef _WIN32
    system.program = "Quillan.exe";
    system.slashQuestionIsHelp = true;
    system.expandsWildcards = true;
    system.folderDelimiter = '\\';
#else
    system.program = "quillan";
    system.slashQuestionIsHelp = false;
    system.expandsWildcards = false;
    system.folderDelimiter = '/';
#endif
    system.caseBlindFileNames = platform::kCaseBlindFileNames;
    system.codePage = platform::SystemCodePage();
    system.codePageNumber = platform::CodePageNumber();
    // Reads caseBlindFileNames and codePage, so both must be assigned before it.
    system.fileNameFold = system.caseBlindFileNames ? system.codePage.upper : nullptr;
    try {
        system.templatePath = platform::ProgramDirectory() + "defpackage.bpt";
    } catch (...) {
        // The failure is kept, not thrown, so the other fields still get filled; templatePath
        // stays empty.
        system.noProgramFolder = std::current_exception();
    }
    system.now = platform::Now;
    system.timeSeparator = platform::TimeSeparator();
    return system;
}

const AnsiString& TemplatePath(const System& system)
{
    // Tested first, so a stored failure wins even over a templatePath assigned later.
    if (system.noProgramFolder)
        std::rethrow_exception(system.noProgramFolder);
    // The reference points into system and must not outlive it.
    return system.templatePath;
}
