#include "platform/platform.h"

#include "platform/command_line.h"
#include "text/device_names.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/time_separator.h"

#include <algorithm>
#include <cstdio>
#include <io.h>
#include <memory>
#include <share.h>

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// True when the open file is a file on a disk, not a console, a pipe or a device.
bool IsDiskFile(std::FILE* file)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return GetFileType(handle) == FILE_TYPE_DISK;
}

/// The text in the ANSI code page; false when a character has no form there, with '?'
/// in its place.
bool ToAnsi(const std::wstring& wide, std::string& ansi)
{
    ansi.clear();
    if (wide.empty())
        return true;
    // UTF-8 has a form for every character, and takes neither the flag nor the question.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* const asked = utf8 ? nullptr : &lost;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, asked);
    if (length <= 0)
        return false;
    ansi.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, ansi.data(), length, nullptr, asked);
    return lost == FALSE;
}

/// The short (8.3) form of an existing path, or "" when it has none.
std::wstring ShortPath(const std::wstring& path)
{
    std::wstring result(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetShortPathNameW(path.c_str(), result.data(), static_cast<DWORD>(result.size()));
        if (length == 0)
            return std::wstring();
        if (length < result.size()) {
            result.resize(length);
            return result;
        }
        result.resize(length);
    }
}

/// A new file beside a target, which takes the target's place on Commit and is
/// removed if it never does.
class PendingFile {
public:
    explicit PendingFile(const std::string& target) : target_(target) {}
    ~PendingFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        if (!name_.empty())
            DeleteFileA(name_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Creates the file, unshared, under a name nobody uses yet; false when it cannot or
    /// when what was created is no disk file.
    bool Open()
    {
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::string name = TemporaryFileName(target_, GetCurrentProcessId(), attempt);
            handle_ = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) {
                name_ = name;
                return GetFileType(handle_) == FILE_TYPE_DISK;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return false;
        }
        return false;
    }
    /// Writes all of bytes; false when that fails.
    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD wrote = 0;
            if (!::WriteFile(handle_, bytes.data(), part, &wrote, nullptr) || wrote == 0)
                return false;
            bytes.remove_prefix(wrote);
        }
        return true;
    }
    /// False when closing fails: a write may have been lost.
    bool Close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }
    /// Moves the closed file over the target. This fails, and the target stays, when the
    /// target is read-only or another program holds it open without allowing that.
    bool Commit()
    {
        if (!MoveFileExA(name_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
            return false;
        name_.clear();
        return true;
    }

private:
    std::string target_;
    std::string name_; // empty until the file exists, and again once it has been moved
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

char ReadTimeSeparator()
{
    char separator[8] = {};
    const int length =
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    return length > 1 ? TimeSeparatorOf(separator) : ':';
}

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

void PrepareProcess()
{
    // A drive without its disk fails at once instead of asking the user.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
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
    std::string ansi;
    if (ToAnsi(folder, ansi))
        return ansi;
    std::string shortName;
    if (ToAnsi(ShortPath(folder), shortName) && !shortName.empty())
        return shortName;
    if (ansi.empty())
        throw EProgramPathError();
    return ansi;
}

LocalTime Now()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

char TimeSeparator()
{
    static const char separator = ReadTimeSeparator();
    return separator;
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

std::string ReadFile(const std::string& path)
{
    // A device name is refused before anything is opened: opening AUX or COM1 may wait
    // forever. Others may go on reading the file, but nobody may change it while it is
    // read; a directory cannot be opened this way, and a pipe or a console is no disk file.
    if (IsDeviceName(path, IsLeadByte))
        throw EFOpenError(path);
    FileHandle file(_fsopen(path.c_str(), "rb", _SH_DENYWR));
    if (!file || !IsDiskFile(file.get()))
        throw EFOpenError(path);
    // The text grows with what is read, never from the file's nominal size, and the
    // reading stops at the NUL that ends it.
    std::string text;
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (AppendUntilNul(text, std::string_view(chunk, got)) || got < sizeof chunk)
            break;
    }
    if (std::ferror(file.get()))
        throw EReadError();
    return text;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    if (IsDeviceName(path, IsLeadByte))
        throw EFCreateError(path);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        throw EFCreateError(path);

    PendingFile file(path);
    if (!file.Open())
        throw EFCreateError(path);
    const bool complete = file.Write(bytes);
    if (!file.Close() || !complete)
        throw EWriteError();
    if (!file.Commit())
        throw EFCreateError(path);
}

} // namespace platform
