#pragma once

#include "text/file_names.h"

#include <string_view>

/// True when a part of the path, between delimiters, names a Windows device: CON, PRN,
/// AUX, NUL, COM1 to COM9 or LPT1 to LPT9, in any case, alone or followed by blanks or by
/// a '.' and anything. Windows opens such a name as the device in every folder, so it is
/// refused before anything is opened.
///   "NUL" => true,  "dir\com1.dpk" => true,  "c:Aux .txt" => true,  "NUL:.dpk" => true
///   "NULL.dpk" => false,  "COM10" => false,  "xNUL" => false,  "my.con" => false
bool IsDeviceName(std::string_view path, LeadByteTest isLeadByte);
