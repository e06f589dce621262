#pragma once

#include "text/file_names.h"

#include <array>
#include <string_view>

/// The superscript digits ¹, ² and ³ in a code page's form, in that order; empty where
/// the code page has none (932). Windows takes them as device digits: COM¹ is COM1.
using SuperscriptDigits = std::array<AnsiString, 3>;

/// True when a part of the path names a Windows device in any case: CON, PRN, AUX, NUL,
/// COM1 to COM9, LPT1 to LPT9 or COM and LPT with a superscript digit, alone or followed
/// by blanks or by a '.' and anything.
///   "dir\com1.dpk" => true,  "c:Aux .txt" => true,  "NULL.dpk" => false,  "COM10" => false
bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte,
                  const SuperscriptDigits& superscripts);
