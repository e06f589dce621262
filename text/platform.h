#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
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

/// Full path of the running executable; throws Exception when it cannot be found.
std::string ExecutablePath();

/// The current local date and time.
LocalTime Now();

/// The user locale's separator between hours and minutes, ':' where it gives none.
/// Read once, on the first call; main calls it at start.
char TimeSeparator();

/// The system's ANSI upper-case mapping of one byte.
unsigned char UpperChar(unsigned char c);

/// True when c is the lead byte of a double-byte character in the system code page.
bool IsLeadByte(unsigned char c);

/// The command-line arguments after the program name, split by the runtime's rules
/// with no wildcard expansion.
std::vector<std::string> Arguments(int argc, char** argv);

/// Opens a file for reading in binary; others may read it but not write it meanwhile.
/// Returns nullptr when it cannot be opened or is not a regular file.
std::FILE* OpenForReading(const std::string& path);

/// Creates or truncates a file for writing in binary, held without sharing.
/// Returns nullptr when it cannot be created, or without waiting for a FIFO's reader.
std::FILE* OpenForWriting(const std::string& path);

/// Asks the system to back a large, huge-page aligned block with huge pages. Only a
/// hint: where huge pages are off or used up, the block works as it is.
void AdviseHugePages(void* block, std::size_t bytes);

} // namespace platform
