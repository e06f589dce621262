// The package source scanner in code page 932, on text in which every lead byte has a
// valid second byte: among them '\', '{' and '}', which must then open, close and
// separate nothing. The model steps over double-byte characters by its own reading of
// the code page; inputs with a lead byte out of place are left out.

#include "scanner_check.h"

#include <cstdint>

namespace {

/// The lead bytes of code page 932, as the tool's platform layer reports them.
bool ShiftJisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!model::ValidShiftJis(text))
        return -1; // not kept in the corpus
    scanner_check::Check(text, {ShiftJisLeadByte, AsciiUpper}, true);
    return 0;
}
