// The package source parser on arbitrary bytes, in a single-byte code page.

#include "parser_check.h"

#include "unit/test_support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    parser_check::Check(text, kSingleByte, false);
    return 0;
}
