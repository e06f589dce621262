#pragma once

/// Lead-byte tests for the file-name and command-line rules, so that double-byte code
/// pages can be tried on any platform.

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
