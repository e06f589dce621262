#pragma once

#include "text/ansi_string.h"
#include "text/string_list.h"

#include <string_view>

/// What a package source names.
struct PackageSource {
    AnsiString packageName; // from the package line; "" when there is none
    TStringList requiresList; // the required packages, in source order
    TStringList containsList; // the contained units' paths, each ending in ".pas"
    TStringList resourceList; // the files of quoted $R directives outside the sections
    AnsiString description; // the text of the last $DESCRIPTION directive; "" when none
    bool designOnly = false; // the last $DESIGNONLY directive is not switched OFF
    bool runOnly = false; // the last $RUNONLY directive is not switched OFF
    bool hasPackageLine = false; // a package line was found, even one that names nothing
};

/// Scans the text of a package source, which may begin with a UTF-8 byte-order mark.
/// Nothing in it is an error: every text gives what the reading rules make of it.
PackageSource ParsePackageSource(std::string_view text, const CodePage& codePage);
