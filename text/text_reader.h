#pragma once

#include <string>
#include <string_view>

/// The text of a file, from the pieces it is read in.
///
/// A file that begins with a UTF-16 byte-order mark, FF FE (little-endian) or FE FF
/// (big-endian), is UTF-16: its text is its characters after the mark, up to the first
/// NUL character, in UTF-8. A surrogate without its partner, and a last odd byte, each
/// become U+FFFD. Any other file's text is its bytes up to the first NUL byte.
///   "a\r\nb\0c" => "a\r\nb",  FF FE 61 00 3D D8 00 DE => "a\xF0\x9F\x98\x80"
class TextReader {
public:
    /// Takes the next piece of the file; true once the text has ended, when the rest of
    /// the file need not be read.
    bool Add(std::string_view piece);

    /// The text, once the whole file (or all of it up to the end of the text) has been
    /// added.
    std::string Finish();

    /// True when the file is UTF-16, which is known once two bytes have been added.
    bool IsUtf16() const { return form_ == Form::Utf16Little || form_ == Form::Utf16Big; }

private:
    enum class Form { Unknown, Bytes, Utf16Little, Utf16Big };

    bool AddBytes(std::string_view bytes);
    bool AddUtf16(std::string_view bytes);
    /// Appends one UTF-16 code unit; true when it is the NUL that ends the text.
    bool AddUnit(unsigned unit);

    Form form_ = Form::Unknown;
    bool ended_ = false;
    std::string start_; // the first bytes, until there are two to tell the form by
    std::string text_;
    bool halfUnit_ = false; // UTF-16: a code unit's first byte has come, its second not
    unsigned firstByte_ = 0; // that first byte
    unsigned highSurrogate_ = 0; // UTF-16: a high surrogate waiting for its low one
};
