#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The few operating-system services the tool needs. platform_posix.cpp and
/// platform_win32.cpp implement them; the build picks one.
namespace platform {

struct LocalTime {
    int year;
    int month; // 1..12
    int day; // 1..31
    int hour; // 0..23
    int minute; // 0..59
    int second; // 0..59 (60 on a leap second)
};

/// The folder of the running executable, ending in its delimiter; throws Exception
/// when it cannot be found.
std::string ProgramDirectory();

/// The current local date and time.
LocalTime Now();

/// The user locale's separator between hours and minutes, ':' where it gives none.
/// Read once, on the first call; the tool calls it at start.
char TimeSeparator();

/// The system's ANSI upper-case mapping of one byte.
unsigned char UpperChar(unsigned char c);

/// True when c is the lead byte of a double-byte character in the system code page.
bool IsLeadByte(unsigned char c);

/// The command-line arguments after the program name, split by the runtime's rules
/// with no wildcard expansion.
std::vector<std::string> Arguments(int argc, char** argv);

/// The text of a regular file, which ends at its first NUL byte. Others may read the
/// file meanwhile but not write it. Throws EFOpenError "Cannot open file <path>", or
/// EReadError "Stream read error" when a read fails part-way.
std::string ReadFile(const std::string& path);

/// Creates or truncates the file and writes bytes to it, holding it unshared. Throws
/// EFCreateError "Cannot create file <path>", or EWriteError "Stream write error" when
/// not all of it could be written.
void WriteFile(const std::string& path, std::string_view bytes);

} // namespace platform
