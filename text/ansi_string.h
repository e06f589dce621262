#pragma once

#include <string>
#include <string_view>

/// A byte string in the system code page.
using AnsiString = std::string;

/// The system code page's upper-case mapping of one byte.
using UpperMapping = unsigned char (*)(unsigned char);

/// Removes leading and trailing characters with codes 0 to 32, without copying.
///   "  a b\t" => "a b",  "\x01x\x1f" => "x"
std::string_view TrimView(std::string_view s);

/// True when s, upper-cased by upper, equals the upper-case text expected.
///   ("Contains", "CONTAINS") => true,  (".dcr", ".DCR") => true
bool EqualsUpperCase(std::string_view s, std::string_view expected, UpperMapping upper);

/// The text with every control byte (codes 0 to 31 and 127) written as \xNN, so that it
/// can stand in a one-line message.
///   "a\nb" => "a\x0Ab"
AnsiString Printable(std::string_view s);
