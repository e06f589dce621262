#pragma once

#include "text/file_names.h"

#include <array>
#include <string_view>

/// The forms of the superscript digits ¹, ² and ³ (U+00B9, U+00B2, U+00B3) in a code
/// page, in that order; a form is empty where the code page has none. Windows takes them
/// as device digits too: COM¹ is a device like COM1. Code page 1252 gives them as 0xB9,
/// 0xB2 and 0xB3; UTF-8 as two bytes each (C2 B9, ...); code page 932 has none of them,
/// and in code page 1250 the same bytes are other letters (0xB9 is "a" with an ogonek).
using SuperscriptDigits = std::array<AnsiString, 3>;

/// True when a part of the path, between delimiters, names a Windows device: CON, PRN,
/// AUX, NUL, COM1 to COM9, LPT1 to LPT9, and COM or LPT followed by a superscript digit
/// in the code page's form, in any case, alone or followed by blanks or by a '.' and
/// anything. Windows opens such a name as the device in every folder, so it is refused
/// before anything is opened.
///   "NUL" => true,  "dir\com1.dpk" => true,  "c:Aux .txt" => true,  "NUL:.dpk" => true
///   "COM\xB9.dpk" => true in code page 1252
///   "NULL.dpk" => false,  "COM10" => false,  "xNUL" => false,  "my.con" => false
bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte,
                  const SuperscriptDigits& superscripts);
