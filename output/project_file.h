#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

/// One FILELIST entry of the project file.
AnsiString FileEntry(const AnsiString& fileName, const AnsiString& unitName,
                     const char* containerId);

/// Fills the template at TemplatePath with the six project values and saves the result
/// to ProjectPath. ContainsList is rewritten into the file-entry list and TemplateLines
/// holds the project text afterwards.
void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines);
