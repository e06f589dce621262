#pragma once

#include "text/code_page.h"

#include <string_view>

/// The text with every control byte (0 to 31, 127) written as \xNN, to stand in a
/// one-line message. In UTF-8 text (utf8) also each byte of the C1 controls, the
/// direction marks, overrides and isolates, and a byte that begins no character.
///   "a\nb" => "a\x0Ab",  ("\xC2\x9B", utf8) => "\xC2\x9B" in text,  ("\xE9", utf8) => "\xE9"
AnsiString Printable(std::string_view s, bool utf8);
