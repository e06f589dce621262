#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

/// One FILELIST entry of the project file.
AnsiString FileEntry(const AnsiString& fileName, const AnsiString& unitName,
                     const char* containerId);

/// Fills the template at TemplatePath with the six project values and saves the result
/// to ProjectPath, its line ends made CR LF. The lists are only read; TemplateLines
/// holds the template's lines afterwards. A rejected template creates no file.
void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      const TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines);
