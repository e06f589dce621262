#pragma once

#include "text/code_page.h"

#include <string>
#include <string_view>
#include <vector>

/// True when the name holds '*' or '?', which a Windows command line leaves to the
/// program to expand. Neither is ever the second byte of a double-byte character.
bool HasWildcard(std::string_view name);

/// True when the whole name matches the pattern: '*' any run of characters, '?' one (a
/// double-byte character whole), any other character itself, compared as fold makes both
/// (exactly when fold is null).
///   ("ZCore.DPK", "*.dpk", upper) => true,  ("ab.dpk", "?.dpk", upper) => false
bool MatchesWildcard(std::string_view name, std::string_view pattern, const CodePage& codePage,
                     UpperMapping fold);

/// The names that match the pattern, in order of their folded forms (then of the names
/// themselves), as a POSIX shell lists what a pattern matches.
///   ({"b.dpk", "A.dpk", "x.bpk"}, "*.dpk") => {"A.dpk", "b.dpk"}
std::vector<std::string> MatchingNames(std::vector<std::string> names, std::string_view pattern,
                                       const CodePage& codePage, UpperMapping fold);
