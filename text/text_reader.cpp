#include "text/text_reader.h"

namespace {

constexpr unsigned kReplacement = 0xFFFD;

void AppendUtf8(std::string& text, unsigned c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool TextReader::Add(std::string_view piece)
{
    if (ended_)
        return true;
    if (form_ == Form::Unknown) {
        // A piece may end inside the mark.
        while (start_.size() < 2 && !piece.empty()) {
            start_ += piece.front();
            piece.remove_prefix(1);
        }
        if (start_.size() < 2)
            return false;
        if (start_ == "\xFF\xFE") {
            form_ = Form::Utf16Little;
        } else if (start_ == "\xFE\xFF") {
            form_ = Form::Utf16Big;
        } else {
            form_ = Form::Bytes;
            if (AddBytes(start_))
                return true;
        }
    }
    return form_ == Form::Bytes ? AddBytes(piece) : AddUtf16(piece);
}

std::string TextReader::Finish()
{
    if (form_ == Form::Unknown)
        AddBytes(start_); // too short for a mark
    if (!ended_ && highSurrogate_ != 0)
        AppendUtf8(text_, kReplacement);
    if (!ended_ && halfUnit_)
        AppendUtf8(text_, kReplacement);
    ended_ = true;
    return std::move(text_);
}

bool TextReader::AddBytes(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    text_.append(bytes.substr(0, nul));
    ended_ = nul != std::string_view::npos;
    return ended_;
}

bool TextReader::AddUtf16(std::string_view bytes)
{
    for (const char byte : bytes) {
        const unsigned value = static_cast<unsigned char>(byte);
        halfUnit_ = !halfUnit_;
        if (halfUnit_) {
            firstByte_ = value;
            continue;
        }
        if (AddUnit(form_ == Form::Utf16Little ? firstByte_ | value << 8
                                               : firstByte_ << 8 | value)) {
            ended_ = true;
            return true;
        }
    }
    return false;
}

bool TextReader::AddUnit(unsigned unit)
{
    if (highSurrogate_ != 0) {
        const unsigned high = highSurrogate_;
        highSurrogate_ = 0;
        if (IsLowSurrogate(unit)) {
            AppendUtf8(text_, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            return false;
        }
        AppendUtf8(text_, kReplacement);
    }
    if (unit == 0)
        return true;
    if (IsHighSurrogate(unit))
        highSurrogate_ = unit;
    else
        AppendUtf8(text_, IsLowSurrogate(unit) ? kReplacement : unit);
    return false;
}
