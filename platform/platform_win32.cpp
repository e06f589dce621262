#include "platform/platform.h"

#include "platform/command_line.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/time_separator.h"

#include <cstdio>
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

std::string ProgramDirectory()
{
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const auto size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0)
            throw Exception("Cannot find the program's own path");
        // A result of the whole buffer means the path was cut short.
        if (length < size)
            return std::string(ExtractFilePath(std::string_view(buffer.data(), length), IsLeadByte));
        if (buffer.size() >= 65536)
            throw Exception("Cannot find the program's own path");
        buffer.resize(buffer.size() * 2);
    }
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
    // Others may go on reading the file, but nobody may change it while it is read.
    // A directory cannot be opened this way.
    FileHandle file(_fsopen(path.c_str(), "rb", _SH_DENYWR));
    if (!file)
        throw EFOpenError("Cannot open file " + path);
    // The text grows with what is read, never from the file's nominal size, and the
    // reading stops at the NUL that ends it.
    std::string text;
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        const std::string_view part(chunk, got);
        const std::size_t nul = part.find('\0');
        text.append(part.substr(0, nul));
        if (nul != std::string_view::npos || got < sizeof chunk)
            break;
    }
    if (std::ferror(file.get()))
        throw EReadError("Stream read error");
    return text;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    FileHandle file(_fsopen(path.c_str(), "wb", _SH_DENYRW));
    if (!file)
        throw EFCreateError("Cannot create file " + path);
    bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose flushes the last buffer: its failure is a short write too.
    if (std::fclose(file.release()) != 0)
        complete = false;
    if (!complete)
        throw EWriteError("Stream write error");
}

} // namespace platform
