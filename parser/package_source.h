#pragma once

#include "parser/compiler_switches.h"
#include "text/code_page.h"
#include "text/string_list.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// The form, frame or data module of a unit, named in the comment right after it:
/// `{Form1}` or `{FrameJclOptions: TFrame}`.
struct UnitForm {
    std::size_t unit; // the unit's index in containsList
    AnsiString name; // «FrameJclOptions»
    AnsiString designClass; // «TFrame»; "" when the comment names none
};

/// What a package source names.
struct PackageSource {
    AnsiString packageName; // from the package line; "" when there is none
    TStringList requiresList; // the required packages, in source order
    TStringList containsList; // the contained units' paths, each ending in ".pas"
    TStringList resourceList; // the files of quoted $R lines, read as lines
    TStringList resourceFiles; // the files of every $R and $RESOURCE directive, read as
                               // the compiler reads them; "*.ext" as written
    std::vector<UnitForm> unitForms; // the units that name a form, in order
    AnsiString description; // the text of the last $DESCRIPTION directive; "" when none
    bool designOnly = false; // the last $DESIGNONLY directive is not switched OFF
    bool runOnly = false; // the last $RUNONLY directive is not switched OFF
    bool hasPackageLine = false; // a package line was found, even one that names nothing
    TStringList sectionWordLines; // lines that begin with `requires` or `contains` and go
                                  // on with more text, so begin no section, trimmed
    CompilerSwitches switches; // as the last directive of each switch sets it
    TStringList defines; // the symbols of the $DEFINE directives, in order, each once
    std::optional<std::uint32_t> imageBase; // of the last valid $IMAGEBASE directive
    // The texts of the last $LIBPREFIX, $LIBSUFFIX and $LIBVERSION directives; none where
    // the source has none.
    std::optional<AnsiString> libPrefix;
    std::optional<AnsiString> libSuffix;
    std::optional<AnsiString> libVersion;
};

/// Parses the text of a package source, which may begin with a UTF-8 byte-order mark.
/// No text is an error: each gives what the reading rules make of it.
PackageSource ParsePackageSource(std::string_view text, const CodePage& codePage);
