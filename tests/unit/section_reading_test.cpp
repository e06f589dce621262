// The requires and contains sections and the package line, read as the compiler reads
// them: comments out, ',' between items, ';' at the end of the list.

#include "scan_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

/// Source lines and the two lists they give.
struct Row {
    const char* what;
    // One element for each source line, without its line break.
    V source;
    // Package names are expected as written, without an extension.
    V requires_;
    // Paths are expected here: the quoted one after "in" where there is one, otherwise the unit
    // name with ".pas" added, so a plain G gives "G.pas".
    V contains;
};

// Each row is scanned into fresh lists, so rows cannot affect each other. Both lists are compared,
// so a row about one section also shows that nothing slipped into the other.
void ExpectLists(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Scan scan = ScanLines(row.source);
        EXPECT_EQ(scan.requires_, row.requires_);
        EXPECT_EQ(scan.contains, row.contains);
    }
}

// The two comment forms close only with their own closer, and the star of "(*" does not count
// again for "*)". In the "(*)" row the comment therefore runs on to the "*)" of the next line and
// swallows vcl, which leaves rtl and dbrtl. Keywords inside a comment are hidden too: the
// commented "contains" does not end the requires list, so vcljpg still lands there.
TEST(SectionReading, CommentsAreNoText)
{
    // Quotes and comments shield each other, and whichever opens first wins. In 'a{.pas the brace
    // belongs to the path, and the missing closing quote is made up for by the line end, so ", B"
    // on the next line is read normally.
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
        {"a quote ends with its line",
         {"contains", "  A in 'a{.pas", "  , B;"},
         {},
         {"a{.pas", "B.pas"}},
    });
}

// The ';' ends the list for good: in "rtl; vcl," and the line after it, just rtl counts, and
// reading resumes at the next section keyword. Such a keyword must stand alone on its line, so
// "requires rtl, vcl;" opens no section.
TEST(SectionReading, SeparatorsSplitAndEndTheList)
{
    // Empty items are dropped. A comment or line break counts as a space and not as a comma, so
    // the row with "rtl{ x }vcl" gives the single item "rtl vcl x dbrtl".
    ExpectLists({
        {"several items on one line",
         {"requires", "  rtl, vcl, dbrtl,", "  vcljpg;"},
         {"rtl", "vcl", "dbrtl", "vcljpg"},
         {}},
        {"leading commas after directives",
         {"requires", "  vcl", "{$IFDEF USE_DB}", "  , dbrtl", "{$ENDIF}", "  ;"},
         {"vcl", "dbrtl"},
         {}},
        {"empty items and lone separators",
         {"requires", "  ,", "  rtl,, vcl ,", "  ,", "  ;"},
         {"rtl", "vcl"},
         {}},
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
        {"a list ended by its section, without ';'",
         {"requires", "  rtl,", "  vcl", "contains", "  A,", "  B", "end."},
         {"rtl", "vcl"},
         {"A.pas", "B.pas"}},
        {"a keyword sharing its line with items is no keyword",
         {"requires rtl, vcl;", "contains", "  A;"},
         {},
         {"A.pas"}},
    });
}

// A last item without ';' is still kept when "end." closes its section. With the unclosed brace,
// rtl is already complete at its comma, while the "contains" line and its unit vanish into the
// comment.
TEST(SectionReading, SectionEnds)
{
    ExpectLists({
        {"a package without contains",
         {"package P;", "requires", "  rtl,", "  vcl;", "end."},
         {"rtl", "vcl"},
         {}},
        {"a requires list without ';' or contains", {"requires", "  rtl", "end."}, {"rtl"}, {}},
        {"the scan goes on after end.",
         {"requires", "  rtl;", "end.", "contains", "  A;", "end."},
         {"rtl"},
         {"A.pas"}},
        {"an unclosed comment runs to the end of the source",
         {"requires", "  rtl, { vcl,", "contains", "  A;", "end."},
         {"rtl"},
         {}},
    });
    // The main scan after an end. finds the package line as before.
    EXPECT_EQ(ScanLines({"requires", "  rtl;", "end.", "package Z;"}).name, "Z");
}

// Conditions are not evaluated, because directives are dropped like other brace comments. Items
// from both branches stay in source order, even when they name the same unit: A is listed with its
// db path and again with its nodb path.
TEST(SectionReading, ConditionalBranchesAreAllKept)
{
    ExpectLists({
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

// Where the directive stands decides: a.res comes before the first section and z.res after "end.",
// so both are found, while x.res and y.res lie inside a section and are dropped without disturbing
// the items around them.
TEST(SectionReading, ResourceDirectiveInASectionIsAComment)
{
    const Scan scan = ScanLines({"{$R 'a.res'}", "requires", "  {$R 'x.res'}", "  rtl;", "contains",
                                 "  A, {$R 'y.res'}", "  B;", "end.", "{$R 'z.res'}"});
    EXPECT_EQ(scan.requires_, (V{"rtl"}));
    // The extra parentheses are needed because braces do not hide commas from the preprocessor:
    // without them the macro would see three arguments.
    EXPECT_EQ(scan.contains, (V{"A.pas", "B.pas"}));
    EXPECT_EQ(scan.resources, (V{"a.res", "z.res"}));
}

// The name ends at the first ';' outside a comment or at the end of the line, so "package {a;b}
// Foo (* ; *);" gives Foo, and "package ;Foo" gives an empty name.
TEST(SectionReading, PackageLine)
{
    struct Case {
        const char* line;
        const char* name;
        // Resources named after the ';' on the same line count, but "*.res" is expected to add
        // nothing.
        V resources;
    } const cases[] = {
        {"package X; {$R 'a.res'}", "X", {"a.res"}},
        {"package GR32;{$R *.res}", "GR32", {}},
        {"package Foo", "Foo", {}},
        {"package Foo; // the runtime part", "Foo", {}},
        {"package {a;b} Foo (* ; *);", "Foo", {}},
        {"package Open (* not carried", "Open", {}},
        {"package ;Foo", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line is a whole source of its own, so the row with the open comment cannot affect
        // the next one.
        const Scan scan = ScanLines({c.line});
        EXPECT_EQ(scan.name, c.name);
        EXPECT_EQ(scan.resources, c.resources);
    }
    // Outside the sections comments are not tracked: the line after an open comment
    // on the package line is read as before.
    EXPECT_EQ(ScanLines({"package A; {", "contains", "  U;"}).contains, (V{"U.pas"}));
}

} // namespace
