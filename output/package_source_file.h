#pragma once

#include "text/ansi_string.h"
#include "text/platform.h"
#include "text/string_list.h"

/// Appends "//" and 75 hyphens.
void AddSeparatorLine(TStringList* Lines);

/// "dd-mm-yyyy  hh:nn:ss" with separator between the time parts.
AnsiString GenerationStamp(const platform::LocalTime& time, char separator);

/// Fills TemplateLines with the 16 lines of the package main source and saves them next
/// to ProjectPath as .cpp; returns that path.
AnsiString WritePackageSourceFile(const AnsiString& ProjectPath, TStringList* TemplateLines);
