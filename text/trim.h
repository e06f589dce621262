#pragma once

#include <string_view>

/// The text without its leading and trailing characters of codes 0 to 32.
///   "  a b\t" => "a b",  "\x01x\x1f" => "x"
std::string_view TrimView(std::string_view s);
