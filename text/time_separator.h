#pragma once

#include <string_view>

/// The separator the locale gives, when it is one ASCII punctuation byte; ':' for
/// anything else, so that the stamp stays plain ASCII in every locale.
///   ":" => ':',  "." => '.',  "" => ':',  "\xE6\x99\x82" => ':',  "h" => ':'
char TimeSeparatorOf(std::string_view separator);

/// The separator between hours and minutes in a strftime time format, by the rule of
/// TimeSeparatorOf: the text between the hour and the next conversion.
///   "%H:%M:%S" => ':',  "%H.%M.%S" => '.',  "%T" => ':',  "%H\xE6\x99\x82%M" => ':'
char TimeSeparatorOfFormat(std::string_view format);

/// True when a locale name is the C locale or one of its character-set forms, whose time
/// format is always "%H:%M:%S": the separator is ':' without loading any locale data.
/// An empty name is the C locale.
///   "" => true,  "C" => true,  "POSIX" => true,  "C.UTF-8" => true,  "fi_FI" => false
bool IsCLocaleName(std::string_view name);
