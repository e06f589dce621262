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
