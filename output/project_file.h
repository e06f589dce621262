#pragma once

#include "parser/package_source.h"
#include "text/ansi_string.h"

/// The names a project file is made with.
struct ProjectNames {
    const AnsiString& sourcePath; // the package source, named in a value's failure
    const AnsiString& templatePath; // the template, named in its rejection
    const AnsiString& baseName; // the project's name, without folder and extension
};

/// The library a project makes: its name with ".bpl", a dot in the name kept.
///   «my.pkg» => «my.pkg.bpl»
AnsiString LibraryName(const AnsiString& baseName);

/// The text of the project file: the template filled with the seventeen project values
/// made from names.baseName and the package, every line ending in CR LF. The first six
/// are the library, the object files, the project's resource file, the imported
/// packages, the main source and the file entries, all as they are. The next eight are
/// written for the project's XML: the units' folders, the package's resource files, its
/// description and its usage flag, then the object files, the package imports and the
/// file list as the IDE writes them, and the Pascal compiler's unit packages; the last
/// three are values 1, 3 and 5 written for XML. A rejected template throws
/// ETemplateError naming names.templatePath; a value 7 to 17 that the template writes
/// and that holds a control byte XML does not allow throws EValueError naming
/// names.sourcePath. The package is taken by value, so that its lists are released once
/// the values are made.
AnsiString MakeProjectFile(AnsiString templateText, const ProjectNames& names,
                           PackageSource package, const CodePage& codePage);

/// True when the template writes value 2, the object files, the first of which is named
/// after the package line. Throws ETemplateError naming templatePath for a template that
/// MakeProjectFile refuses.
bool WritesObjectFiles(std::string_view templateText, const AnsiString& templatePath);
