#pragma once

#include "text/ansi_string.h"

#include <string_view>

/// File-name operations. The path delimiters are '\', ':' and '/' on every platform;
/// a delimiter or dot that is the second byte of a double-byte character counts as
/// neither.

/// From the last '.' after the last delimiter to the end, or "".
///   "dir.v2\pkg" => "",  "a\b.c.pas" => ".pas",  "x." => "."
AnsiString ExtractFileExt(const AnsiString& path);

/// The path without its extension, followed by ext.
///   "pkg" + ".dpk" => "pkg.dpk",  "dir.v2/pkg.txt" + ".dpk" => "dir.v2/pkg.dpk"
AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& ext);

/// Everything after the last delimiter.
///   "c:\x\Unit1.pas" => "Unit1.pas",  "a:b" => "b"
AnsiString ExtractFileName(const AnsiString& path);

/// Everything up to and including the last delimiter, or "".
///   "/opt/q/quillan" => "/opt/q/",  "pkg.dpk" => ""
AnsiString ExtractFilePath(const AnsiString& path);

/// ExtractFileName without copying.
std::string_view FileNameView(std::string_view path);

/// The path without its extension, without copying: ChangeFileExt(path, "").
std::string_view WithoutExtension(std::string_view path);
