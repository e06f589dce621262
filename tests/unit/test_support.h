#pragma once

// Helpers shared by the unit tests: the code pages to try the text rules in and file
// bytes read and written as they are; the expected forms of lines and file entries come
// from shared/expected_text.h.

#include "shared/expected_text.h"
#include "text/code_page.h"
#include "text/letter_case.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// A single-byte code page: no byte starts a two-byte character.
inline bool NoLeadBytes(unsigned char)
{
    return false;
}

/// The lead bytes of code page 932, whose second bytes include '\', '.', ':' and '"'.
inline bool ShiftJisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

/// A western code page with ASCII upper-casing, and code page 932.
const CodePage kSingleByte = {NoLeadBytes, AsciiUpper};
const CodePage kShiftJis = {ShiftJisLeadByte, AsciiUpper};

/// The bytes of a file, or "" when it cannot be read.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
