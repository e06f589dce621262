#include "output/xml_text.h"

#include <utility>

namespace {

/// What each byte is to an attribute: the entity it is written as, "" for a byte no
/// attribute may hold, null for a plain byte; and whether it would split a list.
class XmlBytes {
public:
    constexpr XmlBytes()
    {
        for (unsigned c = 0x01; c < 0x20; ++c)
            entities_[c] = c == '\t' ? nullptr : "";
        const std::pair<char, const char*> written[] = {
            {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
        for (const auto& [byte, entity] : written)
            entities_[static_cast<unsigned char>(byte)] = entity;
        for (const char c : {' ', '\t', ';'})
            splits_[static_cast<unsigned char>(c)] = true;
    }
    constexpr const char* Entity(char c) const { return entities_[static_cast<unsigned char>(c)]; }
    constexpr bool Splits(std::string_view text) const
    {
        for (const char c : text) {
            if (splits_[static_cast<unsigned char>(c)])
                return true;
        }
        return false;
    }

private:
    const char* entities_[256] = {};
    bool splits_[256] = {};
};

constexpr XmlBytes kBytes;

} // namespace

void AppendXml(XmlText& out, std::string_view text)
{
    if (text.empty()) // as a form's name mostly is
        return;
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
    const bool enclosed = kBytes.Splits(path) || kBytes.Splits(suffix);
    if (enclosed)
        out.text += "&quot;";
    AppendXml(out, path);
    AppendXml(out, suffix);
    if (enclosed)
        out.text += "&quot;";
}
