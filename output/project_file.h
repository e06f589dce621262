#pragma once

#include "parser/options_file.h"
#include "parser/package_source.h"
#include "text/code_page.h"
#include "text/file_names.h"
#include "text/string_list.h"

#include <optional>

/// The names a project file is made with.
struct ProjectNames {
    const AnsiString& sourcePath; // the package source, named in a value's failure
    const AnsiString& templatePath; // the template, named in its rejection
    const AnsiString& baseName; // the project's name, without folder and extension
};

/// The library a project makes: its name with ".bpl", a dot in the name kept.
///   «my.pkg» => «my.pkg.bpl»
AnsiString LibraryName(const AnsiString& baseName);

/// Where a project stands: the folder it is written to, and in a group what the packages
/// of the group it requires add to it (ShareOverGroup).
struct ProjectPlace {
    PathRebase rebase; // from the source's folder to the project's, for its paths
    TStringList groupFolders; // after the units' folders of value 7, each once
    TStringList groupImports; // after the package imports of value 12, each once
};

/// The folders of the units, each once as file names compare, the first spelling kept;
/// "" for a unit without a folder.
///   {«src\A.pas», «..\Source\B.pas», «..\source\C.pas», «D.pas»} => {src, ..\Source, ""}
TStringList UnitFolderList(const TStringList& units, const CodePage& codePage);

/// The packages a project imports, as the IDE names them: rtl.bpi, each required package
/// once under its C++ Builder 6 name (dbrtl.bpi before vcldb.bpi), then each of extra.
///   {rtl, VCL50, vcldb, Vcl} => {rtl.bpi, vcl.bpi, dbrtl.bpi, vcldb.bpi}
TStringList PackageImports(const TStringList& required, const CodePage& codePage,
                           const TStringList& extra = {});

/// What a project is made with besides its package source.
struct PackageSettings {
    DelphiOptions options; // none when there is no options file, or it could not be read
    std::optional<AnsiString> libSuffix; // the run's, in place of the source's; "" for none
};

/// The library as the IDE names it: the source's prefix, the base name, the suffix (the
/// settings', else the source's), ".bpl".
///   «JvCore» with {$LIBSUFFIX 'D60'} => «JvCoreD60.bpl»
AnsiString LibraryName(const AnsiString& baseName, const PackageSource& package,
                       const PackageSettings& settings);

/// The project file: the template filled with the values of ProjectValue that it takes
/// (no other is made), every line ending in CR LF. Throws ETemplateError for a rejected
/// template, and EValueError for a value with a byte XML does not allow that it writes.
AnsiString MakeProjectFile(AnsiString templateText, const ProjectNames& names,
                           PackageSource package, const PackageSettings& settings,
                           const CodePage& codePage, const ProjectPlace& place = {});

/// True when the template writes the object files (value 2), the first of which is named
/// after the package line. Throws ETemplateError for a template MakeProjectFile rejects.
bool WritesObjectFiles(std::string_view templateText, const AnsiString& templatePath);
