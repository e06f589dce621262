#pragma once

#include "text/code_page.h"
#include "text/local_time.h"
#include "text/text_reader.h"
#include "text/utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The few operating-system services the tool needs. platform_posix.cpp and
/// platform_win32.cpp implement them; the build picks one.
namespace platform {

/// Sets up the process once, at its start: a failed write never ends it by a signal, and
/// a request to stop removes the temporary file WriteFile is writing, then ends it as asked.
void PrepareProcess();

/// The folder of the running executable, ending in its delimiter, in a form ReadFile opens
/// (on Windows its short name where the ANSI one would lose a character); throws Exception
/// when it cannot be found.
std::string ProgramDirectory();

/// The full path of a path as typed, from the working folder, resolving nothing the system
/// does not resolve by name; throws Exception when the working folder cannot be found.
std::string FullPath(const std::string& path);

/// FullPath with the folder resolved as the system resolves it to open the file: on POSIX
/// its real path (FullPath where it has none), on Windows FullPath itself.
std::string RealPath(const std::string& path);

/// What tells one file from every other, whatever path leads to it: its device and
/// file number (on Windows the volume's serial number and the file's ID).
struct FileId {
    unsigned long long device = 0;
    unsigned long long number = 0;
    bool operator==(const FileId& other) const
    {
        return device == other.device && number == other.number;
    }
    bool operator!=(const FileId& other) const { return !(*this == other); }
    bool operator<(const FileId& other) const
    {
        return device != other.device ? device < other.device : number < other.number;
    }
};

/// The file at path, links followed; nothing when there is none or the system will not tell.
std::optional<FileId> FileIdOf(const std::string& path);

/// Throws the EFCreateError that WriteFile would throw, before anything is written, for
/// what may not be replaced at path or a folder of path that does not exist.
void CheckWritable(const std::string& path);

/// The current local date and time.
LocalTime Now();

/// The user locale's separator between hours and minutes (TimeSeparatorOf), read on the
/// first call and kept.
char TimeSeparator();

/// The system's ANSI upper-case mapping of one byte.
unsigned char UpperChar(unsigned char c);

/// True when c is the lead byte of a double-byte character in the system code page.
bool IsLeadByte(unsigned char c);

/// The command-line arguments after the program name, never wildcard-expanded: argv on
/// POSIX, on Windows the whole command line split by SplitCommandLine.
std::vector<std::string> Arguments(int argc, char** argv);

/// The text of the regular file at path up to its first NUL, and where it ended
/// (TextReader), in the tool's code page. Throws EFOpenError "Cannot open file <path>"
/// with the system's fault, or EReadError "Stream read error" part-way.
FileText ReadFile(const std::string& path);

/// False when there is nothing at path: neither it nor its folder exists.
bool IsPresent(const std::string& path);

/// The names of a folder's entries of every kind but "." and "..", in the system's order;
/// the folder named without a closing delimiter, "" for the working one; none when unread.
std::vector<std::string> FolderEntries(const std::string& folder);
/// The names of the files (no folders) in a folder given as typed, ending in a delimiter
/// or "" for the working one, in the system's order; throws EFOpenError when unreadable.
std::vector<std::string> FolderNames(const std::string& folder);

/// True where the file system compares file names case-blind: on Windows.
#ifdef _WIN32
inline constexpr bool kCaseBlindFileNames = true;
#else
inline constexpr bool kCaseBlindFileNames = false;
#endif

/// The number of the code page the tool's text is in: 65001 (UTF-8) on POSIX, the ANSI
/// code page on Windows.
unsigned CodePageNumber();

/// The rules of the system code page, as the text rules take them.
inline CodePage SystemCodePage()
{
    return {IsLeadByte, UpperChar, CodePageNumber() == kUtf8CodePage};
}

/// The tool's text (see CodePageNumber) in UTF-8, which has a form for every character.
///   Windows, code page 1252: "caf\xE9" => "caf\xC3\xA9"
std::string SystemTextToUtf8(std::string text);

/// How WriteFile keeps the file it replaces.
struct Backup {
    /// Where the old file is kept, replacing what is there; "" keeps none.
    std::string path;
    /// True when the old bytes count as the new ones, so that there is nothing to write
    /// and nothing to keep; nullptr compares bytes.
    bool (*same)(std::string_view old, std::string_view now) = nullptr;
};

/// Makes path a regular file holding bytes, by a temporary file that replaces it whole, or
/// leaves it as it is when it holds them already (by backup.same); what differed is kept
/// at backup.path. Throws EFCreateError or EWriteError with the system's fault.
void WriteFile(const std::string& path, std::string_view bytes, const Backup& backup = {});

/// True when WriteFile(path, bytes, backup) would change what stands at path; writes
/// nothing. Throws EFCreateError as WriteFile would, EFOpenError when path is unreadable.
bool WouldChange(const std::string& path, std::string_view bytes, const Backup& backup = {});

/// Makes the folder path and each missing folder above it; throws EFileError "Cannot
/// create folder <path>" when it is no folder afterwards.
void MakeFolder(const std::string& path);

} // namespace platform
