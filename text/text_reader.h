#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Stands in a text for each character that could not be read (no UTF-16 or UTF-32, or
/// on Windows none of the ANSI code page); a NUL is never text otherwise, as it ends it.
constexpr char kUnreadable = '\0';

/// The text of a file, and where it ended.
struct FileText {
    std::string text;
    /// The byte offset of the NUL that ended the text, or the file's size.
    std::uint64_t end = 0;
    /// True when something other than NUL and white space follows that NUL: a byte, or in
    /// a Unicode file a character.
    bool textAfterEnd = false;
    /// True for a file without a byte-order mark whose first line looks like UTF-16: every
    /// second byte of it a NUL, and no other (70 00 61 00 0A 00, or 00 70 00 61 00 0A).
    bool looksLikeUtf16 = false;
};

/// True for the bytes that may follow the end of a text without being text left unread:
/// NUL, blank, tab, CR, LF, vertical tab and form feed.
bool IsFiller(char byte);

/// The text of a file, from the pieces it is read in: after a UTF-16 or UTF-32 byte-order
/// mark its characters in UTF-8 up to the first NUL (each one no Unicode, or U+FFFE or
/// U+FFFF, a kUnreadable); else its bytes up to the first NUL.
///   "a\r\nb\0c" => "a\r\nb",  FF FE 61 00 3D D8 00 DE => "a\xF0\x9F\x98\x80"
class TextReader {
public:
    /// Takes the next piece of the file; true once the rest of the file need not be read:
    /// the text has ended, something other than filler has followed it, and the first
    /// line has told whether the file looks like UTF-16.
    bool Add(std::string_view piece);

    /// True once the NUL that ends the text has come: what follows is only looked at.
    bool Ended() const { return ended_; }

    /// The text, once the whole file (or all of it that Add asked for) has been added.
    FileText Finish();

    /// True when the file is UTF-16 or UTF-32, which is known once its mark has been
    /// added, or at Finish.
    bool IsUnicode() const { return form_ != Form::Unknown && form_ != Form::Bytes; }

private:
    enum class Form { Unknown, Bytes, Utf16Little, Utf16Big, Utf32Little, Utf32Big };

    /// Tells the form by the first bytes; false while more are needed to tell it.
    bool TakeForm(bool whole);
    /// Adds what start_ holds after the mark, once the form is known.
    void AddStart();
    /// Adds bytes by the form: as bytes, or as UTF-16 or UTF-32 code units.
    void AddInForm(std::string_view bytes);
    void AddBytes(std::string_view bytes);
    /// The bytes of a code unit of a Unicode file: 2 for UTF-16, 4 for UTF-32.
    unsigned UnitSize() const;
    void AddUnits(std::string_view bytes);
    void AddUnit(unsigned unit);
    void AddCharacter(unsigned c);
    void End(std::uint64_t at);
    /// Looks at bytes after the end of a text that is no Unicode, the first at offset at.
    void LookAfterEnd(std::string_view bytes, std::uint64_t at);
    /// Takes a code unit after the end of a Unicode text.
    void LookAfterEnd(unsigned unit);
    /// True once nothing more needs to be looked at.
    bool Done() const;

    Form form_ = Form::Unknown;
    std::string start_; // the first bytes, until the form can be told by them
    std::string text_;
    std::uint64_t offset_ = 0; // bytes of the file taken so far
    bool ended_ = false;
    std::uint64_t end_ = 0;
    bool textAfterEnd_ = false;
    bool telling_ = false; // the first line is still to tell whether it looks like UTF-16
    bool looksLikeUtf16_ = false;
    unsigned unitBytes_ = 0; // bytes of the code unit under way
    unsigned unit_ = 0; // its value so far
    unsigned highSurrogate_ = 0; // UTF-16: a high surrogate waiting for its low one
};
