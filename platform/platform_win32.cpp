#include "platform/platform.h"

#include "platform/pending_file.h"
#include "platform/system.h"
#include "text/command_line.h"
#include "text/device_names.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/text_reader.h"
#include "text/time_separator.h"
#include "text/utf8.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ for MinGW already defines it
#define NOMINMAX
#endif
#include <windows.h>

// The MinGW runtime must not expand wildcards in argv: "*.dpk" stays "*.dpk". The tool
// splits GetCommandLineA() itself, so this only spares the runtime a useless search.
extern "C" {
int _dowildcard = 0;
}

namespace platform {

namespace {

/// The text in the ANSI code page, or nothing when a character has no form there.
std::optional<std::string> ToAnsi(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    // UTF-8 has a form for every character, and takes neither the flag nor the question.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* const asked = utf8 ? nullptr : &lost;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, asked);
    if (length <= 0 || lost)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

/// The text in the ANSI code page, with kUnreadable for each character that has no form
/// there. Character by character only when some character has none.
std::string ToAnsiMarked(const std::wstring& wide)
{
    if (std::optional<std::string> ansi = ToAnsi(wide))
        return std::move(*ansi);
    std::string ansi;
    for (std::size_t at = 0; at < wide.size();) {
        // A surrogate pair is one character; the text holds no lone surrogate.
        const std::size_t size = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() ? 2 : 1;
        const std::optional<std::string> character = ToAnsi(wide.substr(at, size));
        if (character)
            ansi += *character;
        else
            ansi += kUnreadable;
        at += size;
    }
    return ansi;
}

/// The wide form of text in the code page.
std::wstring Widen(const std::string& text, UINT codePage)
{
    if (text.empty())
        return std::wstring();
    // The counts of the conversion functions are ints.
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw std::bad_alloc();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

/// Wide text in UTF-8, which has a form for every character.
std::string ToUtf8(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    if (wide.size() > static_cast<std::size_t>(INT_MAX) / 3)
        throw std::bad_alloc();
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

/// What a wide call of the system gives, which is handed a buffer and its size and returns
/// the length it wrote, or the size it needs (its NUL included) when the buffer is too
/// small; "" when it fails.
template <class Call> std::wstring WideResult(Call call)
{
    std::wstring result(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(result.data(), static_cast<DWORD>(result.size()));
        if (length == 0)
            return std::wstring();
        if (length < result.size()) {
            result.resize(length);
            return result;
        }
        result.resize(length);
    }
}

/// The short (8.3) form of an existing path, or "" when it has none.
std::wstring ShortPath(const std::wstring& path)
{
    return WideResult(
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(path.c_str(), buffer, size); });
}

/// The full path of a path in the ANSI code page, also beyond 260 characters; "" when the
/// system cannot make one.
std::wstring WideFullPath(const std::string& path)
{
    const std::wstring wide = Widen(path, CP_ACP);
    return WideResult([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
}

/// A full path in the form the wide calls take beyond 260 characters: "\\?\C:\...",
/// "\\?\UNC\server\share\..."; a path in that form or a device's as it is.
std::wstring LongPath(const std::wstring& full)
{
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
        return full;
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The temporary file being written, for the console control handler to remove; nullptr
// when there is none. The handler runs in a thread of its own, so the name is only read
// or changed under the lock.
SRWLOCK g_pendingLock = SRWLOCK_INIT;
const char* g_pendingFile = nullptr;

/// Removes the temporary file being written and ends the process, for Ctrl-C, Ctrl-Break,
/// a closed console, a logoff or a shutdown.
BOOL WINAPI RemovePendingFileAndStop(DWORD)
{
    // The lock is never given back: no other file is created, and none renamed, before the
    // process ends. The file being written was opened with delete sharing, so it goes as
    // soon as the write's handle closes with the process.
    AcquireSRWLockExclusive(&g_pendingLock);
    if (g_pendingFile)
        DeleteFileA(g_pendingFile);
    // Ends the process with the status of Windows' own handler; Wine's own would give 0.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

/// Holds g_pendingLock while it exists.
class PendingLockHeld {
public:
    PendingLockHeld() { AcquireSRWLockExclusive(&g_pendingLock); }
    ~PendingLockHeld() { ReleaseSRWLockExclusive(&g_pendingLock); }
    PendingLockHeld(const PendingLockHeld&) = delete;
    PendingLockHeld& operator=(const PendingLockHeld&) = delete;
};

/// What Windows error codes say is wrong with a file.
constexpr ErrorFault kErrorFaults[] = {
    {ERROR_FILE_NOT_FOUND, FileFault::NoSuchFile},
    {ERROR_PATH_NOT_FOUND, FileFault::NoSuchFolder},
    {ERROR_INVALID_DRIVE, FileFault::NoSuchFolder},
    {ERROR_ACCESS_DENIED, FileFault::NoPermission},
    {ERROR_WRITE_PROTECT, FileFault::ReadOnlyFileSystem},
    {ERROR_DISK_FULL, FileFault::NoSpace},
    {ERROR_HANDLE_DISK_FULL, FileFault::NoSpace},
    {ERROR_FILENAME_EXCED_RANGE, FileFault::NameTooLong},
    {ERROR_SHARING_VIOLATION, FileFault::InUse},
    {ERROR_LOCK_VIOLATION, FileFault::InUse},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, FileFault::InUse},
    {ERROR_CANT_RESOLVE_FILENAME, FileFault::LinkLoop},
};

/// True when path names a device in the system code page.
bool IsSystemDeviceName(const std::string& path);

/// Which file the open handle is: the volume's serial number and the file's index.
bool IdOf(HANDLE file, FileId& id)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return false;
    id = {information.dwVolumeSerialNumber,
          static_cast<unsigned long long>(information.nFileIndexHigh) << 32 |
              information.nFileIndexLow};
    return true;
}

/// Which file a handle opened for it is (IdOf), the handle closed again; false when it did
/// not open (INVALID_HANDLE_VALUE) or the system will not tell.
bool IdOfOpened(HANDLE file, FileId& id)
{
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = IdOf(file, id);
    CloseHandle(file);
    return known;
}

/// The Windows calls of reading and writing a file (pending_file.h); the console control handler
/// removes the registered temporary file.
struct WindowsFiles {
    using Handle = HANDLE;
    static inline const Handle kNoHandle = INVALID_HANDLE_VALUE;
    using StopHeld = PendingLockHeld;
    LeadByteTest isLeadByte = IsLeadByte;
    FileFault fault = FileFault::Unknown;
    ULONGLONG renameDeadline = 0; // set at the first busy rename

    unsigned long long Seed() const
    {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<unsigned long long>(GetCurrentProcessId()) << 40 ^
               static_cast<unsigned long long>(now.QuadPart);
    }
    /// A device name is refused before anything is opened; a reparse point (a link) is
    /// replaced.
    Standing Inspect(const std::string& path) const
    {
        Standing standing;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (IsSystemDeviceName(path)) {
            standing.kind = Standing::Refused;
            standing.fault = FileFault::Device;
        } else if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
            standing.kind = Standing::Nothing;
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            standing.kind = Standing::Refused;
            standing.fault = FileFault::Folder;
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            standing.kind = Standing::Refused;
            standing.fault = FileFault::ReadOnlyFile;
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A file of several names is a file: one of them may be another run's, which is
            // keeping it as its backup.
            standing.kind = Standing::Link;
        } else {
            standing.kind = Standing::File;
        }
        return standing;
    }
    /// A device name is refused before anything is opened: opening AUX or COM1 may wait
    /// forever; a folder cannot be opened this way, and a pipe or a console is no disk
    /// file. Text is shared only for reading; an output for all, so that no other run's
    /// rename fails on it.
    bool OpenRegular(const std::string& path, ReadFor why, Handle& handle, FileId& id)
    {
        const bool text = why == ReadFor::Text;
        if (text && IsSystemDeviceName(path)) {
            fault = FileFault::Device;
            return false;
        }
        const DWORD sharing =
            text ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        handle = CreateFileA(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // A folder is reported as a file that may not be opened.
            fault = FaultOf(GetLastError());
            const DWORD attributes =
                text ? GetFileAttributesA(path.c_str()) : INVALID_FILE_ATTRIBUTES;
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                fault = FileFault::Folder;
            return false;
        }
        const bool opened = text ? Usable(handle) : Succeeded(IdOf(handle, id));
        if (!opened) {
            CloseHandle(handle);
            handle = kNoHandle;
        }
        return opened;
    }
    long long ReadPiece(Handle handle, char* piece, std::size_t size)
    {
        DWORD got = 0;
        if (!Succeeded(::ReadFile(handle, piece, static_cast<DWORD>(size), &got, nullptr) != FALSE))
            return -1;
        return got;
    }
    /// The holes of a sparse file are read as its other bytes.
    bool OnlyHoleLeft(Handle) const { return false; }
    /// Unicode text comes as UTF-8, and the tool's own text is in the ANSI code page. When
    /// that is UTF-8, a file in another code page holds sequences that cannot be read.
    /// A file that begins with the UTF-8 byte-order mark is UTF-8 whatever the code page,
    /// as one with a UTF-16 mark is UTF-16: in another code page it is converted and the
    /// mark dropped as theirs is; in code page 65001 it is read as any other file, the mark
    /// kept.
    std::string ToolText(std::string text, bool unicode) const
    {
        const bool utf8Marked = !unicode && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (utf8Marked && GetACP() != CP_UTF8) {
            MarkIllFormedUtf8(text);
            return ToAnsiMarked(Widen(text.substr(3), CP_UTF8));
        }
        if (unicode)
            return ToAnsiMarked(Widen(text, CP_UTF8));
        if (GetACP() == CP_UTF8)
            MarkIllFormedUtf8(text);
        return text;
    }
    bool Identify(const std::string& name, FileId& id) const
    {
        const HANDLE file =
            CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        return IdOfOpened(file, id);
    }
    /// Shared only for deleting, so the control handler can remove it while it is open.
    CreateResult Create(const std::string& name, Handle& handle)
    {
        handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        return Made(handle != INVALID_HANDLE_VALUE);
    }
    bool Usable(Handle handle)
    {
        const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
        if (!disk)
            fault = FileFault::Device;
        return disk;
    }
    /// Windows files have no mode beyond the read-only attribute, which a file replaced
    /// never has.
    bool KeepMode(Handle, const Standing&) const { return true; }
    long long Write(Handle handle, std::string_view part)
    {
        DWORD wrote = 0;
        if (!Succeeded(::WriteFile(handle, part.data(), static_cast<DWORD>(part.size()), &wrote,
                                   nullptr) != FALSE))
            return -1;
        return wrote;
    }
    bool Close(Handle handle) { return Succeeded(CloseHandle(handle) != FALSE); }
    void Remove(const std::string& name) const { DeleteFileA(name.c_str()); }
    RenameResult Rename(const std::string& from, const std::string& to)
    {
        return Renamed(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE);
    }
    /// Only for a file that may be moved now: a link of a file that another program holds
    /// without delete sharing could not be removed again. Such a file is kept as a copy,
    /// as where there are no hard links (FAT), and its rename found busy.
    CreateResult Link(const std::string& file, const std::string& name)
    {
        const HANDLE probe = CreateFileA(
            file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            fault = FaultOf(GetLastError());
            return CreateResult::Failed;
        }
        CloseHandle(probe);
        return Made(CreateHardLinkA(name.c_str(), file.c_str(), nullptr) != FALSE);
    }
    /// While another program has the target open without allowing the move, it is tried
    /// again every 10 ms for about a second.
    bool WaitToRetry()
    {
        const ULONGLONG now = GetTickCount64();
        if (renameDeadline == 0)
            renameDeadline = now + 1000;
        if (now >= renameDeadline)
            return false;
        Sleep(10);
        return true;
    }
    static const char* Registered() { return g_pendingFile; }
    static void Register(const char* path) { g_pendingFile = path; }

private:
    /// What a call that makes a new name did, by GetLastError when it failed.
    CreateResult Made(bool made)
    {
        if (made)
            return CreateResult::Created;
        const DWORD error = GetLastError();
        if (NameTaken(error))
            return CreateResult::NameTaken;
        fault = FaultOf(error);
        return CreateResult::Failed;
    }
    /// Takes the fault of a call that failed, as GetLastError says, and passes its result
    /// on.
    bool Succeeded(bool succeeded)
    {
        if (!succeeded)
            fault = FaultOf(GetLastError());
        return succeeded;
    }
    /// What a rename that succeeded or failed did: a failure is Busy when another program
    /// holds the target and a later try may pass.
    RenameResult Renamed(bool succeeded)
    {
        if (succeeded)
            return RenameResult::Renamed;
        // A read-only target was refused before, so a denied rename is one in use.
        const FileFault error = FaultOf(GetLastError());
        const bool busy = error == FileFault::InUse || error == FileFault::NoPermission;
        fault = busy ? FileFault::InUse : error;
        return busy ? RenameResult::Busy : RenameResult::Failed;
    }
};

/// The system code page's forms of the superscript digits that name devices, found once.
const SuperscriptDigits& SystemSuperscriptDigits()
{
    static const SuperscriptDigits digits = [] {
        SuperscriptDigits forms;
        const wchar_t superscripts[] = {L'\u00B9', L'\u00B2', L'\u00B3'};
        for (std::size_t i = 0; i < forms.size(); ++i) {
            forms[i] = ToAnsi(std::wstring(1, superscripts[i])).value_or(std::string());
        }
        return forms;
    }();
    return digits;
}

bool IsSystemDeviceName(const std::string& path)
{
    return IsDeviceName(path, IsLeadByte, SystemSuperscriptDigits());
}

} // namespace

char ReadTimeSeparator()
{
    char separator[8] = {};
    const int length =
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    return length > 1 ? TimeSeparatorOf(separator) : ':';
}

namespace {

/// The system code page's upper-case mapping of every byte, built once.
struct UpperTable {
    unsigned char upper[256];

    UpperTable()
    {
        for (int i = 0; i < 256; ++i) {
            // One byte at a time, so that a lead byte is never paired with its neighbour.
            char c = static_cast<char>(i);
            CharUpperBuffA(&c, 1);
            upper[i] = static_cast<unsigned char>(c);
        }
    }
};

} // namespace

FileFault FaultOf(SystemError error)
{
    return FaultIn(kErrorFaults, error);
}

bool NameTaken(SystemError error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

void PrepareProcess()
{
    // A drive without its disk fails at once instead of asking the user.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Ctrl-C and the like remove the temporary file being written, then end the run.
    SetConsoleCtrlHandler(RemovePendingFileAndStop, TRUE);
}

std::string ProgramDirectory()
{
    // The wide path is the true one: the ANSI one has '?' for every character outside
    // the code page.
    std::wstring path(MAX_PATH + 1, L'\0');
    for (;;) {
        const auto size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0)
            throw EProgramPathError();
        // A result of the whole buffer means the path was cut short.
        if (length < size) {
            path.resize(length);
            break;
        }
        if (path.size() >= 65536)
            throw EProgramPathError();
        path.resize(path.size() * 2);
    }
    // The ANSI functions open the folder by its ANSI name when every character has one,
    // else by its short name. Failing both, the ANSI name with '?' serves the message.
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    if (std::optional<std::string> ansi = ToAnsi(folder))
        return std::move(*ansi);
    const std::optional<std::string> shortName = ToAnsi(ShortPath(folder));
    if (shortName && !shortName->empty())
        return *shortName;
    std::string marked = ToAnsiMarked(folder);
    if (marked.empty())
        throw EProgramPathError();
    std::replace(marked.begin(), marked.end(), kUnreadable, '?');
    return marked;
}

std::string FullPath(const std::string& path)
{
    const std::wstring full = WideFullPath(path);
    if (full.empty())
        throw Exception("Cannot find the full path of " + path);
    // A working folder outside the code page shows as '?', as the ANSI call gives it.
    std::string ansi = ToAnsiMarked(full);
    std::replace(ansi.begin(), ansi.end(), kUnreadable, '?');
    return ansi;
}

std::string RealPath(const std::string& path)
{
    return FullPath(path);
}

std::optional<FileId> FileIdOf(const std::string& path)
{
    const std::wstring full = WideFullPath(path);
    if (full.empty() || IsSystemDeviceName(path))
        return std::nullopt;
    // No access is asked for: the file's information only, also of a file held open.
    const HANDLE file = CreateFileW(LongPath(full).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FileId id;
    if (!IdOfOpened(file, id))
        return std::nullopt;
    return id;
}

void CheckWritable(const std::string& path)
{
    InspectWritable(WindowsFiles{}, path);
    const std::wstring full = WideFullPath(path);
    const std::size_t delimiter = full.find_last_of(L'\\');
    if (delimiter == std::wstring::npos)
        return;
    const DWORD attributes = GetFileAttributesW(LongPath(full.substr(0, delimiter + 1)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw EFCreateError(path, FileFault::NoSuchFolder);
}

LocalTime Now()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

unsigned char UpperChar(unsigned char c)
{
    static const UpperTable table;
    return table.upper[c];
}

bool IsLeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != FALSE;
}

std::vector<std::string> Arguments(int, char**)
{
    // The runtime's argv follows other quoting rules and may glob; split the line here.
    std::vector<std::string> words = SplitCommandLine(GetCommandLineA(), IsLeadByte);
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

FileText ReadFile(const std::string& path)
{
    return ReadFileBy(WindowsFiles{}, path);
}

bool IsPresent(const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

namespace {

/// Adds to names the names that a search by pattern finds, "." and ".." left out, in the
/// system's order; with filesOnly only those that are no folder. ERROR_SUCCESS when the
/// search began, else the error it failed with (ERROR_FILE_NOT_FOUND when it found none).
DWORD ListFolder(const std::string& pattern, bool filesOnly, std::vector<std::string>& names)
{
    WIN32_FIND_DATAA found{};
    const HANDLE listing = FindFirstFileA(pattern.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return GetLastError();
    do {
        const std::string_view name = found.cFileName;
        if (name != "." && name != ".." &&
            (!filesOnly || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0))
            names.emplace_back(name);
    } while (FindNextFileA(listing, &found));
    FindClose(listing);
    return ERROR_SUCCESS;
}

} // namespace

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    ListFolder(folder.empty() ? "*" : folder + "\\*", false, entries);
    return entries;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    const DWORD error = ListFolder(folder + "*", true, names);
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
        throw EFOpenError(folder, FaultOf(error));
    return names;
}

unsigned CodePageNumber()
{
    return GetACP();
}

std::string SystemTextToUtf8(std::string text)
{
    if (GetACP() == CP_UTF8)
        return text;
    return ToUtf8(Widen(text, CP_ACP));
}

void WriteFile(const std::string& path, std::string_view bytes, const Backup& backup)
{
    WriteFileBy(WindowsFiles{}, path, bytes, backup);
}

bool WouldChange(const std::string& path, std::string_view bytes, const Backup& backup)
{
    return WouldChangeBy(WindowsFiles{}, path, bytes, backup);
}

void MakeFolder(const std::string& path)
{
    // Each folder from the top down, the drive and a share's names failing harmlessly;
    // only whether the last one stands tells.
    DWORD error = ERROR_SUCCESS;
    for (std::size_t at = path.empty() ? 0 : CharSize(path, 0, IsLeadByte); at <= path.size();
         at += CharSize(path, at, IsLeadByte)) {
        if (at < path.size() && path[at] != '\\' && path[at] != '/')
            continue;
        if (!CreateDirectoryW(Widen(path.substr(0, at), CP_ACP).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            error = GetLastError();
        if (at == path.size())
            break;
    }
    const DWORD attributes = GetFileAttributesW(Widen(path, CP_ACP).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw EFileError("Cannot create folder " + path,
                         error != ERROR_SUCCESS ? FaultOf(error) : FileFault::NoSuchFolder);
    }
}

} // namespace platform
