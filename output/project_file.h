#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

/// Fills the template at TemplatePath with the six project values and saves the result
/// to ProjectPath, its line ends made CR LF. ContainsList becomes the list of file
/// entries and TemplateLines holds the project text. A rejected template creates no
/// file.
void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines);
