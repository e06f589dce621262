#pragma once

#include "text/code_page.h"

#include <string_view>

/// 'a' to 'z' made upper case; every other byte as it is.
inline unsigned char AsciiUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

/// The text with each byte mapped by upper.
///   ("Vcl50", AsciiUpper) => "VCL50"
AnsiString UpperCased(std::string_view s, UpperMapping upper);

/// True when a and b are the same once each byte is mapped by upper.
///   ("Contains", "CONTAINS") => true,  ("GR32", "gr3") => false
bool EqualsUpperCase(std::string_view a, std::string_view b, UpperMapping upper);
