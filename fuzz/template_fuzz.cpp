// The template formatter on an arbitrary template and values. The input is the template,
// then each value after a NUL byte (at most six). The formatter must either reject the
// template with one line naming it, exactly when the model rejects it, or give the
// model's text: its literal text plus every value cut to its precision and padded to its
// width.

#include "model.h"

#include "text/exceptions.h"
#include "text/template_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition, const char* what, const std::string& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

/// Breaks the template can hold, counted as the line list counts them.
std::size_t LineCount(const std::string& text)
{
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')))
            ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string::npos ? nul : nul - start));
        if (nul == std::string::npos || parts.size() == 7)
            break;
        start = nul + 1;
    }
    const std::string text = parts[0];
    const std::vector<std::string> values(parts.begin() + 1, parts.end());
    std::vector<std::string_view> views(values.begin(), values.end());

    std::vector<model::Piece> pieces;
    const bool accepted = model::ParseTemplate(text, values.size(), pieces);
    // A huge padding is valid, but only costs memory here; the formatter fills the
    // conversions before a rejected one, so those count too.
    if (model::LargestWidth(pieces) > 100000)
        return 0;

    const std::string name = "t.bpt";
    try {
        const std::string out = FormatTemplate(text, views.data(), views.size(), name);
        Require(accepted, "accepted a template the model rejects", text);

        std::size_t length = 0;
        std::size_t next = 0;
        for (const model::Piece& piece : pieces) {
            if (!piece.isValue) {
                length += piece.literal.size();
                continue;
            }
            std::size_t inserted = values[next++].size();
            if (piece.precision >= 0)
                inserted = std::min(inserted, static_cast<std::size_t>(piece.precision));
            length += std::max(inserted, static_cast<std::size_t>(piece.width));
        }
        Require(out.size() == length, "length is not literal text plus inserted values", text);
        Require(out == model::Fill(pieces, values), "text differs from the model", text);
    } catch (const ETemplateError& e) {
        const std::string message = e.what();
        Require(!accepted, "rejected a template the model accepts", message);
        const std::string head = "Template " + name + ", line ";
        Require(message.compare(0, head.size(), head) == 0, "message does not name the template",
                message);
        Require(message.find_first_of("\r\n") == std::string::npos, "message is not one line",
                message);
        const std::size_t line = std::strtoul(message.c_str() + head.size(), nullptr, 10);
        Require(line >= 1 && line <= LineCount(text), "message names a line that is not there",
                message);
    }
    return 0;
}
