#pragma once

#include "parser/package_source.h"
#include "text/ansi_string.h"

/// The text of the project file: the template filled with the ten project values made
/// from baseName (the project's name, without folder and extension) and the package,
/// every line ending in CR LF. The first six are the library, the object files, the
/// project's resource file, the imported packages, the main source and the file
/// entries; the last four, written for the project's XML, the units' folders, the
/// package's resource files, its description and its usage flag. templatePath names the
/// template in the message of a rejection (ETemplateError). The package is taken by
/// value, so that its lists are released once the values are made.
AnsiString MakeProjectFile(AnsiString templateText, const AnsiString& templatePath,
                           const AnsiString& baseName, PackageSource package,
                           const CodePage& codePage);
