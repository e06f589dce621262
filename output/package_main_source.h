#pragma once

#include "text/code_page.h"
#include "text/local_time.h"

#include <string_view>

/// "dd-mm-yyyy  hh:nn:ss" with separator between the time parts.
///   (2024-12-31 23:59:58, '.') => "31-12-2024  23.59.58"
AnsiString GenerationStamp(const LocalTime& time, char separator);

/// The text of the package main source: its 16 lines, each ending in CR LF, with
/// creditLine on the second and the stamp of time on the third.
AnsiString MakePackageMainSource(const AnsiString& creditLine, const LocalTime& time,
                                 char separator);

/// True when two package main sources differ only in their first line beginning
/// "// Generated: ", the stamp: nothing worth keeping has changed.
///   "//-\r\n// Generated: 01-01-2025  10:00:00\r\n{" and
///   "//-\r\n// Generated: 02-01-2025  11:30:00\r\n{" => true
bool SamePackageMainSource(std::string_view old, std::string_view now);
