// The reader of Pascal text: what it hands its sink, line by line.

#include "parser/pascal_reader.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

/// Writes down what the reader hands it: text as it is, with what it hands as quoted in
/// «», a comment in {}, the end of a line as |, or as '| when it ends inside a quote.
struct Recorder {
    std::string got;
    bool inQuote = false;
    void Text(std::string_view text, bool quoted)
    {
        if (quoted != inQuote)
            got += quoted ? "«" : "»";
        inQuote = quoted;
        got += text;
    }
    void Comment(std::string_view text)
    {
        Text("", false);
        got += "{" + std::string(text) + "}";
    }
    void LineEnd(bool quoteOpen)
    {
        Text("", false);
        got += quoteOpen ? "'|" : "|";
    }
};

std::string Read(const std::vector<std::string>& lines, const CodePage& codePage)
{
    const ByteKinds bytes(codePage.isLeadByte);
    PascalReader reader(bytes);
    Recorder recorder;
    for (const std::string& line : lines)
        reader.ReadLine(line, recorder);
    return recorder.got;
}

} // namespace

TEST(PascalReader, WhatTheSinkIsHanded)
{
    struct Case {
        const char* what;
        V lines;
        const char* got;
        CodePage codePage = kSingleByte;
    } const cases[] = {
        {"text and comments", {"a {b} (*c*) d"}, "a {b} {c} d|"},
        {"a directive is a comment", {"{$R a.res}(*$RUNONLY*)"}, "{$R a.res}{$RUNONLY}|"},
        {"a brace comment over lines", {"a { b", "c } d"}, "a { b}| d|"},
        {"a parenthesis comment over lines, the other closer no end",
         {"(* a } b", "c *) d"},
         "{ a } b}| d|"},
        {"an opener inside a comment opens nothing", {"{ (* } x *)"}, "{ (* } x *)|"},
        {"// ends the line's text", {"a // {b}", "c"}, "a |c|"},
        {"a lone / or ( is text", {"a/b (c)"}, "a/b (c)|"},
        {"nothing opens inside a quote", {"'a{b}(*c*)//d' e"}, "«'a{b}(*c*)//d»' e|"},
        {"a quote ends at its line end", {"'a {b}", "c"}, "«'a {b}»'|c|"},
        {"'' closes and opens again", {"'a''b'"}, "«'a»'«'b»'|"},
        {"a comment ends in its quote", {"{ 'a } b'"}, "{ 'a } b«'»'|"},
        // In code page 932, 0x95 0x7B, 0x95 0x2F and 0x95 0x27 are characters ending in
        // '{', '/' and an apostrophe; 0x95 0x7D inside a comment closes nothing.
        {"double-byte characters open nothing",
         {"a\x95{ b\x95//c\x95' d", "{x\x95}y}"},
         "a\x95{ b\x95//c\x95' d|{x\x95}y}|",
         kShiftJis},
        {"the same bytes, single-byte",
         {"a\x95{ b\x95//c\x95' d", "{x\x95}y}"},
         "a\x95{ b\x95//c\x95' d}|y}|"}, // the comment runs on to the next line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.lines, c.codePage), c.got);
    }
}

TEST(PascalReader, WhichLinesMayHoldAComment)
{
    const ByteKinds bytes(NoLeadBytes);
    PascalReader reader(bytes);
    Recorder recorder;
    EXPECT_FALSE(reader.MayComment("A in 'src\\A.pas',"));
    EXPECT_TRUE(reader.MayComment("{$R a.res}"));
    EXPECT_TRUE(reader.MayComment("(*$RUNONLY*)"));
    reader.ReadLine("(* open", recorder);
    EXPECT_TRUE(reader.MayComment("A in 'src\\A.pas',")); // the comment goes on
}
