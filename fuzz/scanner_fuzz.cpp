// The package source scanner on arbitrary bytes, in a single-byte code page.

#include "scanner_check.h"

#include "unit/test_support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    scanner_check::Check(text, kSingleByte, false);
    return 0;
}
