// The package source scanner on arbitrary bytes, in a single-byte code page.

#include "scanner_check.h"

#include <cstdint>

namespace {

bool NoLeadBytes(unsigned char)
{
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    scanner_check::Check(text, {NoLeadBytes, AsciiUpper}, false);
    return 0;
}
