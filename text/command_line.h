#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The words of a Windows command line, the program name first: blanks and tabs part
/// them outside double quotes, which are dropped; \" is a quote, other backslashes stay,
/// nothing is expanded. A lead byte carries the next byte with it.
///   prog "my pkg" x => {prog, my pkg, x},  prog dir\a\"b\ => {prog, dir\a"b\}
///   prog "" *.dpk => {prog, "", *.dpk}
std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          bool (*isLeadByte)(unsigned char));
