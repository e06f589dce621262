#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

/// Converts the package source at SourcePath into a project file and a package main
/// source next to it, using the template beside the program. Returns the path of the
/// package main source. Every failure leaves as an Exception.
AnsiString ConvertPackage(const AnsiString& SourcePath);

/// The conversion with the template path given: the whole run apart from finding
/// the program's own directory.
AnsiString ConvertPackageWithTemplate(const AnsiString& SourcePath, const AnsiString& TemplatePath);
