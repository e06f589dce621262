// The package source parser: the package line and resource directives outside the
// sections, and the requires and contains sections read as the compiler reads them:
// comments out, ',' between items, ';' at the end of the list.

#include "parser/package_source.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// The unnamed namespace gives this function internal linkage, so a Parse with the same signature
// in another test source does not clash with it.
PackageSource Parse(const std::string& text)
{
    return ParsePackageSource(text, kSingleByte);
}

/// The source lines, each ended by a line feed.
PackageSource ParseLines(const V& lines)
{
    // The last line gets its line feed too, so a text that stops without one cannot be built here
    // and has to go to Parse directly.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return Parse(text);
}

/// Source lines and the two lists they give.
struct Row {
    const char* what;
    V source;
    // The underscore keeps the name apart from requires, which is a keyword since C++20.
    V requires_;
    V contains;
};

// Both lists are compared for every row, so an empty list in a row is a claim that nothing was
// found there, not a value left out.
void ExpectLists(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PackageSource package = ParseLines(row.source);
        EXPECT_EQ(package.requiresList, row.requires_);
        EXPECT_EQ(package.containsList, row.contains);
    }
}

TEST(PackageParser, TypicalPackage)
{
    const PackageSource p = Parse(
        "package MyPack;\r\n{$R *.res}\r\n{$R 'MyComp.dcr'}\r\n\r\nrequires\r\n  rtl,\r\n  vcl;\r\n"
        "contains\r\n  MyUnit in 'src\\MyUnit.pas',\r\n  Other;\r\nend.\r\n");
    EXPECT_EQ(p.packageName, "MyPack");
    EXPECT_EQ(p.requiresList, (V{"rtl", "vcl"}));
    // A quoted path is taken as it stands, while a unit without one is named after itself with
    // .pas added.
    EXPECT_EQ(p.containsList, (V{"src\\MyUnit.pas", "Other.pas"}));
    // *.res is missing because this list takes only names between apostrophes; resourceFiles,
    // tested further down, follows other rules.
    EXPECT_EQ(p.resourceList, (V{"MyComp.dcr"}));
}

TEST(PackageParser, TextAsItIsRead)
{
    struct Case {
        const char* what;
        // A std::string, since one row holds a NUL. That row passes its length, 30, because a
        // string built from the bare literal would stop at the NUL and the reader would never see
        // it. The A before the NUL is kept, while B and the end. after it are not read.
        std::string text;
        const char* name;
        V contains;
    } const cases[] = {
        {"CR LF", "package P;\r\ncontains\r\n  A;\r\nend.\r\n", "P", {"A.pas"}},
        {"CR", "package P;\rcontains\r  A;\rend.", "P", {"A.pas"}},
        {"byte-order mark", "\xEF\xBB\xBFpackage P;\ncontains\nA;\nend.", "P", {"A.pas"}},
        // Only a mark at the very start is skipped; elsewhere it belongs to the line.
        {"mark on the second line", "\r\n\xEF\xBB\xBFpackage P;", "", {}},
        {"half a mark", "\xEF\xBBpackage P;", "", {}},
        {"NUL ends the text",
         std::string("package P;\rcontains\rA,\0B,\rend.", 30),
         "P",
         {"A.pas"}},
        {"empty", "", "", {}},
        {"blank lines", "\n\n", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageSource p = Parse(c.text);
        EXPECT_EQ(p.packageName, c.name);
        EXPECT_EQ(p.containsList, c.contains);
        EXPECT_TRUE(p.requiresList.empty() && p.resourceList.empty());
    }
}

// The name is whatever follows the seven letters of "package" up to the first ';', with comments
// and outer blanks removed. No blank is required after the word, so "packaged;" gives "d". The ';'
// inside {a;b} does not cut, because the comment is taken out first, and "package ;Foo" gives an
// empty name because the cut comes before Foo.
TEST(PackageParser, PackageLine)
{
    struct Case {
        const char* text;
        const char* name;
        V resources;
    } const cases[] = {
        {"package Foo;", "Foo", {}},
        {"package Foo", "Foo", {}}, // no separator: nothing is cut
        {"PACKAGE", "", {}},
        {"packaged;", "d", {}},
        {"  Package  Spaced ; ", "Spaced", {}},
        {"package A;\npackage B;", "B", {}}, // the last one wins
        {"package X; {$R 'a.res'}", "X", {"a.res"}},
        {"package GR32;{$R *.res}", "GR32", {}},
        {"package Foo; // the runtime part", "Foo", {}},
        {"package {a;b} Foo (* ; *);", "Foo", {}},
        {"package Open (* not carried", "Open", {}},
        {"package ;Foo", "", {}},
        {"unit X;", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PackageSource p = Parse(c.text);
        EXPECT_EQ(p.packageName, c.name);
        EXPECT_EQ(p.resourceList, c.resources);
    }
    // Outside the sections comments are not tracked: the line after an open comment
    // on the package line is read as before.
    EXPECT_EQ(ParseLines({"package A; {", "contains", "  U;"}).containsList, (V{"U.pas"}));
}

// resourceList follows a rule of lines, not of comments: a line gives at most one name, so the
// second directive in {$R 'a.res'} {$R 'b.res'} is passed over. Without apostrophes nothing is
// taken, while an empty pair gives an empty entry. The name is trimmed at its ends, and blanks
// inside it stay.
TEST(PackageParser, ResourceDirectives)
{
    struct Case {
        const char* text;
        V resources;
    } const cases[] = {
        {"{$R *.res}", {}},
        {"{$r 'b.res'}", {"b.res"}},
        {"{$R 'a.dcr'", {}}, // the closing apostrophe is the cut last character
        {"{$R ''}", {""}},
        {"{$RANGECHECKS ON}", {}},
        {"{$R 'a.res'} {$R 'b.res'}", {"a.res"}},
        {"{$R '  my res.dcr  '}", {"my res.dcr"}},
        {"{$DESCRIPTION 'Pack'}", {}},
        {"// {$R 'old.res'}", {"old.res"}}, // any line outside the sections, comments too
        // Inside the sections a directive is a comment.
        {"{$R 'a.res'}\nrequires\n  {$R 'x.res'}\n  rtl;\ncontains\n  A, {$R 'y.res'}\n  B;\n"
         "end.\n{$R 'z.res'}",
         {"a.res", "z.res"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text).resourceList, c.resources);
    }
}

// The path after "in" decides, not the unit's name. Its extension is replaced by .pas, and only a
// dot after the last folder separator starts an extension: dir.v2\X becomes dir.v2\X.pas, not
// dir.pas. A bare name follows the same rule, so My.Unit becomes My.pas. A path of blanks alone
// drops the item instead of giving ".pas".
TEST(PackageParser, UnitPaths)
{
    ExpectLists({
        {"bare names gain .pas", {"contains", "Unit1,", "Unit2"}, {}, {"Unit1.pas", "Unit2.pas"}},
        {"the path between the apostrophes",
         {"contains", "X in 'dir\\X.pas' {Form1},", "Y in 'Y.pas' {Frame1: TFrame},",
          "Z in 'Z.pas' {Form1.dfm};"},
         {},
         {"dir\\X.pas", "Y.pas", "Z.pas"}},
        {"the extension made .pas",
         {"contains", "X in 'dir.v2\\X',", "Y in '../src/Y.inc';"},
         {},
         {"dir.v2\\X.pas", "../src/Y.pas"}},
        {"no closing apostrophe", {"contains", "X in 'dir.v2\\X"}, {}, {"dir.v2\\X.pas"}},
        {"nothing between the apostrophes", {"contains", "X in '  ',"}, {}, {}},
        {"a dotted name loses its last part", {"contains", "My.Unit,"}, {}, {"My.pas"}},
    });
}

// Comments have to go before keywords and separators are looked for, or a contains, an end. or a
// ',' inside one would change the lists. Each opener waits for its own closer: in "a, (* } b, *)
// c, { *) d, } e;" the items b and d vanish and a, c and e remain. In "(*)" the star belongs to
// the opener and cannot serve the closer as well, so the comment runs on to the next "*)" and
// hides vcl.
TEST(PackageParser, CommentsAreNoText)
{
    // Between apostrophes, openers and separators are plain text, but a quote never passes the end
    // of its line and its item ends there too. In 'src\A.pas'', the third apostrophe opens a new
    // quote that takes in the comma; the line end closes that quote and the item, so B still
    // becomes an item of its own.
    ExpectLists({
        {"a brace comment over two lines",
         {"contains", "  A,", "  { B in 'B.pas',", "    C }", "  F in 'F.pas' {Frame1: TFrame}, G;",
          "end."},
         {},
         {"A.pas", "F.pas", "G.pas"}},
        {"a parenthesis comment hides the contains line",
         {"requires", "  rtl, (* vcl,", "contains", "  dbrtl *) vcljpg;", "contains", "  A;"},
         {"rtl", "vcljpg"},
         {"A.pas"}},
        {"end. inside a comment",
         {"contains", "  A, {", "end.", "  }", "  B;", "end.", "package Late;"},
         {},
         {"A.pas", "B.pas"}},
        {"line comments",
         {"requires", "  // core", "  rtl, // runtime", "  vcl;"},
         {"rtl", "vcl"},
         {}},
        {"a file reference and a form comment",
         {"contains", "  {%File 'History.txt'}", "  X in 'X.pas' {Form1.dfm},",
          "  Y in 'Y.pas' {Y};"},
         {},
         {"X.pas", "Y.pas"}},
        {"(*) opens a comment without closing it",
         {"requires", "  rtl, (*) a * b", "  vcl, *) dbrtl;"},
         {"rtl", "dbrtl"},
         {}},
        {"a brace does not close (* and *) does not close {",
         {"requires", "  a, (* } b, *) c, { *) d, } e;"},
         {"a", "c", "e"},
         {}},
        {"an apostrophe inside a comment opens no path",
         {"contains", "  { the unit's name }", "  A in 'A.pas';"},
         {},
         {"A.pas"}},
        {"openers inside a quoted path",
         {"contains", "  A in 'dir{1}\\A.pas',", "  B in '//server/B.pas' // shared",
          "  , C in 'old(*\\C.pas';"},
         {},
         {"dir{1}\\A.pas", "//server/B.pas", "old(*\\C.pas"}},
        {"a separator inside a quoted path",
         {"contains", "  A in 'a,b;c.pas';"},
         {},
         {"a,b;c.pas"}},
        {"a quote ends with its line, and its item with it",
         {"contains", "  A in 'a{.pas", "  , B;"},
         {},
         {"a{.pas", "B.pas"}},
        {"a stray apostrophe swallows no separator of the next line",
         {"contains", "  A in 'src\\A.pas'',", "  B in 'src\\B.pas';", "end."},
         {},
         {"src\\A.pas", "src\\B.pas"}},
        {"unclosed quotes without separators",
         {"contains", "  X in 'X.pas,", "  Y in 'Y.pas", "end."},
         {},
         {"X.pas", "Y.pas"}},
    });
}

// The first ';' closes the list for the rest of its section: after "rtl; vcl," neither vcl nor the
// dbrtl on the next line is taken, and stray text further down does no harm. A keyword counts only
// when it stands alone on its line, so "requires rtl, vcl;" opens no section.
TEST(PackageParser, SeparatorsSplitAndEndTheList)
{
    // Empty items between separators are dropped. A comment turns into a blank, without which rtl{
    // x }vcl would run together as rtlvcl. A line break does the same, and the indentation of the
    // next line is trimmed, so the four words of that row come out with one blank between each.
    ExpectLists({
        {"several items on one line",
         {"requires", "  rtl, vcl, dbrtl,", "  vcljpg;"},
         {"rtl", "vcl", "dbrtl", "vcljpg"},
         {}},
        {"the last item keeps its last letter", {"requires", "rtl,", "vcl"}, {"rtl", "vcl"}, {}},
        {"leading commas after directives",
         {"requires", "  vcl", "{$IFDEF USE_DB}", "  , dbrtl", "{$ENDIF}", "  ;"},
         {"vcl", "dbrtl"},
         {}},
        {"empty items and lone separators",
         {"requires", "  ,", "  rtl,, vcl ,", "  ,", "  ;", "contains", "Unit1 ,", ";", ","},
         {"rtl", "vcl"},
         {"Unit1.pas"}},
        {"text after the ';'",
         {"requires", "  rtl; vcl,", "  dbrtl;", "contains", "  A; B,", "{$IFDEF SingleEXE}",
          "!! Error: not for single-exe builds", "{$ENDIF}", "package Z;", "end."},
         {"rtl"},
         {"A.pas"}},
        {"an item over several lines",
         {"contains", "  Foo", "    in 'src\\Foo.pas'", "  , Bar", "", "  ;"},
         {},
         {"src\\Foo.pas", "Bar.pas"}},
        {"a line break and a comment are white space, no separator",
         {"requires", "  rtl{ x }vcl(* y *)x", "  dbrtl;"},
         {"rtl vcl x dbrtl"},
         {}},
        {"a keyword sharing its line with items is no keyword",
         {"requires rtl, vcl;", "contains", "  A;", "end.", "contains A, B;", "end."},
         {},
         {"A.pas"}},
        {"a second requires is an item", {"Requires", "requires;"}, {"requires"}, {}},
    });
}

// A requires section ends at a contains line or at end., and the item still open is kept although
// no separator follows it. A contains section ends only at end., in any case of letters: "end;"
// lacks the dot, so it is read as an item and becomes end.pas. Sections that come again add to the
// same lists instead of replacing them. In an unclosed comment the contains line is hidden as
// well, so that list stays empty.
TEST(PackageParser, SectionEnds)
{
    ExpectLists({
        {"a list ended by its section, without ';'",
         {"requires", "  rtl,", "  vcl", "contains", "  A,", "  B", "end."},
         {"rtl", "vcl"},
         {"A.pas", "B.pas"}},
        {"a package without contains",
         {"package P;", "requires", "  rtl,", "  vcl;", "end."},
         {"rtl", "vcl"},
         {}},
        {"a requires list without ';' or contains", {"requires", "  rtl", "end."}, {"rtl"}, {}},
        {"only end. ends a contains section",
         {"contains", "end;", "package Z;", "{$R 'x.res'}", "End."},
         {},
         {"end.pas"}},
        {"parsing goes on after end.",
         {"requires", "rtl,", "contains", "A,", "end.", "requires", "vcl;", "contains", "B;",
          "end."},
         {"rtl", "vcl"},
         {"A.pas", "B.pas"}},
        {"an unclosed comment runs to the end of the source",
         {"requires", "  rtl, { vcl,", "contains", "  A;", "end."},
         {"rtl"},
         {}},
        {"a section at the very end", {"requires"}, {}, {}},
    });
    // Parsing on after a section finds the package line and resources as before.
    const PackageSource late = ParseLines(
        {"requires", "  rtl;", "end.", "package Z;", "contains", "A;", "end.", "{$R 'late.res'}"});
    EXPECT_EQ(late.packageName, "Z");
    EXPECT_EQ(late.resourceList, (V{"late.res"}));
}

// No condition is evaluated, so vcl and vcl50 from opposite branches are both listed. A
// conditional acts as a separator, while another directive counts as one blank. In "a (*$IFDEF X*)
// b {$IF X}c{$IFEND} d{$R+}e;" the first three letters stand alone, but {$R+} leaves "d e" as one
// item. The three blanks in "a   b" are the one before the directive, the directive itself and the
// one after it.
TEST(PackageParser, ConditionalBranchesAreAllKept)
{
    // A conditional directive ends the item before it, so each branch keeps its last
    // item even without a separator; other directives and comments are blanks.
    ExpectLists({
        {"branches without separators",
         {"requires", "  rtl,", "  {$IFDEF D7}", "  vcl", "  {$ELSE}", "  vcl50", "  {$ENDIF}",
          "  ;", "contains", "  A in 'A.pas',", "  {$IFDEF W}", "  B in 'B.pas'", "  {$ELSE}",
          "  C in 'C.pas'", "  {$ENDIF}", "  ;", "end."},
         {"rtl", "vcl", "vcl50"},
         {"A.pas", "B.pas", "C.pas"}},
        {"every conditional in both comment forms, other directives blanks",
         {"requires", "  a (*$IFDEF X*) b {$IF X}c{$IFEND} d{$R+}e;", "contains", "end."},
         {"a", "b", "c", "d e"},
         {}},
        {"names in any case",
         {"requires", "a {$ifndef X} b {$ElseIf Y} c (*$ifopt R+*) d {$else} e {$endif} f",
          "contains"},
         {"a", "b", "c", "d", "e", "f"},
         {}},
        {"what only begins like a conditional is a blank",
         {"requires", "a {$IFDEFX} b {$I defs.inc} c { IFDEF } d {$ENDIFS} e;", "contains"},
         {"a   b   c   d   e"},
         {}},
        // A directive's name is the whole identifier after the '$': letters, digits and
        // underscores.
        {"names that run on are other directives",
         {"requires", "a {$IFDEFZ} b, c {$ELSEZ} d,", "e {$IFDEF_X} f,", "g {$ENDIF2} h;",
          "contains"},
         {"a   b", "c   d", "e   f", "g   h"},
         {}},
        {"requires branches",
         {"requires", "  rtl,", "  {$IFDEF X}", "  vcl,", "  {$ELSE}", "  vcl50,", "  {$ENDIF}",
          "  dbrtl;", "contains"},
         {"rtl", "vcl", "vcl50", "dbrtl"},
         {}},
        {"contains branches and an include",
         {"contains", "{$I GaugeDefs.inc}", "{$IFDEF USE_DB} A in 'db\\A.pas', {$ELSE}",
          "  A in 'nodb\\A.pas', {$ENDIF} B;", "end."},
         {},
         {"db\\A.pas", "nodb\\A.pas", "B.pas"}},
    });
}

TEST(PackageParser, TrimmingStopsAtTheBlank)
{
    // Codes 0 to 32 are trimmed; '!' (33) and every byte above 127 are text.
    const PackageSource p = ParseLines({
        "package \x1FPkg#\x1F;",
        "requires",
        "  \x1FLib$ , !Lib!\x1F, \xA0Lib\x80;",
        "contains",
        "  U in 'src\\U!', V in ' src\\V\x1F', W in '\x7FW\x7F';",
        "end.",
    });
    // 0x1F is code 31 and is trimmed at both ends, but the '#' next to it is 35 and stops the
    // trimming.
    EXPECT_EQ(p.packageName, "Pkg#");
    EXPECT_EQ(p.requiresList, (V{"Lib$", "!Lib!", "\xA0Lib\x80"}));
    // The trimming comes before .pas is added, so the trailing 0x1F inside the quote of V does not
    // end up in the middle of src\V.pas. 0x7F is above 32 and stays, at both ends of W.
    EXPECT_EQ(p.containsList, (V{"src\\U!.pas", "src\\V.pas", "\x7FW\x7F.pas"}));
}

// The comment row shows the difference. In "A, { \x95} B, }" code page 932 takes 0x95 and the
// brace as one character, so the comment closes at the second brace and B is hidden. Byte by byte
// it closes at the first one: B becomes an item, and the leftover brace joins the next line as "}
// C.pas".
TEST(PackageParser, DoubleByteCharactersAreSteppedOverWhole)
{
    // In code page 932, 0x95 followed by '{', '}' or '\\' is one character: its second
    // byte opens or closes no comment and separates no folder. Read a byte at a time, the
    // same sources give other lists.
    struct Reading {
        V contains;
        std::string description;
    };
    struct Case {
        const char* what;
        V source;
        // What the same bytes give under kShiftJis. For x.y\x95\A the backslash is half of a
        // character, so no folder is seen, the extension starts at the dot and the result is
        // x.pas.
        Reading shiftJis;
        // What they give under kSingleByte. There the backslash separates the folder x.y\x95 from
        // A, so the dot belongs to the folder and .pas is added to A.
        Reading singleByte;
    } const cases[] = {
        {"a brace comment does not close at a second byte",
         {"contains", "  A, { \x95} B, }", "  C;", "end."},
         {{"A.pas", "C.pas"}, ""},
         {{"A.pas", "B.pas", "} C.pas"}, ""}},
        {"end. inside a comment that a second byte does not close",
         {"contains", "  A, { \x95}", "end.", "  }", "  B;", "end."},
         {{"A.pas", "B.pas"}, ""},
         {{"A.pas"}, ""}},
        {"a quoted path whose second byte is a backslash",
         {"contains", "  A in 'x.y\x95\\A';", "end."},
         {{"x.pas"}, ""},
         {{"x.y\x95\\A.pas"}, ""}},
        {"a second byte opens no comment",
         {"contains", "  A\x95{ in 'A.pas',", "  B;", "end."},
         {{"A.pas", "B.pas"}, ""},
         {{"A\x95.pas"}, ""}}, // the brace opens a comment that runs to the end
        {"a directive does not close at a second byte",
         {"{$DESCRIPTION 'a\x95}b'}"},
         {{}, "a\x95}b"},
         {{}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is built once and read twice, so the code page is the only thing that differs
        // between the two results.
        std::string text;
        for (const std::string& line : c.source)
            text += line + "\n";
        const PackageSource shiftJis = ParsePackageSource(text, kShiftJis);
        EXPECT_EQ(shiftJis.containsList, c.shiftJis.contains);
        EXPECT_EQ(shiftJis.description, c.shiftJis.description);
        const PackageSource singleByte = ParsePackageSource(text, kSingleByte);
        EXPECT_EQ(singleByte.containsList, c.singleByte.contains);
        EXPECT_EQ(singleByte.description, c.singleByte.description);
    }
}

// resourceFiles follows the comment syntax instead of the lines: several directives on one line
// all count, names need no apostrophes, {$RESOURCE} works like {$R}, and *.res is kept as written.
// Only the first name in a directive is taken, so 'a.res' 'a.rc' gives a.res. A directive inside a
// section counts here, whereas resourceList passes it over.
TEST(PackageParser, ResourceFilesAsTheCompilerReadsThem)
{
    struct Case {
        const char* text;
        V files;
    } const cases[] = {
        {"{$R *.res}\n{$R 'a.res' 'a.rc'}\n{$RESOURCE 'b.dcr'}", {"*.res", "a.res", "b.dcr"}},
        {"{$R ..\\Design\\VirtualTrees.dcr}", {"..\\Design\\VirtualTrees.dcr"}},
        {"(*$r  x.res  y.res *) {$Resource\tz.res}", {"x.res", "z.res"}},
        {"{$R '  my res.dcr  '}", {"my res.dcr"}},
        // The range-check switch, other directives, no name, a lone apostrophe.
        {"{$R+}{$R-}{$R+ }{$RANGECHECKS ON}{$RES x.res}{$R}{$R ''}{$R 'a.res}", {}},
        // No directive inside a comment, a quote or after //; inside the sections one is.
        {"{ {$R a.res} } s := '{$R b.res}'; // {$R c.res}\n(* x\n{$R d.res} *)", {}},
        {"requires\n  rtl {$R x.res},\n  vcl;\nend.", {"x.res"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows with no names matter as much as the others: {$R+} and {$R+ } are the
        // range-check switch and must not give a file called "+", and {$RES x.res} is a different
        // directive.
        EXPECT_EQ(Parse(c.text).resourceFiles, c.files);
    }
    // The lines rule still gives its own list.
    EXPECT_EQ(Parse("{$R ..\\V.dcr}\n// {$R 'old.res'}").resourceList, (V{"old.res"}));
}

TEST(PackageParser, EmptyLinesAreLineEnds)
{
    // Inside an item each is a blank; they end neither a section nor a quote's item.
    const PackageSource p = Parse("\n\npackage P;\r\n\r\n\nrequires\n\n  rtl,\n\n\r  vcl\n\n"
                                  "\n;\ncontains\n  A\n\n\n  B,\n  'C.pas\n\n  D;\n\nend.\n\n");
    EXPECT_EQ(p.packageName, "P");
    EXPECT_EQ(p.requiresList, (V{"rtl", "vcl"}));
    // Three line ends lie between A and B, and each becomes a blank, while the indentation before
    // B is trimmed; that makes "A   B.pas". The quote before C.pas is never closed, so its line
    // end finishes the item and D starts a new one without a comma.
    EXPECT_EQ(p.containsList, (V{"A   B.pas", "C.pas", "D.pas"}));
}

// An item takes the first comment after its unit name that reads as a name with an optional ":
// class". "{a form}" has two words and "{: TFrame}" has no name, while "{Form9:}" has a colon
// without a class, so none of them counts. Form5 comes after a conditional that has already ended
// the item of E, and Form8 stands before its unit G. F and J each have two comments, and the first
// one wins.
TEST(PackageParser, FormsNamedAfterTheirUnits)
{
    const PackageSource p = ParseLines({
        "contains",
        "  A in 'A.pas' {Form1},",
        "  B in 'B.pas' { FrameJclOptions : TFrame },",
        "  C in 'C.pas' (*DataModule2*),",
        "  D in 'D.pas' {a form},",
        "  E in 'E.pas' {$IFDEF X} {Form5},", // a conditional ends the item
        "  F {Form6} in 'F.pas' {Form7},",
        "  {Form8} G in 'G.pas',",
        "  H in 'H.pas' {: TFrame}, I in 'I.pas' {Form9:},",
        "  J in 'J.pas' {Form10} {Form11};",
        "end.",
    });
    // The unit numbers checked below are positions in this list, counted from 0, so its length has
    // to be right first; a failure here stops the test. The {Form5} after the conditional leaves
    // an empty item, which must not shift the later positions.
    ASSERT_EQ(p.containsList.size(), 10u);
    std::vector<std::string> forms;
    for (const UnitForm& form : p.unitForms)
        forms.push_back(std::to_string(form.unit) + ":" + form.name + ":" + form.designClass);
    EXPECT_EQ(forms, (V{"0:Form1:", "1:FrameJclOptions:TFrame",
                        "2:DataModule2:", "5:Form6:", "9:Form10:"}));
}

// For each of the three names the last directive decides, and its whole effect replaces the
// earlier one: a {$DESCRIPTION} without text clears the description, and OFF clears a flag. The
// argument must be exactly OFF, so OFFLINE leaves the flag set. A name has to match in full as
// well, which makes {$RUNONLY2} another directive.
TEST(PackageParser, PackageDirectives)
{
    struct Case {
        const char* what;
        std::string text;
        // A missing description and an empty one both appear as an empty string. The text runs
        // from the first to the last apostrophe on its line, and doubled ones inside shrink to
        // one: 'It''s ''q''' gives It's 'q'. In 'a' + 'b' the inner ones are single and stay. With
        // 'a}b' the brace ends the comment before a second apostrophe is found, so there is no
        // text.
        const char* description;
        // Independent of runOnly: both can be true, since directives from opposite conditional
        // branches are all read.
        bool designOnly;
        bool runOnly;
    } const cases[] = {
        {"none", "package P;\nrequires rtl;\nend.", "", false, false},
        {"each once", "{$DESCRIPTION 'Gauges'}\n{$DESIGNONLY}", "Gauges", true, false},
        {"any case, both comment forms", "(*$description 'x'*) {$RunOnly}", "x", false, true},
        {"doubled apostrophes", "{$DESCRIPTION 'It''s ''q'''}", "It's 'q'", false, false},
        {"from the first to the last apostrophe", "{$DESCRIPTION 'a' + 'b'}", "a' + 'b", false,
         false},
        {"no closing apostrophe", "{$DESCRIPTION 'open}", "", false, false},
        {"the last one decides", "{$DESCRIPTION 'a'}{$DESCRIPTION 'b'}", "b", false, false},
        {"the last one has no text", "{$DESCRIPTION 'a'}{$DESCRIPTION}", "", false, false},
        {"blanks and tabs kept", "{$DESCRIPTION '  a\tb '}", "  a\tb ", false, false},
        {"a closer inside the quote ends the comment", "{$DESCRIPTION 'a}b'}", "", false, false},
        {"the text runs to the end of its line", "{$DESCRIPTION 'a'\n'b'}", "a", false, false},
        {"both flags, from two branches",
         "{$IFDEF D}\n{$DESIGNONLY}\n{$ELSE}\n{$RUNONLY}\n{$ENDIF}", "", true, true},
        {"OFF counts as absent", "{$DESIGNONLY OFF} {$runonly  off }", "", false, false},
        {"the last of each name decides",
         "{$DESIGNONLY}{$DESIGNONLY OFF}\n{$RUNONLY OFF}{$RUNONLY ON}", "", false, true},
        {"OFF must be the word", "{$DESIGNONLY OFFLINE}", "", true, false},
        {"longer names are other directives",
         "{$DESCRIPTIONS 'x'}{$RUNONLY2}{$DESIGNONLY_}{$R 'a.res'}", "", false, false},
        {"inside another comment",
         "{ {$DESIGNONLY} } (* {$RUNONLY} *) { over\n{$DESCRIPTION 'x'}\nlines }", "", false,
         false},
        {"after a comment that ends on a line of its own", "(* over\nlines *)\n{$RUNONLY}", "",
         false, true},
        {"inside a quote", "s := '{$DESIGNONLY}';", "", false, false},
        {"a quote ends with its line", "s := 'open\n{$RUNONLY}", "", false, true},
        {"after //", "// {$DESIGNONLY}\nx // (*$RUNONLY*)", "", false, false},
        {"inside the sections too",
         "requires\n  rtl {$DESIGNONLY},\n  vcl;\ncontains\n  A {$DESCRIPTION 'c'};\nend.", "c",
         true, false},
        {"after end.", "end.\n{$RUNONLY}", "", false, true},
        {"a line with only a parenthesis comment", "x\n(*$RUNONLY*)\ny", "", false, true},
        {"a parenthesis comment over lines", "(* x\n{$RUNONLY} *)", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageSource p = Parse(c.text);
        EXPECT_EQ(p.description, c.description);
        EXPECT_EQ(p.designOnly, c.designOnly);
        EXPECT_EQ(p.runOnly, c.runOnly);
    }
    // The directives take no items: the sections read as before.
    const PackageSource p =
        Parse("requires\n  rtl {$DESIGNONLY},\n  vcl;\ncontains\n  A {$DESCRIPTION 'c'};\nend.");
    // To the item reader the directive after rtl is only a blank, which is trimmed before the
    // comma, so the same text sets the flag and leaves the lists as they were.
    EXPECT_EQ(p.requiresList, (V{"rtl", "vcl"}));
    EXPECT_EQ(p.containsList, (V{"A.pas"}));
}

} // namespace
