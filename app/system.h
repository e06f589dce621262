#pragma once

#include "text/code_page.h"
#include "text/local_time.h"

#include <exception>

/// What the system the tool runs on decides, asked once as the program starts and handed
/// down as a value.
struct System {
    const char* program = ""; // as users type it: "quillan", "Quillan.exe"
    bool slashQuestionIsHelp = false; // Windows: "/?" asks for help, as for the system's commands
    bool expandsWildcards = false; // Windows: the shell expands none, so the tool does
    char folderDelimiter = '/'; // the one the tool adds to a folder: '/' or '\'
    bool caseBlindFileNames = false; // Windows: file names are compared case-blind
    CodePage codePage = {}; // the tool's text
    unsigned codePageNumber = 0; // 65001 (UTF-8) on POSIX, the ANSI code page on Windows
    UpperMapping fileNameFold = nullptr; // how file names are compared; nullptr compares exactly
    AnsiString templatePath; // defpackage.bpt in the program's folder
    std::exception_ptr noProgramFolder; // why that folder is unknown; templatePath is ""
    LocalTime (*now)() = nullptr; // the clock
    char timeSeparator = ':'; // the user locale's, between hours and minutes
};

/// The rules of the system the program runs on.
System TheSystem();

/// system.templatePath; throws why the program's folder is unknown.
const AnsiString& TemplatePath(const System& system);
