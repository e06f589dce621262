// The template formatter on an arbitrary template and values. The input is the template,
// then each value after a NUL byte (at most fourteen). The template is first read into a line
// list, as the tool reads it, and the formatter gets the list's text. It must either
// reject the template with one line naming it and the line of the first sequence the
// model rejects, exactly when the model rejects it, or give the model's text: its
// literal text plus every value cut to its precision and padded to its width.

#include "model.h"

#include "output/template_format.h"
#include "text/exceptions.h"
#include "text/string_list.h"

#include <algorithm>
#include <cstddef>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string::npos ? nul : nul - start));
        if (nul == std::string::npos || parts.size() == 15)
            break;
        start = nul + 1;
    }
    const std::vector<std::string> values(parts.begin() + 1, parts.end());
    const std::vector<TemplateValue> views(values.begin(), values.end());

    // Every line of the formatter's text ends in CR LF, as the line list gives it.
    const std::string text = TextOfLines(parts[0]);
    Require(text == model::Normalise(parts[0]), "line list text differs from the model", parts[0]);

    std::vector<model::Piece> pieces;
    std::size_t rejectedAt = 0;
    const bool accepted = model::ParseTemplate(text, values.size(), pieces, &rejectedAt);
    // A huge padding is valid, but only costs memory here; the formatter fills the
    // conversions before a rejected one, so those count too.
    if (model::LargestWidth(pieces) > 100000)
        return 0;

    const std::string name = "t.bpt";
    try {
        const std::string out = FormatTemplate(text, views, name);
        Require(accepted, "accepted a template the model rejects", text);

        std::size_t length = 0;
        for (const model::Piece& piece : pieces) {
            if (!piece.isValue) {
                length += piece.literal.size();
                continue;
            }
            std::size_t inserted = values[piece.value].size();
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
        const std::string line = std::to_string(
            1 +
            std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(rejectedAt), '\n'));
        Require(message.compare(head.size(), line.size() + 2, line + ": ") == 0 &&
                    message.find(" \"%", head.size()) != std::string::npos && message.back() == '"',
                "message does not name the line and the sequence", message);
    }
    return 0;
}
