#pragma once

#include "platform/platform.h"
#include "text/ansi_string.h"
#include "text/string_list.h"

/// Appends "//" and 75 hyphens.
void AddSeparatorLine(TStringList* Lines);

/// "dd-mm-yyyy  hh:nn:ss" with separator between the time parts.
AnsiString GenerationStamp(const platform::LocalTime& time, char separator);

/// Fills TemplateLines with the 16 lines of the package main source, creditLine on the
/// second and the time of the call on the third, and saves them to SourceFilePath.
void WritePackageSourceFile(const AnsiString& SourceFilePath, const AnsiString& creditLine,
                            TStringList* TemplateLines);
