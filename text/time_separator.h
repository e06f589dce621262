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
