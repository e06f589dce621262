#pragma once

#include <initializer_list>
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

/// The locale the environment names for LC_TIME, as the C library finds it: LC_ALL, else
/// LC_TIME, else LANG, the first that is set and not empty; "" for none. variable(name)
/// gives a variable's value, nullptr when it is not set.
///   LC_ALL="" LC_TIME="fi_FI" LANG="C" => "fi_FI"
template <class Variable> std::string_view TimeLocaleName(Variable variable)
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = variable(name);
        if (value && *value)
            return value;
    }
    return "";
}
