/*
 * Sorts the 256 byte values into lead bytes, possible openers and plain ones, and finds where an
 * open comment ends, its kind kept in open_ between calls.
 */
#include "parser/pascal_reader.h"

namespace {

bool MayOpen(char c)
{
    return c == '{' || c == '(' || c == '/' || c == '\'';
}

} // namespace

ByteKinds::ByteKinds(LeadByteTest isLeadByte)
{
    for (unsigned c = 0; c < 256; ++c) {
        // The blank gives a lead byte a second byte to pair with, so its size can come out as 2.
        const char pair[] = {static_cast<char>(c), ' '};
        kinds_[c] = CharSize(std::string_view(pair, 2), 0, isLeadByte) == 2 ? kLead
                    : MayOpen(pair[0])                                      ? kMayOpen
                                                                            : kPlain;
    }
}

// Returns where the comment's text stops and where reading resumes: "ab*)" in a Parens comment
// gives {2, 4}. Without a closer open_ stays set.
PascalReader::CommentEnd PascalReader::EndComment(std::string_view line, std::size_t at)
{
    while (at < line.size()) {
        const char c = line[at];
        if (open_ == Comment::Brace && c == '}') {
            open_ = Comment::None;
            return {at, at + 1};
        }
        if (open_ == Comment::Parens && c == '*' && at + 1 < line.size() && line[at + 1] == ')') {
            open_ = Comment::None;
            return {at, at + 2};
        }
        // Steps by whole characters, as a second byte may equal '}'.
        at += bytes_.Size(line, at);
    }
    return {at, at};
}
