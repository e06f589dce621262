#include "parser/package_source.h"

#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/platform.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

/// Case-insensitive test of a whole trimmed line against an upper-case keyword.
bool IsKeyword(std::string_view line, std::string_view keyword)
{
    if (line.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (platform::UpperChar(static_cast<unsigned char>(line[i])) !=
            static_cast<unsigned char>(keyword[i]))
            return false;
    }
    return true;
}

/// Cuts one trailing ',' or ';' and trims what is left.
std::string_view ItemText(std::string_view item)
{
    if (!item.empty() && (item.back() == ',' || item.back() == ';'))
        item.remove_suffix(1);
    return TrimView(item);
}

/// True when the upper-cased line holds "$R " anywhere.
bool HasResourceDirective(std::string_view line)
{
    for (std::size_t at = line.find('$'); at != std::string_view::npos;
         at = line.find('$', at + 1)) {
        if (at + 2 < line.size() && line[at + 2] == ' ' &&
            platform::UpperChar(static_cast<unsigned char>(line[at + 1])) == 'R')
            return true;
    }
    return false;
}

/// The resource file of a quoted $R directive: the first quoted text of the line,
/// trimmed; false when the line names none.
bool ResourceName(std::string_view line, std::string_view& name)
{
    if (!HasResourceDirective(line))
        return false;
    const std::size_t first = line.find('\'');
    if (first == std::string_view::npos)
        return false;
    // Everything after the first apostrophe but the line's last character (the brace).
    const std::string_view rest = first + 2 < line.size()
                                      ? line.substr(first + 1, line.size() - first - 2)
                                      : std::string_view();
    const std::size_t second = rest.find('\'');
    if (second == std::string_view::npos)
        return false;
    name = TrimView(rest.substr(0, second));
    return true;
}

/// The unit path of a contains item as written, before its extension becomes ".pas";
/// "" for an empty item.
/// «X in 'dir\X.pas' {Form1},» => «dir\X.pas»,  «Unit1 ,» => «Unit1»
std::string_view UnitPathText(std::string_view item)
{
    const std::size_t quote = item.find('\'');
    if (quote == std::string_view::npos)
        return ItemText(item);
    const std::size_t closing = item.find('\'', quote + 1);
    if (closing == std::string_view::npos)
        return ItemText(item.substr(quote + 1));
    return TrimView(item.substr(quote + 1, closing - quote - 1));
}

/// Adds the path with its extension replaced by ".pas"; scratch is reused between calls.
void AddUnitPath(TStringList* ContainsList, std::string_view path, AnsiString& scratch)
{
    // A path that ends in ".pas" keeps it: a '.' is never the trail byte of a
    // double-byte character, so it is the last dot and nothing after it delimits.
    constexpr std::string_view kPas = ".pas";
    if (path.size() >= kPas.size() && path.substr(path.size() - kPas.size()) == kPas) {
        ContainsList->Add(path);
        return;
    }
    const std::string_view stem = WithoutExtension(path);
    scratch.assign(stem.data(), stem.size());
    scratch += kPas;
    ContainsList->Add(scratch);
}

/// The lines of a package source, one at a time and trimmed. A line stays valid until
/// the next call.
class LineSource {
public:
    /// False when there is no line left.
    virtual bool Next(std::string_view& line) = 0;

protected:
    ~LineSource() = default;
};

/// The lines of a list, for scanning lines that are already loaded.
class ListLines final : public LineSource {
public:
    explicit ListLines(const TStringList& lines) : lines_(lines) {}
    bool Next(std::string_view& line) override
    {
        if (next_ == lines_.Count())
            return false;
        line = TrimView(lines_.View(next_++));
        return true;
    }

private:
    const TStringList& lines_;
    std::size_t next_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// The lines of a package source file, read through a buffer that only grows for a
/// line longer than itself: a package of any size is scanned in the same small memory.
/// The file is split as the line list splits text (CR LF, CR or LF ends a line, a NUL
/// ends the text, a final break adds no empty line), and the UTF-8 byte-order mark that
/// editors put before the first line is skipped; without that the package line would
/// never be recognised.
class FileLines final : public LineSource {
public:
    explicit FileLines(const AnsiString& path)
        : file_(platform::OpenForReading(path)), buffer_(new char[kInitialSize + 1]),
          size_(kInitialSize)
    {
        if (!file_)
            throw EFOpenError("Cannot open file " + path);
        buffer_[0] = '\0';
        while (end_ < 3 && !atEnd_)
            Fill();
        if (end_ >= 3 && std::string_view(buffer_.get(), 3) == "\xEF\xBB\xBF")
            begin_ = 3;
    }

    /// The size of the file when it can be told, else 0.
    std::size_t SizeHint() const
    {
        std::FILE* file = file_.get();
        const long at = std::ftell(file);
        if (at < 0 || std::fseek(file, 0, SEEK_END) != 0)
            return 0;
        const long size = std::ftell(file);
        std::fseek(file, at, SEEK_SET);
        return size > 0 ? static_cast<std::size_t>(size) : 0;
    }

    bool Next(std::string_view& line) override
    {
        for (;;) {
            const char* const data = buffer_.get();
            const char* const start = data + begin_;
            const char* const end = data + end_;
            // The NUL kept after the unread bytes stops the search at their end.
            const char* const stop = start + std::strcspn(start, "\r\n");
            if ((stop == end || (*stop == '\r' && stop + 1 == end)) && !atEnd_) {
                Fill(); // the line, or its CR LF, may go on in the part not read yet
                continue;
            }
            if (stop == end || *stop == '\0') {
                // The text ends here; what is left of it is the last line.
                atEnd_ = true;
                begin_ = end_;
                if (stop == start)
                    return false;
                line = TrimView(std::string_view(start, static_cast<std::size_t>(stop - start)));
                return true;
            }
            line = TrimView(std::string_view(start, static_cast<std::size_t>(stop - start)));
            const bool crLf = *stop == '\r' && stop + 1 < end && stop[1] == '\n';
            begin_ = static_cast<std::size_t>(stop - data) + (crLf ? 2 : 1);
            return true;
        }
    }

private:
    /// Moves the unread bytes to the front and reads more after them.
    void Fill()
    {
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (end_ == size_) {
            // One line fills the buffer: make it twice as large.
            std::unique_ptr<char[]> larger(new char[2 * size_ + 1]);
            std::memcpy(larger.get(), buffer_.get(), end_);
            buffer_ = std::move(larger);
            size_ *= 2;
        }
        const std::size_t got = std::fread(buffer_.get() + end_, 1, size_ - end_, file_.get());
        end_ += got;
        buffer_[end_] = '\0';
        if (got == 0) {
            if (std::ferror(file_.get()))
                throw EReadError("Stream read error");
            atEnd_ = true;
        }
    }

    static constexpr std::size_t kInitialSize = std::size_t(256) << 10;

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<char[]> buffer_; // size_ bytes, and one more for the NUL
    std::size_t size_;
    std::size_t begin_ = 0; // the unread bytes are [begin_, end_), and a NUL follows them
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

/// Adds the items up to the contains line; true when there was one.
bool ScanRequires(LineSource& lines, TStringList* RequiresList)
{
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (IsKeyword(line, "CONTAINS"))
            return true;
        const std::string_view name = ItemText(line);
        if (!name.empty())
            RequiresList->Add(name);
    }
    return false;
}

void ScanContains(LineSource& lines, TStringList* ContainsList)
{
    AnsiString scratch;
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (IsKeyword(line, "END."))
            return;
        const std::string_view path = UnitPathText(line);
        if (!path.empty())
            AddUnitPath(ContainsList, path, scratch);
    }
}

void ScanLines(LineSource& Lines, AnsiString& PackageName, TStringList* RequiresList,
               TStringList* ContainsList, TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    // One reader for the whole file: a section scan stops after the line that ended
    // the section, and the main scan goes on from there.
    std::string_view line;
    while (Lines.Next(line)) {
        if (line.empty())
            continue;

        std::string_view resource;
        if (ResourceName(line, resource))
            ResourceList->Add(resource);

        if (line.size() >= 7 && IsKeyword(line.substr(0, 7), "PACKAGE")) {
            PackageName = ItemText(line.substr(7));
            continue;
        }
        if (IsKeyword(line, "REQUIRES")) {
            if (ScanRequires(Lines, RequiresList))
                ScanContains(Lines, ContainsList);
        } else if (IsKeyword(line, "CONTAINS")) {
            ScanContains(Lines, ContainsList);
        }
    }
}

} // namespace

void ScanPackageLines(const TStringList& Lines, AnsiString& PackageName, TStringList* RequiresList,
                      TStringList* ContainsList, TStringList* ResourceList)
{
    ListLines lines(Lines);
    ScanLines(lines, PackageName, RequiresList, ContainsList, ResourceList);
}

void ParsePackageSource(AnsiString SourcePath, AnsiString& PackageName, TStringList* RequiresList,
                        TStringList* ContainsList, TStringList* ResourceList)
{
    PackageName.clear();
    RequiresList->Clear();
    ContainsList->Clear();
    ResourceList->Clear();

    FileLines lines(SourcePath);
    // Nearly all of a big package source is its contains section, and a unit path is a
    // part of its line: room for as many bytes as the file, and for a line in 16 of
    // them, lets the list grow in place.
    const std::size_t size = lines.SizeHint();
    ContainsList->Reserve(size / 16, size);
    ScanLines(lines, PackageName, RequiresList, ContainsList, ResourceList);
}
