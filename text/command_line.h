#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Splits a whole Windows command line into its words, the program name first. A pure
/// rule on a string, as the device names are: platform_win32.cpp hands it the line the
/// system gives, GetCommandLineA().
/// Blanks and tabs separate words outside double quotes; a double quote opens a
/// stretch that runs to the next one, and the quotes themselves are dropped; \" gives
/// a literal quote and every other backslash stays as typed. Nothing is expanded. A
/// byte that isLeadByte accepts carries the next byte with it, so that the second byte
/// of a double-byte character is never taken for a quote or a backslash.
///   prog "my pkg" x  => {prog, my pkg, x}
///   prog dir\a\"b\   => {prog, dir\a"b\}
///   prog "" *.dpk    => {prog, "", *.dpk}
std::vector<std::string> SplitCommandLine(std::string_view commandLine,
                                          bool (*isLeadByte)(unsigned char));
