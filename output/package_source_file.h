#pragma once

#include "text/ansi_string.h"
#include "text/local_time.h"

/// "dd-mm-yyyy  hh:nn:ss" with separator between the time parts.
///   (2024-12-31 23:59:58, '.') => "31-12-2024  23.59.58"
AnsiString GenerationStamp(const LocalTime& time, char separator);

/// The text of the package main source: its 16 lines, each ending in CR LF, with
/// creditLine on the second and the stamp of time on the third.
AnsiString MakePackageSourceFile(const AnsiString& creditLine, const LocalTime& time,
                                 char separator);
