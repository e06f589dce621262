#pragma once

#include <string>
#include <string_view>

/// The number of the UTF-8 code page, which the tool's text is in on POSIX.
constexpr unsigned kUtf8CodePage = 65001;

/// True when every byte of text is ASCII (below 0x80): such text reads the same in UTF-8
/// and in every ANSI code page.
///   "src\\A.pas" => true,  "caf\xC3\xA9" => false
bool IsAscii(std::string_view text);

/// Makes text UTF-8 of characters XML 1.0 allows: each stretch that is no UTF-8 (the
/// longest start of a sequence, else one byte; overlong forms and surrogates included)
/// and U+FFFE and U+FFFF become one kUnreadable. Well-formed text is not copied.
///   "caf\xC3\xA9" => "caf\xC3\xA9",  "caf\xE9" => "caf\0",  "\xE6\x9D!" => "\0!",
///   "\xC0\xAF" => "\0\0",  "\xED\xA0\x80" => "\0\0\0",  "a\xEF\xBF\xBEb" => "a\0b"
void MarkIllFormedUtf8(std::string& text);

/// True when MarkIllFormedUtf8 would leave text as it is.
///   "caf\xC3\xA9" => true,  "caf\xE9" => false,  "\xEF\xBF\xBF" => false
bool IsReadableUtf8(std::string_view text);
