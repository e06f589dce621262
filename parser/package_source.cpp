#include "parser/package_source.h"

#include "text/file_names.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

/// Where a quoted text stands: from the first apostrophe to the one that closes it, or
/// to the end when none does.
struct Quote {
    std::size_t open; // the opening apostrophe; npos when there is none
    std::size_t close; // the closing apostrophe; npos when there is none
    std::string_view Inside(std::string_view s) const
    {
        return s.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    }
};

Quote FirstQuote(std::string_view s)
{
    const std::size_t open = s.find('\'');
    return {open, open == std::string_view::npos ? open : s.find('\'', open + 1)};
}

/// True when the upper-cased line holds "$R " anywhere.
bool HasResourceDirective(std::string_view line, UpperMapping upper)
{
    for (std::size_t at = line.find('$'); at != std::string_view::npos;
         at = line.find('$', at + 1)) {
        if (at + 2 < line.size() && line[at + 2] == ' ' &&
            upper(static_cast<unsigned char>(line[at + 1])) == 'R')
            return true;
    }
    return false;
}

/// The resource file of a quoted $R directive: the first quoted text of the line,
/// trimmed. The line's last character, normally the closing brace, is no part of the
/// search, so «{$R 'a.dcr'» names nothing.
std::optional<std::string_view> ResourceName(std::string_view line, UpperMapping upper)
{
    if (!HasResourceDirective(line, upper))
        return std::nullopt;
    const Quote quote = FirstQuote(line);
    if (quote.close == std::string_view::npos || quote.close + 1 == line.size())
        return std::nullopt;
    return TrimView(quote.Inside(line));
}

/// The comment a line ends inside, and the next line begins inside.
enum class Comment { None, Brace, Parens };

/// An ASCII letter, digit or underscore: what a directive's name is made of.
bool IsIdentifierCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/// The name of a directive, given a comment's text from just after its opener: the
/// identifier (ASCII letters, digits and underscores) right after a '$'; "" when the
/// comment is no directive.
///   «$IFDEF X» => «IFDEF»,  «$IFDEF_X» => «IFDEF_X»,  «$R+» => «R»,  « $R» => «»
std::string_view DirectiveName(std::string_view comment)
{
    if (comment.empty() || comment[0] != '$')
        return {};
    std::size_t end = 1;
    while (end < comment.size() && IsIdentifierCharacter(comment[end]))
        ++end;
    return comment.substr(1, end - 1);
}

/// True when a comment's text is a conditional directive: $IF, $IFDEF, $IFNDEF, $IFOPT,
/// $ELSE, $ELSEIF, $ENDIF or $IFEND, in any case.
///   «$IFDEF X» => true,  «$ifend» => true,  «$R+» => false,  «$IFDEF_X» => false
bool IsConditionalDirective(std::string_view comment, UpperMapping upper)
{
    const std::string_view name = DirectiveName(comment);
    for (const char* conditional :
         {"IF", "IFDEF", "IFNDEF", "IFOPT", "ELSE", "ELSEIF", "ENDIF", "IFEND"}) {
        if (EqualsUpperCase(name, conditional, upper))
            return true;
    }
    return false;
}

/// What each byte is to a reader of Pascal text in one code page, looked up once for
/// all the readers of a source rather than at every byte: the first of a double-byte
/// character (when CharSize takes it so with a byte after it), a byte that may open a
/// comment or a quote, or plain.
class ByteKinds {
public:
    enum Kind : unsigned char { kPlain, kMayOpen, kLead };

    explicit ByteKinds(LeadByteTest isLeadByte)
    {
        for (unsigned c = 0; c < 256; ++c) {
            const char pair[] = {static_cast<char>(c), ' '};
            kinds_[c] = CharSize(std::string_view(pair, 2), 0, isLeadByte) == 2 ? kLead
                        : MayOpen(pair[0])                                      ? kMayOpen
                                                                                : kPlain;
        }
    }

    Kind operator[](char c) const { return kinds_[static_cast<unsigned char>(c)]; }

    /// The size of the character at line[at], as CharSize gives it.
    std::size_t Size(std::string_view line, std::size_t at) const
    {
        return (*this)[line[at]] == kLead && at + 1 < line.size() ? 2 : 1;
    }

private:
    static bool MayOpen(char c) { return c == '{' || c == '(' || c == '/' || c == '\''; }

    Kind kinds_[256];
};

/// Reads lines of Pascal text as the compiler does and hands what it finds to a sink:
/// sink.Text(text, quoted) for each stretch of text, inside a quote or not;
/// sink.Comment(text) for each comment, `{ }` or `(* *)` (a directive is one too), with
/// its text from just after the opener to the closer, or to the end of the line when it
/// runs on to later lines; and sink.LineEnd(quoteOpen) after every line. A comment's
/// later lines are no text. `//` ends the line's text. An apostrophe opens a quoted
/// text, which the next one or the end of the line closes; inside it nothing opens a
/// comment.
class PascalReader {
public:
    explicit PascalReader(const ByteKinds& bytes) : bytes_(bytes) {}

    bool InComment() const { return open_ != Comment::None; }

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
            while (end < line.size() && bytes_[line[end]] != ByteKinds::kMayOpen)
                end += bytes_.Size(line, end);
            sink.Text(line.substr(at, end - at), quoted);
            at = end;
        }
        sink.LineEnd(quoted);
    }

private:
    struct CommentEnd {
        std::size_t closer; // where the closer begins; the line's size when there is none
        std::size_t next; // just after the closer
    };

    /// Reads the open comment from line[at] on, a character at a time, and finds where
    /// it ends; open_ is None after a closer.
    CommentEnd EndComment(std::string_view line, std::size_t at)
    {
        while (at < line.size()) {
            const char c = line[at];
            if (open_ == Comment::Brace && c == '}') {
                open_ = Comment::None;
                return {at, at + 1};
            }
            if (open_ == Comment::Parens && c == '*' && at + 1 < line.size() &&
                line[at + 1] == ')') {
                open_ = Comment::None;
                return {at, at + 2};
            }
            at += bytes_.Size(line, at);
        }
        return {at, at};
    }

    const ByteKinds& bytes_;
    Comment open_ = Comment::None;
};

/// Splits the text of a list into items: ',' ends an item and ';' the last one; what
/// follows the ';' is no item. A separator inside a quoted text is part of it. A
/// conditional directive ends an item as a ',' does, so that each branch of a
/// {$IFDEF} keeps its own last item; so does the end of a line inside a quoted text, so
/// that a stray apostrophe loses no more than its own item. Any other comment, and any
/// other line end, is a blank. Items are trimmed, and an empty one is dropped; add
/// takes each of the others.
template <class Add> class ItemSplitter {
public:
    ItemSplitter(Add add, UpperMapping upper) : add_(add), upper_(upper) {}

    void Text(std::string_view text, bool quoted)
    {
        // No second byte of a double-byte character is a ',' or a ';'.
        while (!ended_) {
            const std::size_t separator =
                quoted ? std::string_view::npos : text.find_first_of(",;");
            item_ += text.substr(0, separator);
            if (separator == std::string_view::npos)
                return;
            EndItem();
            ended_ = text[separator] == ';';
            text.remove_prefix(separator + 1);
        }
    }
    void Comment(std::string_view comment)
    {
        if (IsConditionalDirective(comment, upper_))
            EndItem();
        else
            item_ += ' ';
    }
    /// The end of a line is a blank, as the compiler reads it, unless it ends a quote.
    void LineEnd(bool quoteOpen)
    {
        if (quoteOpen)
            EndItem();
        else if (!item_.empty())
            item_ += ' ';
    }
    /// Hands on the last item when no ';' ended the list.
    void Finish() { EndItem(); }

private:
    void EndItem()
    {
        const std::string_view trimmed = TrimView(item_);
        if (!trimmed.empty())
            add_(trimmed);
        item_.clear();
    }

    Add add_;
    UpperMapping upper_;
    std::string item_;
    bool ended_ = false;
};

/// Collects the text of one line, every comment a blank.
struct TextCollector {
    std::string text;
    void Text(std::string_view run, bool) { text += run; }
    void Comment(std::string_view) { text += ' '; }
    void LineEnd(bool) {}
};

/// The text of a $DESCRIPTION directive: what stands between the first and the last
/// apostrophe, each doubled apostrophe made one; "" with fewer than two apostrophes.
///   «$DESCRIPTION 'It''s'» => «It's»,  «$DESCRIPTION 'open» => «»
AnsiString DescriptionText(std::string_view comment)
{
    const std::size_t first = comment.find('\'');
    const std::size_t last = comment.rfind('\'');
    AnsiString text;
    if (first == last) // none, or only one
        return text;
    const std::string_view inside = comment.substr(first + 1, last - first - 1);
    for (std::size_t at = 0; at < inside.size(); ++at) {
        text += inside[at];
        if (inside[at] == '\'' && at + 1 < inside.size() && inside[at + 1] == '\'')
            ++at;
    }
    return text;
}

/// True when a switch directive's text after its name says OFF: «$RUNONLY OFF».
bool IsSwitchedOff(std::string_view afterName, UpperMapping upper)
{
    const std::string_view rest = TrimView(afterName);
    std::size_t end = 0;
    while (end < rest.size() && IsIdentifierCharacter(rest[end]))
        ++end;
    return EqualsUpperCase(rest.substr(0, end), "OFF", upper);
}

/// Takes from the comments of the whole source what describes the package: the last
/// $DESCRIPTION, $DESIGNONLY and $RUNONLY directive of each name decides.
class PackageDirectives {
public:
    PackageDirectives(PackageSource& package, UpperMapping upper) : package_(package), upper_(upper)
    {
    }

    void Text(std::string_view, bool) {}
    void LineEnd(bool) {}
    void Comment(std::string_view comment)
    {
        const std::string_view name = DirectiveName(comment);
        if (name.empty())
            return;
        const std::string_view afterName = comment.substr(1 + name.size());
        if (EqualsUpperCase(name, "DESCRIPTION", upper_))
            package_.description = DescriptionText(afterName);
        else if (EqualsUpperCase(name, "DESIGNONLY", upper_))
            package_.designOnly = !IsSwitchedOff(afterName, upper_);
        else if (EqualsUpperCase(name, "RUNONLY", upper_))
            package_.runOnly = !IsSwitchedOff(afterName, upper_);
    }

private:
    PackageSource& package_;
    UpperMapping upper_;
};

bool IsKeyword(std::string_view line, std::string_view keyword, const CodePage& codePage)
{
    return EqualsUpperCase(line, keyword, codePage.upper);
}

/// The package name, given the text after the keyword on the package line: that text
/// without comments, up to its first ';', trimmed. A comment left open there is not
/// carried on: comments outside the sections are not tracked.
///   «X; {$R 'a.res'}» => «X»,  «GR32;{$R *.res}» => «GR32»,  «Foo» => «Foo»
AnsiString PackageLineName(std::string_view text, const ByteKinds& bytes)
{
    PascalReader reader(bytes);
    TextCollector collector;
    reader.ReadLine(text, collector);
    const std::string_view name = collector.text;
    return AnsiString(TrimView(name.substr(0, name.find(';'))));
}

/// The two sections of a package source.
enum class Section { Requires, Contains };

/// Reads the section whose first line is lines[first] and hands each item to add;
/// returns the index of the line that ended it, or the line count. A requires section
/// ends at a `contains` line or at `end.`, a contains section at `end.`; a line that
/// begins inside a comment ends nothing.
template <class Add>
std::size_t ReadSection(const Lines& lines, std::size_t first, Section section,
                        const CodePage& codePage, const ByteKinds& bytes, Add add)
{
    PascalReader reader(bytes);
    ItemSplitter<Add> splitter(add, codePage.upper);
    std::size_t at = first;
    for (; at < lines.size(); ++at) {
        const std::string_view line = TrimView(lines[at]);
        if (!reader.InComment() &&
            (IsKeyword(line, "END.", codePage) ||
             (section == Section::Requires && IsKeyword(line, "CONTAINS", codePage))))
            break;
        reader.ReadLine(line, splitter);
    }
    splitter.Finish();
    return at;
}

/// The unit path of a contains item, made to end in ".pas": the text between its
/// apostrophes, or after the first one when none closes it, trimmed; the item itself
/// when it has none. "" when the quotes hold nothing.
///   «X in 'dir\X.pas' {Form1}» => «dir\X.pas»,  «Unit1» => «Unit1.pas»
AnsiString UnitPath(std::string_view item, LeadByteTest isLeadByte)
{
    const Quote quote = FirstQuote(item);
    const std::string_view path =
        quote.open == std::string_view::npos ? item : TrimView(quote.Inside(item));
    return path.empty() ? AnsiString() : ChangeFileExt(path, ".pas", isLeadByte);
}

} // namespace

PackageSource ParsePackageSource(std::string_view text, const CodePage& codePage)
{
    // Editors put a UTF-8 byte-order mark before the first line; left there, it would
    // keep the package line from being recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const Lines lines = SplitLines(text);

    PackageSource package;
    const ByteKinds bytes(codePage.isLeadByte);
    // The directives are read from the whole source, as the compiler reads it: comments
    // run over lines, wherever they stand.
    PascalReader reader(bytes);
    PackageDirectives directives(package, codePage.upper);
    for (const std::string_view line : lines) {
        // Outside a comment, a line without an opener holds no directive and leaves none
        // open: most unit lines are such.
        if (reader.InComment() || line.find('{') != std::string_view::npos ||
            line.find('(') != std::string_view::npos)
            reader.ReadLine(line, directives);
    }

    std::size_t at = 0;
    while (at < lines.size()) {
        const std::string_view line = TrimView(lines[at]);
        if (const auto resource = ResourceName(line, codePage.upper))
            package.resourceList.emplace_back(*resource);

        if (line.size() >= 7 && IsKeyword(line.substr(0, 7), "PACKAGE", codePage)) {
            package.packageName = PackageLineName(line.substr(7), bytes);
            package.hasPackageLine = true;
        } else if (IsKeyword(line, "REQUIRES", codePage)) {
            // The line that ended the section is read next: a `contains` line there
            // begins the contains section.
            at = ReadSection(
                lines, at + 1, Section::Requires, codePage, bytes,
                [&](std::string_view item) { package.requiresList.emplace_back(item); });
            continue;
        } else if (IsKeyword(line, "CONTAINS", codePage)) {
            at = ReadSection(lines, at + 1, Section::Contains, codePage, bytes,
                             [&](std::string_view item) {
                                 AnsiString path = UnitPath(item, codePage.isLeadByte);
                                 if (!path.empty())
                                     package.containsList.push_back(std::move(path));
                             });
            continue;
        }
        ++at;
    }
    return package;
}
