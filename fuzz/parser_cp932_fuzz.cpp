// The package source parser in code page 932, on text in which every lead byte has a
// valid second byte: among them '\', '{' and '}', which must then open, close and
// separate nothing. The tool reads with the lead bytes its unit tests use; the model
// steps over double-byte characters by its own reading of the code page. Inputs with a
// lead byte out of place are left out.

#include "parser_check.h"

#include "unit/test_support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!model::ValidShiftJis(text))
        return -1; // not kept in the corpus
    parser_check::Check(text, kShiftJis, true);
    return 0;
}
