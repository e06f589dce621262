#pragma once

#include "text/code_page.h"

#include <string_view>

/// File-name operations. The path delimiters are '\', ':' and '/' on every platform. In
/// a double-byte code page a delimiter or dot that is the second byte of a character is
/// neither; isLeadByte tells the first bytes of the system code page.

/// True for '\', ':' and '/'.
inline bool IsPathDelimiter(char c)
{
    return c == '\\' || c == ':' || c == '/';
}

/// The path without its extension (from the last '.' after the last delimiter),
/// followed by ext.
///   "pkg" + ".dpk" => "pkg.dpk",  "dir.v2\pkg" + ".dpk" => "dir.v2\pkg.dpk"
///   "my.pkg.dpk" + "" => "my.pkg"
AnsiString ChangeFileExt(std::string_view path, std::string_view ext, LeadByteTest isLeadByte);

/// The path without its extension, without copying.
///   "a\b.c.pas" => "a\b.c",  "x." => "x",  "dir.v2\pkg" => "dir.v2\pkg"
std::string_view WithoutExtension(std::string_view path, LeadByteTest isLeadByte);

/// The extension: from the last '.' after the last delimiter to the end, or "".
///   "a\b.c.pas" => ".pas",  "dir.v2\pkg" => ""
std::string_view ExtractFileExt(std::string_view path, LeadByteTest isLeadByte);

/// Everything after the last delimiter.
///   "c:\x\Unit1.pas" => "Unit1.pas",  "a:b" => "b"
std::string_view ExtractFileName(std::string_view path, LeadByteTest isLeadByte);

/// Everything up to and including the last delimiter, or "".
///   "c:\x\Unit1.pas" => "c:\x\",  "Unit1.pas" => ""
std::string_view ExtractFilePath(std::string_view path, LeadByteTest isLeadByte);

/// The file name without folder and extension.
///   "src\A.pas" => "A",  "my.pkg.dpk" => "my.pkg",  "dir.v2\pkg" => "pkg",  "dir\" => ""
std::string_view NameOnly(std::string_view path, LeadByteTest isLeadByte);

/// The path of a temporary file for a new version of target, in target's folder so that
/// it can be renamed over target: '~' followed by letters and digits drawn from seed, as
/// many characters in all as target's own name has, but no more than 12. It is never
/// longer than target's name, so it fits wherever target fits, and having no '.' it is
/// never the name of a file the tool writes. Different seeds give different names, as
/// far as the length allows.
///   ("dir\X.bpk", s) => "dir\~k3x9",  ("LongPackageName.bpk", s) => "~0fz8q1mm2ax"
AnsiString TemporaryFileName(std::string_view target, unsigned long long seed,
                             LeadByteTest isLeadByte);

/// What two spellings of one file name have in common: every single-byte character
/// upper-cased by upper, and '/' made '\'; a double-byte character stays as it is.
///   «src/Gauge.dcr» => «SRC\GAUGE.DCR»
AnsiString FoldedFileName(std::string_view path, UpperMapping upper, LeadByteTest isLeadByte);

/// The path of target as the make files of C++ Builder name it from the folder of file:
/// relative, with '\' between the names; target's full path when the two lie under
/// different roots (another drive, another network share). Both are full paths; '.' and
/// '..' are resolved by their names, and names are compared by fold, or exactly when it
/// is null.
///   ("/w/lib/G.bpg", "/w/run/Z.bpk") => "..\run\Z.bpk"
///   ("C:\lib\G.bpg", "D:\x\Z.bpk") => "D:\x\Z.bpk"
AnsiString RelativePath(std::string_view file, std::string_view target, UpperMapping fold,
                        LeadByteTest isLeadByte);

/// The full path in one spelling, so that two paths that name the same file by the rules
/// of RelativePath are equal: '.' and '..' resolved, names joined by '\', and each
/// single-byte character folded by fold (none when it is null).
///   "/w/./a/../X.dpk" => "\w\X.dpk",  with an upper-case fold "c:/A/x" => "C:\A\X"
AnsiString PathKey(std::string_view path, UpperMapping fold, LeadByteTest isLeadByte);

/// Where the relative paths of a source are named from: written relative to the folder
/// from, they are to be named from the folder to. Both are full paths; with to empty,
/// paths stay as they are. Names are compared by fold, or exactly when it is null.
struct PathRebase {
    AnsiString from;
    AnsiString to;
    UpperMapping fold = nullptr;
};

/// True for a path that names its file from no folder: one that begins with a delimiter
/// ('\' or '/'), a drive ("C:"), or a macro ("$(BCB)").
bool IsAbsolutePath(std::string_view path);

/// path, relative to rebase.from ("" for that folder itself), named from rebase.to as
/// RelativePath names it ("" for that folder itself); as it is when it is absolute, when
/// rebase.to is empty and when the two are the same folder.
///   "src/A.pas" from /w/d6 to /w/c6 => "..\d6\src\A.pas",  "" => "..\d6"
///   "..\src\A.pas" from /w/d6 to /w/c6 => "..\src\A.pas",  "C:\x\A.pas" => "C:\x\A.pas"
AnsiString RebasedPath(std::string_view path, const PathRebase& rebase, LeadByteTest isLeadByte);
