#pragma once

#include "app/system.h"
#include "text/code_page.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

/// The whole console program for the arguments after the program name, on system: the
/// banner, the usage text or the conversion, and the result line. Returns the exit status;
/// every failure ends as one "Error: " line and status 1.
int RunQuillan(const std::vector<std::string>& arguments, const System& system);

/// Makes the runtime's last resort print one "Error: " line and exit with status 1
/// instead of aborting.
void ReportTerminationAsError();

/// What the user is told of a failure: the text after "Error: " and after "Note: ".
struct FailureText {
    AnsiString message; // the exception's; "Out of memory" for a failed allocation or no
                        // exception at all, "Unknown failure" for one without a message
    AnsiString note; // the tool's own exception's note; "" for none
};

/// The texts of a failure, each one line: control bytes shown as \xNN (Printable, utf8
/// as the system's text is).
FailureText DescribeFailure(std::exception_ptr failure, bool utf8);

/// The warning for the count (at least 1) of arguments after the package source's, which
/// are ignored; it points to --group.
AnsiString IgnoredArgumentsWarning(std::size_t count, const AnsiString& sourcePath);
