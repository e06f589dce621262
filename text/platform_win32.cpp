#include "text/platform.h"

#include "text/command_line.h"
#include "text/exceptions.h"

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

std::string ExecutablePath()
{
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const auto size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0)
            throw Exception("Cannot find the program's own path");
        // A result of the whole buffer means the path was cut short.
        if (length < size)
            return std::string(buffer.data(), length);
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

namespace {

char ReadTimeSeparator()
{
    char separator[8] = {};
    const int length =
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    return (length > 1 && separator[0] != '\0') ? separator[0] : ':';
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

std::FILE* OpenForReading(const std::string& path)
{
    // Others may go on reading the file, but nobody may change it while it is read.
    // A directory cannot be opened this way.
    return _fsopen(path.c_str(), "rb", _SH_DENYWR);
}

std::FILE* OpenForWriting(const std::string& path)
{
    return _fsopen(path.c_str(), "wb", _SH_DENYRW);
}

void AdviseHugePages(void*, std::size_t)
{
    // Large pages on Windows need a privilege users do not have; nothing to ask for.
}

} // namespace platform
