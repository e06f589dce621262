#pragma once

#include "text/code_page.h"

#include <cstddef>
#include <string_view>

/// What each byte is to PascalReader in one code page, looked up once a source: the lead
/// byte of a double-byte character, a byte that may open a comment or a quote, or plain.
class ByteKinds {
public:
    enum Kind : unsigned char { kPlain, kMayOpen, kLead };

    explicit ByteKinds(LeadByteTest isLeadByte);

    Kind operator[](char c) const { return kinds_[static_cast<unsigned char>(c)]; }

    /// The size of the character at line[at], as CharSize gives it.
    std::size_t Size(std::string_view line, std::size_t at) const
    {
        return (*this)[line[at]] == kLead && at + 1 < line.size() ? 2 : 1;
    }

private:
    Kind kinds_[256];
};

/// Reads lines of Pascal text as the compiler does, for a sink: Text(text, quoted) for
/// each stretch of text, Comment(text) for the inside of each `{ }` or `(* *)` (to the
/// line's end where it runs on), LineEnd(quoteOpen) after each line. `//` ends a line's
/// text; an apostrophe opens a quote that the next one or the line's end closes.
///   «a {b} 'c{' // d» => Text «a », Comment «b», Text « », Text «'» quoted,
///                        Text «c{» quoted, Text «'», Text « », LineEnd(false)
class PascalReader {
public:
    explicit PascalReader(const ByteKinds& bytes) : bytes_(bytes) {}

    bool InComment() const { return open_ != Comment::None; }

    /// False when reading the line can hand a sink only text: no comment is open and the
    /// line holds no byte that opens one.
    bool MayComment(std::string_view line) const
    {
        // Two searches for one byte each are faster than one for either of two.
        return InComment() || line.find('{') != std::string_view::npos ||
               line.find('(') != std::string_view::npos;
    }

    template <class Sink> void ReadLine(std::string_view line, Sink& sink)
    {
        std::size_t at = open_ == Comment::None ? 0 : EndComment(line, 0).next;
        bool quoted = false;
        while (at < line.size()) {
            const char c = line[at];
            const char next = at + 1 < line.size() ? line[at + 1] : '\0';
            if (!quoted && c == '/' && next == '/')
                break;
            if (!quoted && (c == '{' || (c == '(' && next == '*'))) {
                open_ = c == '{' ? Comment::Brace : Comment::Parens;
                const std::size_t start = at + (c == '{' ? 1 : 2);
                const CommentEnd end = EndComment(line, start);
                sink.Comment(line.substr(start, end.closer - start));
                at = end.next;
                continue;
            }
            if (c == '\'') {
                quoted = !quoted;
                sink.Text(line.substr(at, 1), quoted);
                ++at;
                continue;
            }
            // Text runs on to the next byte that may open a comment or a quote.
            std::size_t end = at + bytes_.Size(line, at);
            for (;;) {
                while (end < line.size() && bytes_[line[end]] == ByteKinds::kPlain)
                    ++end;
                if (end == line.size() || bytes_[line[end]] == ByteKinds::kMayOpen)
                    break;
                end += bytes_.Size(line, end);
            }
            sink.Text(line.substr(at, end - at), quoted);
            at = end;
        }
        sink.LineEnd(quoted);
    }

private:
    /// The comment a line ends inside, and the next line begins inside.
    enum class Comment { None, Brace, Parens };

    struct CommentEnd {
        std::size_t closer; // where the closer begins; the line's size when there is none
        std::size_t next; // just after the closer
    };

    /// Where the open comment ends, read from line[at] on; open_ is None after a closer.
    CommentEnd EndComment(std::string_view line, std::size_t at);

    const ByteKinds& bytes_;
    Comment open_ = Comment::None;
};
