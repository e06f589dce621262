#include "text/text_reader.h"

namespace {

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

constexpr unsigned kByteOrderMark = 0xFEFF;

} // namespace

bool IsFiller(char byte)
{
    return byte == '\0' || byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' ||
           byte == '\v' || byte == '\f';
}

bool TextReader::Add(std::string_view piece)
{
    if (form_ == Form::Unknown) {
        // A piece may end inside the mark.
        // No mark is longer than four bytes, so four more always tell the form.
        const std::string_view taken = piece.substr(0, 4);
        start_.append(taken);
        if (!TakeForm(false))
            return false;
        // start_ now holds only what followed the mark; the rest of the piece comes next.
        piece.remove_prefix(taken.size());
        AddStart();
    }
    if (Done())
        return true;
    AddInForm(piece);
    return Done();
}

void TextReader::AddStart()
{
    std::string first;
    first.swap(start_);
    AddInForm(first);
}

void TextReader::AddInForm(std::string_view bytes)
{
    if (form_ == Form::Bytes)
        AddBytes(bytes);
    else
        AddUnits(bytes);
}

FileText TextReader::Finish()
{
    if (form_ == Form::Unknown) {
        // Too short for the mark it began like.
        TakeForm(true);
        AddStart();
    }
    // A code unit cut short by the end of the file is dropped; a high surrogate that no
    // low one followed is a character that cannot be read.
    if (!ended_ && highSurrogate_ != 0)
        text_ += kUnreadable;
    if (!ended_)
        End(offset_);
    FileText result;
    result.text = std::move(text_);
    result.end = end_;
    result.textAfterEnd = textAfterEnd_;
    // A first line that the end of the file cut short has told all it can.
    result.looksLikeUtf16 = looksLikeUtf16_ || (telling_ && offset_ > 1);
    return result;
}

bool TextReader::TakeForm(bool whole)
{
    struct Mark {
        std::string_view bytes;
        Form form;
    };
    // UTF-32 little-endian first: its mark begins with UTF-16 little-endian's.
    static const Mark kMarks[] = {
        {std::string_view("\xFF\xFE\0\0", 4), Form::Utf32Little},
        {std::string_view("\0\0\xFE\xFF", 4), Form::Utf32Big},
        {"\xFF\xFE", Form::Utf16Little},
        {"\xFE\xFF", Form::Utf16Big},
    };
    const std::string_view start = start_;
    for (const Mark& mark : kMarks) {
        if (start.size() < mark.bytes.size()) {
            if (!whole && mark.bytes.substr(0, start.size()) == start)
                return false;
            continue;
        }
        if (start.substr(0, mark.bytes.size()) == mark.bytes) {
            form_ = mark.form;
            offset_ = mark.bytes.size();
            start_.erase(0, mark.bytes.size());
            return true;
        }
    }
    form_ = Form::Bytes;
    return true;
}

void TextReader::AddBytes(std::string_view bytes)
{
    if (!ended_) {
        const std::size_t nul = bytes.find('\0');
        text_.append(bytes.substr(0, nul));
        if (nul == std::string_view::npos) {
            offset_ += bytes.size();
            return;
        }
        End(offset_ + nul);
        // A NUL as the first or second byte may be half of a UTF-16 character.
        telling_ = end_ <= 1;
        offset_ += nul + 1;
        bytes.remove_prefix(nul + 1);
    }
    const std::uint64_t at = offset_;
    offset_ += bytes.size();
    LookAfterEnd(bytes, at);
}

unsigned TextReader::UnitSize() const
{
    return form_ == Form::Utf16Little || form_ == Form::Utf16Big ? 2 : 4;
}

void TextReader::AddUnits(std::string_view bytes)
{
    const bool little = form_ == Form::Utf16Little || form_ == Form::Utf32Little;
    const unsigned size = UnitSize();
    std::size_t at = 0;
    // Once the text has ended, what follows is only looked at, code unit by code unit.
    for (; at < bytes.size() && !textAfterEnd_; ++at) {
        const unsigned value = static_cast<unsigned char>(bytes[at]);
        unit_ = little ? unit_ | value << (8 * unitBytes_) : unit_ << 8 | value;
        ++offset_;
        if (++unitBytes_ < size)
            continue;
        const unsigned unit = unit_;
        unit_ = 0;
        unitBytes_ = 0;
        if (ended_)
            LookAfterEnd(unit);
        else
            AddUnit(unit);
    }
    offset_ += bytes.size() - at;
}

void TextReader::AddUnit(unsigned unit)
{
    if (UnitSize() == 4) {
        AddCharacter(
            unit <= 0x10FFFF && !IsHighSurrogate(unit) && !IsLowSurrogate(unit) ? unit : 0x110000);
        return;
    }
    if (highSurrogate_ != 0) {
        const unsigned high = highSurrogate_;
        highSurrogate_ = 0;
        if (IsLowSurrogate(unit)) {
            AddCharacter(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
        AddCharacter(0x110000);
    }
    if (IsHighSurrogate(unit))
        highSurrogate_ = unit;
    else
        AddCharacter(IsLowSurrogate(unit) ? 0x110000 : unit);
}

/// Takes one character, or a value above 0x10FFFF for one that cannot be read.
void TextReader::AddCharacter(unsigned c)
{
    if (c == 0) {
        End(offset_ - UnitSize());
    } else if (c > 0x10FFFF || c == 0xFFFE || c == 0xFFFF) {
        // Beyond Unicode, or a character XML does not allow.
        text_ += kUnreadable;
    } else if (c != kByteOrderMark || !text_.empty()) {
        AppendUtf8(text_, c);
    }
}

void TextReader::End(std::uint64_t at)
{
    ended_ = true;
    end_ = at;
}

void TextReader::LookAfterEnd(std::string_view bytes, std::uint64_t at)
{
    for (std::size_t i = 0; i < bytes.size() && !Done(); ++i, ++at) {
        const char byte = bytes[i];
        if (!IsFiller(byte))
            textAfterEnd_ = true;
        if (!telling_)
            continue;
        // The NULs stand where the one that ended the text stood, every second byte; the
        // other bytes go on to the end of the first line.
        if (at % 2 == end_ % 2) {
            telling_ = byte == '\0';
        } else if (at == 1 && byte == '\0') {
            telling_ = false; // two NULs first: no character at all
        } else if (byte == '\n') {
            telling_ = false;
            looksLikeUtf16_ = true;
        }
    }
}

void TextReader::LookAfterEnd(unsigned unit)
{
    textAfterEnd_ = unit > 0x7F || !IsFiller(static_cast<char>(unit));
}

bool TextReader::Done() const
{
    return textAfterEnd_ && !telling_;
}
