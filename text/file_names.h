#pragma once

#include "text/code_page.h"

#include <string_view>

/// File-name operations. The path delimiters are '\', ':' and '/' on every platform. In
/// a double-byte code page a delimiter or dot that is the second byte of a character is
/// neither; isLeadByte tells the first bytes of the system code page.

/// True for '\', ':' and '/'.
constexpr bool IsPathDelimiter(char c)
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

/// A temporary file's path in target's folder, to be renamed over it: '~' and letters and
/// digits drawn from seed, as long as target's name but at most 12 characters, no '.'.
///   ("dir\X.bpk", s) => "dir\~k3x9",  ("LongPackageName.bpk", s) => "~0fz8q1mm2ax"
AnsiString TemporaryFileName(std::string_view target, unsigned long long seed,
                             LeadByteTest isLeadByte);

/// What two spellings of one file name have in common: every single-byte character
/// upper-cased by upper, and '/' made '\'; a double-byte character stays as it is.
///   «src/Gauge.dcr» => «SRC\GAUGE.DCR»
AnsiString FoldedFileName(std::string_view path, UpperMapping upper, LeadByteTest isLeadByte);

/// target named from file's folder as C++ Builder's make files name it: relative, joined
/// by '\', or target itself under another root. Both are full paths, '.' and '..'
/// resolved by name; names compare by fold (exactly when it is null).
///   ("/w/lib/G.bpg", "/w/run/Z.bpk") => "..\run\Z.bpk",  ("C:\G.bpg", "D:\Z.bpk") => "D:\Z.bpk"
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

/// path, relative to rebase.from, named from rebase.to as RelativePath names it ("" for
/// the folder itself); as it is when absolute, when rebase.to is empty or the same folder.
///   "src/A.pas" from /w/d6 to /w/c6 => "..\d6\src\A.pas",  "" => "..\d6"
AnsiString RebasedPath(std::string_view path, const PathRebase& rebase, LeadByteTest isLeadByte);
