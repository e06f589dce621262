#include "output/xml_text.h"

#include <utility>

namespace {

/// What each byte is to an attribute: the entity it is written as, "" for a byte no
/// attribute may hold, null for a plain byte; and whether it is written otherwise than
/// as it is, or would split a list.
class XmlBytes {
public:
    enum Kind : unsigned char { kWritten = 1, kSplits = 2 };

    constexpr XmlBytes()
    {
        for (unsigned c = 0x01; c < 0x20; ++c)
            entities_[c] = c == '\t' ? nullptr : "";
        const std::pair<char, const char*> written[] = {
            {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
        for (const auto& [byte, entity] : written)
            entities_[static_cast<unsigned char>(byte)] = entity;
        for (unsigned c = 0; c < 256; ++c)
            kinds_[c] = entities_[c] ? kWritten : 0;
        for (const char c : {' ', '\t', ';'})
            kinds_[static_cast<unsigned char>(c)] |= kSplits;
    }
    constexpr const char* Entity(char c) const { return entities_[static_cast<unsigned char>(c)]; }
    /// The kinds of the bytes of text, together.
    constexpr unsigned KindsIn(std::string_view text) const
    {
        unsigned kinds = 0;
        for (const char c : text)
            kinds |= kinds_[static_cast<unsigned char>(c)];
        return kinds;
    }

private:
    const char* entities_[256] = {};
    unsigned char kinds_[256] = {};
};

constexpr XmlBytes kBytes;

} // namespace

void AppendXml(XmlText& out, std::string_view text)
{
    // Most text holds no byte written otherwise, and a pass that only gathers the kinds
    // of its bytes, without a branch a byte, tells so fast.
    if (text.empty()) // as a form's name mostly is
        return;
    if (!(kBytes.KindsIn(text) & XmlBytes::kWritten)) {
        out.text += text;
        return;
    }
    std::size_t plain = 0; // where the text not yet appended begins
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* const entity = kBytes.Entity(text[at]);
        if (!entity)
            continue;
        out.text.append(text.data() + plain, at - plain);
        plain = at + 1;
        if (*entity) {
            out.text += entity;
            continue;
        }
        out.text += text[at];
        if (!out.forbidden)
            out.forbidden = static_cast<unsigned char>(text[at]);
    }
    out.text.append(text.data() + plain, text.size() - plain);
}

void AppendXmlPath(XmlText& out, std::string_view path, std::string_view suffix)
{
    const unsigned kinds = kBytes.KindsIn(path) | kBytes.KindsIn(suffix);
    const bool enclosed = kinds & XmlBytes::kSplits;
    if (enclosed)
        out.text += "&quot;";
    if (kinds & XmlBytes::kWritten) {
        AppendXml(out, path);
        AppendXml(out, suffix);
    } else {
        out.text += path;
        out.text += suffix;
    }
    if (enclosed)
        out.text += "&quot;";
}
