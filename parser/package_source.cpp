#include "parser/package_source.h"

#include "parser/pascal_reader.h"
#include "text/file_names.h"
#include "text/letter_case.h"
#include "text/trim.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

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

/// Splits the text of a list into items: ',' ends an item and ';' the last one; what
/// follows the ';' is no item. A separator inside a quoted text is part of it. A
/// conditional directive ends an item as a ',' does, so that each branch of a
/// {$IFDEF} keeps its own last item; so does the end of a line inside a quoted text, so
/// that a stray apostrophe loses no more than its own item. Any other comment, and any
/// other line end, is a blank. Items are trimmed, and an empty one is dropped; add
/// takes each of the others, with the text of the first comment that follows text in
/// the item («Form1» of «X in 'X.pas' {Form1}»; "" when there is none). The text handed
/// to Text must outlive the item it is part of: an item is kept as a view of it.
template <class Add> class ItemSplitter {
public:
    ItemSplitter(Add add, UpperMapping upper) : add_(add), upper_(upper) {}

    void Text(std::string_view text, bool quoted)
    {
        // No second byte of a double-byte character is a ',' or a ';'.
        while (!ended_) {
            const std::size_t separator = quoted ? std::string_view::npos : Separator(text);
            Append(text.substr(0, separator));
            if (separator == std::string_view::npos)
                return;
            EndItem();
            ended_ = text[separator] == ';';
            text.remove_prefix(separator + 1);
        }
    }
    void Comment(std::string_view comment)
    {
        if (ended_) // what follows the list is no item
            return;
        if (IsConditionalDirective(comment, upper_)) {
            EndItem();
            return;
        }
        if (!commented_ && (!TrimView(item_).empty() || !TrimView(run_).empty())) {
            comment_ = comment;
            commented_ = true;
        }
        AppendBlank();
    }
    /// The end of a line is a blank, as the compiler reads it, unless it ends a quote.
    void LineEnd(bool quoteOpen)
    {
        if (ended_)
            return;
        if (quoteOpen)
            EndItem();
        else if (!item_.empty() || !run_.empty())
            AppendBlank();
    }
    /// Hands on the last item when no ';' ended the list.
    void Finish() { EndItem(); }

private:
    /// Where the first ',' or ';' stands; npos when none does. (A search for either of
    /// two bytes with find_first_of looks for each in turn at every byte.)
    static std::size_t Separator(std::string_view text)
    {
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == ',' || text[at] == ';')
                return at;
        }
        return std::string_view::npos;
    }

    /// Adds text to the item; text that follows the last in the source is not copied.
    void Append(std::string_view text)
    {
        if (run_.data() + run_.size() == text.data()) {
            run_ = std::string_view(run_.data(), run_.size() + text.size());
            return;
        }
        item_ += run_;
        run_ = text;
    }
    void AppendBlank()
    {
        item_ += run_;
        run_ = {};
        item_ += ' ';
    }

    void EndItem()
    {
        std::string_view item = run_;
        if (!item_.empty()) {
            item_ += run_;
            item = item_;
        }
        const std::string_view trimmed = TrimView(item);
        if (!trimmed.empty())
            add_(trimmed, std::string_view(comment_));
        run_ = {};
        item_.clear();
        comment_.clear();
        commented_ = false;
    }

    Add add_;
    UpperMapping upper_;
    std::string item_; // the item's text up to run_
    std::string_view run_; // the rest of it, as it stands in the source
    std::string comment_; // the first comment after text in the item
    bool commented_ = false;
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

/// The identifier that a directive's text after its name begins with once trimmed; ""
/// when there is none.
///   « OFF }» => «OFF»,  « X+» => «X»,  « 'a'» => «»
std::string_view FirstIdentifier(std::string_view afterName)
{
    const std::string_view rest = TrimView(afterName);
    std::size_t end = 0;
    while (end < rest.size() && IsIdentifierCharacter(rest[end]))
        ++end;
    return rest.substr(0, end);
}

/// True when a switch directive's text after its name says OFF: «$RUNONLY OFF».
bool IsSwitchedOff(std::string_view afterName, UpperMapping upper)
{
    return EqualsUpperCase(FirstIdentifier(afterName), "OFF", upper);
}

/// The file a $R or $RESOURCE directive names, given its text after the name: the text
/// between its first two apostrophes, trimmed, or without apostrophes the first word
/// after a blank. Nothing for the range-check switches and for a lone apostrophe.
///   « 'a.res' 'a.rc'» => «a.res»,  « ..\D\V.dcr» => «..\D\V.dcr»,  «+» => none
std::optional<std::string_view> ResourceDirectiveFile(std::string_view afterName)
{
    const Quote quote = FirstQuote(afterName);
    if (quote.open != std::string_view::npos) {
        if (quote.close == std::string_view::npos)
            return std::nullopt;
        return TrimView(quote.Inside(afterName));
    }
    if (afterName.empty() || static_cast<unsigned char>(afterName[0]) > ' ')
        return std::nullopt;
    const std::string_view rest = TrimView(afterName);
    std::size_t end = 0;
    while (end < rest.size() && static_cast<unsigned char>(rest[end]) > ' ')
        ++end;
    return rest.substr(0, end);
}

/// The symbol a $DEFINE directive names, given its text after the name: its first
/// identifier; "" when there is none.
///   « RELEASE» => «RELEASE»,  « X }» => «X»
std::string_view DefinedSymbol(std::string_view afterName)
{
    if (afterName.empty() || static_cast<unsigned char>(afterName[0]) > ' ')
        return {};
    return FirstIdentifier(afterName);
}

/// Takes from the comments of the whole source what describes the package: every $R
/// and $RESOURCE directive, and the last $DESCRIPTION, $DESIGNONLY and $RUNONLY
/// directive of each name, which decides; the compiler's switches, the symbols defined
/// and the library's image base and names.
class PackageDirectives {
public:
    PackageDirectives(PackageSource& package, UpperMapping upper)
        : package_(package), upper_(upper), defines_(upper)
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
        if (SetNamedSwitch(package_.switches, name, afterName, upper_) ||
            SetLetterSwitches(package_.switches, comment.substr(1), upper_))
            return;
        if (EqualsUpperCase(name, "DEFINE", upper_)) {
            const std::string_view symbol = DefinedSymbol(afterName);
            if (!symbol.empty() && defines_.Add(symbol))
                package_.defines.push_back(defines_.names.back());
        } else if (EqualsUpperCase(name, "IMAGEBASE", upper_)) {
            if (const auto base = ParseDelphiNumber(afterName))
                package_.imageBase = base;
        } else if (EqualsUpperCase(name, "LIBPREFIX", upper_))
            package_.libPrefix = DescriptionText(afterName);
        else if (EqualsUpperCase(name, "LIBSUFFIX", upper_))
            package_.libSuffix = DescriptionText(afterName);
        else if (EqualsUpperCase(name, "LIBVERSION", upper_))
            package_.libVersion = DescriptionText(afterName);
        else if (EqualsUpperCase(name, "DESCRIPTION", upper_))
            package_.description = DescriptionText(afterName);
        else if (EqualsUpperCase(name, "DESIGNONLY", upper_))
            package_.designOnly = !IsSwitchedOff(afterName, upper_);
        else if (EqualsUpperCase(name, "RUNONLY", upper_))
            package_.runOnly = !IsSwitchedOff(afterName, upper_);
        else if (EqualsUpperCase(name, "R", upper_) || EqualsUpperCase(name, "RESOURCE", upper_)) {
            const auto file = ResourceDirectiveFile(afterName);
            if (file && !file->empty())
                package_.resourceFiles.emplace_back(*file);
        }
    }

private:
    PackageSource& package_;
    UpperMapping upper_;
    UniqueNames defines_;
};

bool IsKeyword(std::string_view line, std::string_view keyword, const CodePage& codePage)
{
    return EqualsUpperCase(line, keyword, codePage.upper);
}

/// True when the line begins with the keyword and goes on with more text after a byte
/// that no name holds: `requires vcl;`, which begins no section.
bool BeginsWithKeyword(std::string_view line, std::string_view keyword, const CodePage& codePage)
{
    if (line.size() <= keyword.size() ||
        !IsKeyword(line.substr(0, keyword.size()), keyword, codePage))
        return false;
    const char next = line[keyword.size()];
    return !(IsIdentifierCharacter(next) || static_cast<unsigned char>(next) > 0x7F);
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

/// What a reading of the source takes from the code page: its rules, and the kind of
/// each byte.
struct SourceRules {
    const CodePage& codePage;
    ByteKinds bytes;
};

/// The lines of a source, each read once: every line handed out is read for the
/// package's directives too, as the compiler reads the whole source, comments over lines
/// wherever they stand.
class SourceLines {
public:
    SourceLines(std::string_view text, const SourceRules& rules, PackageSource& package)
        : lines_(text), reader_(rules.bytes), directives_(package, rules.codePage.upper)
    {
    }

    bool Next(std::string_view& line)
    {
        if (!lines_.Next(line))
            return false;
        // Most unit lines can hold no comment and leave none open.
        if (reader_.MayComment(line))
            reader_.ReadLine(line, directives_);
        return true;
    }

    /// Passes over the empty lines that come next, which hold no directive, and returns
    /// how many there were.
    std::size_t SkipEmptyLines() { return lines_.SkipEmptyLines(); }

private:
    LineReader lines_;
    PascalReader reader_;
    PackageDirectives directives_;
};

/// Reads the section whose first line is the next of lines and hands each item to add,
/// with the comment after it (see ItemSplitter); returns true with line set to the line
/// that ended it, false when the text ended first. A requires section ends at a
/// `contains` line or at `end.`, a contains section at `end.`; a line that begins
/// inside a comment ends nothing.
template <class Add>
bool ReadSection(SourceLines& lines, std::string_view& line, Section section,
                 const SourceRules& rules, TStringList& sectionWordLines, Add add)
{
    PascalReader reader(rules.bytes);
    ItemSplitter<Add> splitter(add, rules.codePage.upper);
    bool ended = false;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        ended = !reader.InComment() &&
                (IsKeyword(trimmed, "END.", rules.codePage) ||
                 (section == Section::Requires && IsKeyword(trimmed, "CONTAINS", rules.codePage)));
        if (ended)
            break;
        if (section == Section::Requires && !reader.InComment() &&
            BeginsWithKeyword(trimmed, "CONTAINS", rules.codePage))
            sectionWordLines.emplace_back(trimmed);
        reader.ReadLine(trimmed, splitter);
        // An empty line is a line end in an item, and ends nothing.
        for (std::size_t empty = lines.SkipEmptyLines(); empty > 0; --empty)
            reader.ReadLine({}, splitter);
    }
    splitter.Finish();
    return ended;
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

/// The form, frame or data module a comment after a unit names: «Form1» or
/// «FrameJclOptions: TFrame», blanks around the names dropped; nothing when the comment
/// is anything else.
///   « Form1 » => {Form1, ""},  «Frame1:TFrame» => {Frame1, TFrame},  «a form» => none
std::optional<UnitForm> FormOfComment(std::string_view comment)
{
    // Most units have no comment.
    if (comment.empty())
        return std::nullopt;
    const auto identifier = [](std::string_view text) {
        text = TrimView(text);
        for (const char c : text) {
            if (!IsIdentifierCharacter(c))
                return std::string_view();
        }
        return text;
    };
    const std::size_t colon = comment.find(':');
    UnitForm form{0, AnsiString(identifier(comment.substr(0, colon))), AnsiString()};
    if (colon != std::string_view::npos) {
        form.designClass = identifier(comment.substr(colon + 1));
        if (form.designClass.empty())
            return std::nullopt;
    }
    if (form.name.empty())
        return std::nullopt;
    return form;
}

} // namespace

PackageSource ParsePackageSource(std::string_view text, const CodePage& codePage)
{
    // Editors put a UTF-8 byte-order mark before the first line; left there, it would
    // keep the package line from being recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    PackageSource package;
    const SourceRules rules{codePage, ByteKinds(codePage.isLeadByte)};
    SourceLines lines(text, rules, package);
    std::string_view raw;
    bool more = lines.Next(raw);
    while (more) {
        const std::string_view line = TrimView(raw);
        if (const auto resource = ResourceName(line, codePage.upper))
            package.resourceList.emplace_back(*resource);

        if (line.size() >= 7 && IsKeyword(line.substr(0, 7), "PACKAGE", codePage)) {
            package.packageName = PackageLineName(line.substr(7), rules.bytes);
            package.hasPackageLine = true;
        } else if (IsKeyword(line, "REQUIRES", codePage)) {
            // The line that ended the section is read next: a `contains` line there
            // begins the contains section.
            more = ReadSection(lines, raw, Section::Requires, rules, package.sectionWordLines,
                               [&](std::string_view item, std::string_view) {
                                   package.requiresList.emplace_back(item);
                               });
            continue;
        } else if (IsKeyword(line, "CONTAINS", codePage)) {
            more = ReadSection(lines, raw, Section::Contains, rules, package.sectionWordLines,
                               [&](std::string_view item, std::string_view comment) {
                                   AnsiString path = UnitPath(item, codePage.isLeadByte);
                                   if (path.empty())
                                       return;
                                   if (auto form = FormOfComment(comment)) {
                                       form->unit = package.containsList.size();
                                       package.unitForms.push_back(std::move(*form));
                                   }
                                   package.containsList.push_back(std::move(path));
                               });
            continue;
        } else if (BeginsWithKeyword(line, "REQUIRES", codePage) ||
                   BeginsWithKeyword(line, "CONTAINS", codePage)) {
            package.sectionWordLines.emplace_back(line);
        }
        // Outside the sections an empty line names nothing.
        lines.SkipEmptyLines();
        more = lines.Next(raw);
    }
    return package;
}
