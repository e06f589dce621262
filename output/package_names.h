#pragma once

#include "text/code_page.h"

#include <string_view>

/// The name C++ Builder 6 gives a package of Delphi 3 to 5, whose names carry the
/// version: a required name (in any case) made of vcl, vclx, vcldb, vcldbx, vcljpg,
/// vclsmp, vclie, dclstd, qrpt, inet, inetdb, nmfast, tee, teeui, teedb, teeqr, dss or
/// dclocx and 30, 40 or 50 is that name alone; dsnide, vclbde, vclmid and vclado with a
/// version are designide, bdertl, dsnap and adortl. Any other name is returned as it is.
///   «VCLX50» => «vclx»,  «dsnide50» => «designide»,  «vcl60» => «vcl60»,  «vcl» => «vcl»
AnsiString CppBuilderPackageName(std::string_view required, UpperMapping upper);

/// The key under which a group finds a package by its project's name: the name folded as
/// file names are (FoldedFileName), so that names are matched case-blind.
///   "ZCore" => "ZCORE"
AnsiString PackageKey(std::string_view baseName, const CodePage& codePage);

/// The key of the package a required name names, compared with PackageKey's: the name
/// C++ Builder 6 gives it (CppBuilderPackageName), folded.
///   "zcore" => "ZCORE",  "ZCore.bpl" => "ZCORE.BPL" (no package's name),  "vcl50" => "VCL"
AnsiString RequiredPackageKey(std::string_view required, const CodePage& codePage);
