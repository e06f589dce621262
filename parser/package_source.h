#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

/// Reads the package source at SourcePath and fills the package name, the required
/// packages, the contained unit paths (each ending in ".pas") and the resource files of
/// quoted $R directives outside the two sections. Throws EFOpenError when the file
/// cannot be opened.
void ParsePackageSource(AnsiString SourcePath, AnsiString& PackageName, TStringList* RequiresList,
                        TStringList* ContainsList, TStringList* ResourceList);

/// The scan of ParsePackageSource over the lines of a package source; the outputs are
/// reset first.
void ScanPackageLines(const TStringList& Lines, AnsiString& PackageName, TStringList* RequiresList,
                      TStringList* ContainsList, TStringList* ResourceList);
