#pragma once

#include <string>
#include <vector>

/// The whole console program for the arguments after the program name: the banner,
/// the usage text or the conversion, and the result line. Returns the exit status.
/// Every failure, whatever raised it, ends as one "Error: " line and status 1.
int RunQuillan(const std::vector<std::string>& arguments);

/// Makes the runtime's last resort print one "Error: " line and exit with status 1
/// instead of aborting.
void ReportTerminationAsError();
