#pragma once

#include <string>
#include <string_view>

/// A byte string in the system code page. Positions in the helpers below count from 1.
using AnsiString = std::string;

/// Removes leading and trailing characters with codes 0 to 32.
///   "  a b\t" => "a b",  "\x01x\x1f" => "x"
AnsiString Trim(const AnsiString& s);

/// Trim without copying: the part of s that Trim keeps.
std::string_view TrimView(std::string_view s);

/// Upper-cases with the system's ANSI mapping (ASCII letters on POSIX).
AnsiString UpperCase(const AnsiString& s);

/// 1-based index of the first occurrence of sub in s, or 0; empty sub or s gives 0.
std::size_t Pos(const AnsiString& sub, const AnsiString& s);

/// At most count characters from start; start < 1 counts as 1, start past the end or
/// count <= 0 gives "".
AnsiString SubString(const AnsiString& s, long long start, long long count);

/// Removes count characters from position; a position outside the text or count <= 0
/// changes nothing, a count past the end stops at the end.
void Delete(AnsiString& s, long long position, long long count);

/// True when s ends in ',' or ';', the separators of list items and the package line.
bool EndsWithSeparator(const AnsiString& s);
