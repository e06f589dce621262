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
    /// From the source's folder to the project's: the units' and resources' paths, and so
    /// their folders and object files, are named from the project's folder (RebasedPath).
    PathRebase rebase;
    TStringList groupFolders; // after the units' folders of value 7, each once
    TStringList groupImports; // after the package imports of value 12, each once
};

/// The folders of the units, each once (compared as file names are, the first spelling
/// kept): a unit's path up to its last delimiter, "" for a unit without a folder.
///   {«src\A.pas», «..\Source\B.pas», «..\source\C.pas», «D.pas»} => {src, ..\Source, ""}
TStringList UnitFolderList(const TStringList& units, const CodePage& codePage);

/// The packages a project imports, each with ".bpi" as a required name gets it:
/// rtl.bpi first, then each required package once under its C++ Builder 6 name, compared
/// as files are, the first spelling kept; dbrtl.bpi before vcldb.bpi when no dbrtl is
/// required, as C++ code that uses data sets links against both. Then each of extra not
/// yet listed, compared as files are, as it is written.
///   {rtl, VCL50, vcldb, Vcl} => {rtl.bpi, vcl.bpi, dbrtl.bpi, vcldb.bpi}
TStringList PackageImports(const TStringList& required, const CodePage& codePage,
                           const TStringList& extra = {});

/// What a project is made with besides its package source: the options file beside it
/// and the run's own choice of the libraries' suffix.
struct PackageSettings {
    DelphiOptions options; // none when there is no options file, or it could not be read
    std::optional<AnsiString> libSuffix; // in place of the source's; "" for none
};

/// The library as the IDE names it: the source's prefix, the base name, the suffix
/// (settings.libSuffix, else the source's), ".bpl".
///   «JvCore» with {$LIBSUFFIX 'D60'} => «JvCoreD60.bpl»; with libSuffix «C60» => «JvCoreC60.bpl»
AnsiString LibraryName(const AnsiString& baseName, const PackageSource& package,
                       const PackageSettings& settings);

/// The text of the project file: the template filled with the twenty-three project values
/// made from names.baseName and the package, every line ending in CR LF. The first six
/// are the library, the object files, the project's resource file, the imported
/// packages, the main source and the file entries, all as they are. The next eight are
/// written for the project's XML: the units' folders, the package's resource files, its
/// description and its usage flag, then the object files, the package imports and the
/// file list as the IDE writes them, and the Pascal compiler's unit packages. Value 15 is
/// the library as the IDE names it (LibraryName with the settings), and 16 and 17 are
/// values 3 and 5 written for XML. The values from 18 on are what the package's
/// directives and its options file say: the Pascal compiler's switches (18), its symbols
/// (19) and include folders (20), the image base (21), the IDE's [Linker] lines (22) and
/// its version lines (23), each written for XML as 7 to 14.
/// A rejected template throws ETemplateError naming names.templatePath; a value 7 to 23
/// that the template writes and that holds a control byte XML does not allow throws
/// EValueError naming names.sourcePath. The package is taken by value, so that its lists
/// are released once the values are made. place says where the project stands; by
/// default beside its source, alone.
AnsiString MakeProjectFile(AnsiString templateText, const ProjectNames& names,
                           PackageSource package, const PackageSettings& settings,
                           const CodePage& codePage, const ProjectPlace& place = {});

/// True when the template writes value 2, the object files, the first of which is named
/// after the package line. Throws ETemplateError naming templatePath for a template that
/// MakeProjectFile refuses.
bool WritesObjectFiles(std::string_view templateText, const AnsiString& templatePath);
