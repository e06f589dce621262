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

/// Sets up the process once, as the program starts. On POSIX, SIGPIPE and SIGXFSZ are
/// ignored, so that a write to a pipe nobody reads or past the file-size limit fails as
/// a write instead of ending the process; SIGHUP, SIGINT, SIGQUIT and SIGTERM, unless the
/// process started with them ignored, remove the temporary file WriteFile is writing and
/// then end the process with their default action. On Windows, no dialog asks for a
/// missing disk, and Ctrl-C, Ctrl-Break, a closed console, a logoff or a shutdown remove
/// that file and end the process with STATUS_CONTROL_C_EXIT.
void PrepareProcess();

/// The folder of the running executable, ending in its delimiter, in a form that
/// ReadFile opens; throws Exception when it cannot be found. On POSIX everything up to
/// the last '/' of the executable's resolved path: /proc/self/exe, or where /proc is
/// not mounted the path the program was started by, made full and with links resolved.
/// On Windows the folder of the wide module path, by its ANSI name when every character
/// has one in the code page, else by its short (8.3) name; when neither exists, the
/// ANSI name with '?' in it, which then only serves for the message.
std::string ProgramDirectory();

/// The full path of a path as typed, from the working folder, for naming one file from
/// another; nothing is resolved but what the system resolves by name. On POSIX a path
/// that does not begin with '/' is put after the working folder and a '/'; on Windows
/// GetFullPathNameW makes it, the drive's own working folder included, also beyond 260
/// characters. Throws Exception when the working folder cannot be found; on POSIX it is
/// asked for once a run, as the tool never changes it.
std::string FullPath(const std::string& path);

/// The full path of a path as typed, for naming the file from another: FullPath with its
/// folder resolved as the system resolves it when it opens the file. On POSIX the real
/// path of the folder (links and '..' resolved in the order the system takes them), then
/// a '/' and the file's name, each folder resolved once a run; FullPath when the folder
/// cannot be resolved. On Windows, which resolves '.' and '..' by their names before any
/// link, FullPath.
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

/// The file at path, links followed; nothing when there is none or the system will not
/// tell.
std::optional<FileId> FileIdOf(const std::string& path);

/// Throws the EFCreateError that WriteFile would throw for what stands at path before it
/// writes anything: a folder, a FIFO, a device or a read-only file there, or a folder
/// that does not exist.
void CheckWritable(const std::string& path);

/// The current local date and time.
LocalTime Now();

/// The user locale's separator between hours and minutes, ':' where it gives none.
/// Read once, on the first call; the tool calls it at start.
char TimeSeparator();

/// The system's ANSI upper-case mapping of one byte.
unsigned char UpperChar(unsigned char c);

/// True when c is the lead byte of a double-byte character in the system code page.
bool IsLeadByte(unsigned char c);

/// The command-line arguments after the program name, with no wildcard expansion. On
/// POSIX they are argv as the shell passed it; on Windows the tool splits the whole
/// command line itself (SplitCommandLine), not by the C runtime's rules.
std::vector<std::string> Arguments(int argc, char** argv);

/// The text of a regular file (on Windows, a disk file whose name is no device), which
/// ends at its first NUL, and where it ended (see TextReader). A file with a UTF-16 or
/// UTF-32 byte-order mark is given in UTF-8, or on Windows in the ANSI code page, and so
/// is on Windows one with the UTF-8 mark, without its mark, unless the ANSI code page is
/// UTF-8 (65001): there it is read as any other file, its mark kept. Each character that
/// cannot be given so is kUnreadable in the text. Any other file is text in
/// that code page: on POSIX (and on Windows in code page 65001) each byte sequence of it
/// that is not UTF-8 is kUnreadable too. After the NUL the file is read on only until a
/// byte other than filler shows that text follows; on POSIX the holes of a sparse file are
/// skipped, not read.
/// On Windows others may read the file meanwhile but not write it; on POSIX the read
/// takes no lock.
/// Throws EFOpenError "Cannot open file <path>", with the fault the system reported, or
/// EReadError "Stream read error" when a read fails part-way.
FileText ReadFile(const std::string& path);

/// False when there is nothing at path: neither it nor its folder exists. Anything else,
/// a file that cannot be read too, is there.
bool IsPresent(const std::string& path);

/// The names of the entries of a folder, of every kind, in the system's order; "." and
/// ".." left out. The folder is named without a closing delimiter, "" for the working
/// folder. None when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
/// The names of the files in a folder given as typed, ending in a delimiter or "" for the
/// working folder, in the system's order; folders and "." and ".." are left out. On POSIX
/// a link counts as what it leads to, and an entry whose kind stat cannot tell (a link
/// leading nowhere) is left out too. Throws EFOpenError when the folder cannot be read;
/// on Windows a search that finds nothing gives none.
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

/// The tool's text (see CodePageNumber) in UTF-8. Every character of a code page has a
/// UTF-8 form, so nothing is lost; text in UTF-8 already is returned as it is.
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

/// Makes path a file holding bytes. A regular file at path that holds them already (or,
/// by backup.same, bytes that count as them) is left as it is, its time included, so that
/// build tools that go by file times see nothing new. Otherwise they are written to a new
/// temporary file in the same folder (TemporaryFileName), which replaces path only once it
/// is complete and closed; on any failure, and on the stop signals of PrepareProcess, the
/// temporary file is removed and whatever was at path stays as it was. A symbolic link at
/// path is replaced, and the file it leads to is never written; so is a hard link, whose
/// file keeps its other names. A folder, a FIFO, a device or a
/// read-only file at path is left alone, and so is (on Windows) a file another program
/// holds open for longer than about a second.
/// With backup.path, the file at path, read once to compare it, is kept there, replacing
/// what was there, in the step in which the new file takes its place: a second name of the
/// old file is renamed to the backup's name once the new file stands at path, so that the
/// old or the new file stands at path at every moment, and when the backup cannot take
/// it, the old file goes back to path. The second name is a hard link, made only when it
/// leads to the very file that was read: when another run replaced it meanwhile, the file
/// now at path is read and decided on again, so that of runs that meet, the backup holds
/// the file that stood there before the first. Where the file system refuses hard links,
/// it is a new file of the bytes read. A file of several names is kept as any other, for
/// one of them may be another run's second name; a symbolic link at path is not kept:
/// nothing of it is lost. A backup that may not be replaced (a folder, a read-only file
/// ...) is left alone, and so is path.
/// Throws EFCreateError "Cannot create file <path>" (or "<backup.path>" for a backup that
/// cannot be replaced), or EWriteError "Stream write error" when not all of it could be
/// written, each with the fault the system reported.
void WriteFile(const std::string& path, std::string_view bytes, const Backup& backup = {});

/// True when WriteFile(path, bytes, backup) would leave at path what does not stand there
/// now: nothing stands there, or a link, or a file whose bytes differ from the new ones
/// by backup.same, as WriteFile decides to leave a file as it is. Nothing is written. Throws
/// EFCreateError as WriteFile would for what it may not replace, and EFOpenError when the file
/// cannot be read.
bool WouldChange(const std::string& path, std::string_view bytes, const Backup& backup = {});

/// Makes the folder path, and each missing folder above it; a folder already there is
/// kept. Throws EFileError "Cannot create folder <path>", with the fault the system
/// reported, when it is not a folder afterwards.
void MakeFolder(const std::string& path);

} // namespace platform
