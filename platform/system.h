#pragma once

#include "text/exceptions.h"

#include <cstddef>

/// What each platform file supplies to the code written once for every system.
namespace platform {

/// A system's error code: errno on POSIX, GetLastError() on Windows.
#ifdef _WIN32
using SystemError = unsigned long;
#else
using SystemError = int;
#endif

/// One row of a system's table of the errors that say what is wrong with a file.
struct ErrorFault {
    SystemError error;
    FileFault fault;
};

/// The fault error stands for in the system's table; FileFault::Unknown for any other.
FileFault FaultOf(SystemError error);

/// The fault of error in table.
template <std::size_t N> FileFault FaultIn(const ErrorFault (&table)[N], SystemError error)
{
    for (const ErrorFault& row : table) {
        if (row.error == error)
            return row.fault;
    }
    return FileFault::Unknown;
}

/// True when error says that the name a new file was to take is taken already.
bool NameTaken(SystemError error);

/// The user locale's separator between hours and minutes, read anew; ':' where it gives
/// none. TimeSeparator keeps the first.
char ReadTimeSeparator();

} // namespace platform
