#pragma once

#include "text/ansi_string.h"

#include <exception>

/// The file names of one conversion, each made once from the argument as typed.
struct RunNames {
    AnsiString sourcePath; // the package source: the argument with ".dpk"
    AnsiString projectPath; // beside it, with ".bpk"
    AnsiString sourceFilePath; // the package main source, with ".cpp"
    AnsiString baseName; // the project's name: no folder, no extension
    AnsiString templatePath; // the template in the program's folder
};

/// The names for the argument, with the template in programDirectory.
///   "src\MyPack.txt" => src\MyPack.dpk, src\MyPack.bpk, src\MyPack.cpp, MyPack
RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte);

/// Converts the package source into a project file and a package main source, using
/// the template, all named by names; the system's code page, clock and locale decide
/// the rest. Reads the two inputs, then writes the project file and the package main
/// source, each complete before the next step. Every failure leaves as an exception.
void ConvertPackage(const RunNames& names);

/// The text after "Error: " for a failure: the exception's message, "Out of memory"
/// for an allocation that failed or when there is no exception at all (the runtime
/// could not even make one), "Unknown failure" for what carries no message. Control
/// bytes are shown as \xNN, so that a failure is always one line.
AnsiString FailureMessage(std::exception_ptr failure);
