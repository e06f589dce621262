#include "output/project_file.h"

#include "text/file_names.h"
#include "text/line_writer.h"
#include "text/template_format.h"

#include <algorithm>
#include <string_view>

namespace {

// The fixed text of a FILELIST entry around its three values.
constexpr std::string_view kEntryStart = "<FILE FILENAME=\"";
constexpr std::string_view kEntryUnit = "\" FORMNAME=\"\" UNITNAME=\"";
constexpr std::string_view kEntryContainer = "\" CONTAINERID=\"";
constexpr std::string_view kEntryEnd = "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";

/// True when no line of the list holds a CR, an LF or a NUL, so that its lines can go
/// to the project file without being looked at byte by byte.
bool PlainLines(const TStringList& list)
{
    // The text has a CR LF after every line: with no other byte up to CR in it, there
    // are two such bytes a line. (A tab or other control byte in a line only sends the
    // list the slower way.) They are counted a block at a time into a narrow counter,
    // which the compiler turns into many bytes a step.
    const std::string_view text = list.TextView();
    std::size_t low = 0;
    constexpr std::size_t kBlock = 1 << 16;
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
        const std::size_t end = std::min(text.size(), at + kBlock);
        unsigned block = 0;
        for (std::size_t i = at; i < end; ++i)
            block += static_cast<unsigned char>(text[i]) <= '\r';
        low += block;
    }
    return low == 2 * list.Count();
}

/// The file-name part without its extension: «src\A.pas» => «A».
std::string_view NameOnly(std::string_view path)
{
    return WithoutExtension(FileNameView(path));
}

bool IsDcr(std::string_view name)
{
    const std::string_view ext = name.substr(WithoutExtension(name).size());
    return UpperCase(AnsiString(ext)) == ".DCR";
}

/// A value of the project template, written to the project file piece by piece when
/// the template asks for it: the long ones are never held whole.
class ProjectValue {
public:
    virtual std::size_t Size() const = 0;
    virtual void Write(LineWriter& out) const = 0;

protected:
    ~ProjectValue() = default;
};

class TextValue final : public ProjectValue {
public:
    explicit TextValue(std::string_view text) : text_(text) {}
    std::size_t Size() const override { return text_.size(); }
    void Write(LineWriter& out) const override { out.Append(text_); }

private:
    std::string_view text_;
};

/// A first name, then the names of a list with their extension replaced, each after a
/// blank: «Pkg.obj src\A.obj B.obj». This is the trimmed join of every name followed
/// by a blank: as each name ends in its extension, trimming the join only ever takes
/// from the front of the first name and the blank after the last one.
class NameList final : public ProjectValue {
public:
    NameList(const AnsiString& first, const TStringList& names, std::string_view ext, bool plain)
        : first_(TrimView(first)), names_(names), ext_(ext), plain_(plain)
    {
    }

    std::size_t Size() const override
    {
        std::size_t size = first_.size();
        for (std::size_t i = 0; i < names_.Count(); ++i)
            size += 1 + WithoutExtension(names_.View(i)).size() + ext_.size();
        return size;
    }

    void Write(LineWriter& out) const override
    {
        out.Append(first_);
        for (std::size_t i = 0; i < names_.Count() && !out.Full(); ++i) {
            const std::string_view stem = WithoutExtension(names_.View(i));
            if (plain_) {
                out.AppendPlain(" ", stem, ext_);
            } else {
                out.AppendPlain(" ");
                out.Append(stem);
                out.AppendPlain(ext_);
            }
        }
    }

private:
    AnsiString first_;
    const TStringList& names_;
    std::string_view ext_;
    bool plain_;
};

/// The FILELIST entries: the package main source and resource, the units, the
/// resources of the package source, the runtime package and the required packages,
/// each followed by a line break.
class FileList final : public ProjectValue {
public:
    FileList(const AnsiString& BaseName, const AnsiString& MainSource,
             const AnsiString& ResourceFile, const TStringList& ContainsList,
             const TStringList& ResourceList, const TStringList& RequiresList, bool plainContains,
             bool plainRequires)
        : baseName_(BaseName), mainSource_(MainSource), resourceFile_(ResourceFile),
          contains_(ContainsList), resources_(ResourceList), requires_(RequiresList),
          plainContains_(plainContains), plainResources_(PlainLines(ResourceList)),
          plainRequires_(plainRequires)
    {
    }

    std::size_t Size() const override
    {
        std::size_t size = 0;
        ForEachEntry([&size](std::string_view file, std::string_view fileExt, std::string_view unit,
                             std::string_view container, bool) {
            size += kEntryStart.size() + file.size() + fileExt.size() + kEntryUnit.size() +
                    unit.size() + kEntryContainer.size() + container.size() + kEntryEnd.size() + 2;
            return true;
        });
        return size;
    }

    void Write(LineWriter& out) const override
    {
        ForEachEntry([&out](std::string_view file, std::string_view fileExt, std::string_view unit,
                            std::string_view container, bool plain) {
            if (plain) {
                out.AppendPlain(kEntryStart, file, fileExt, kEntryUnit, unit, kEntryContainer,
                                container, kEntryEnd);
            } else {
                out.AppendPlain(kEntryStart);
                out.Append(file);
                out.AppendPlain(fileExt);
                out.AppendPlain(kEntryUnit);
                out.Append(unit);
                out.AppendPlain(kEntryContainer, container, kEntryEnd);
            }
            out.AppendLineBreak();
            return !out.Full();
        });
    }

private:
    /// Calls visit(file, fileExt, unit, container, plain) for every entry in order until
    /// it returns false; the file name is file followed by fileExt.
    template <class Visit> void ForEachEntry(Visit visit) const
    {
        if (!visit(mainSource_, "", baseName_, "CCompiler", false) ||
            !visit(resourceFile_, "", resourceFile_, "ResTool", false))
            return;
        for (std::size_t i = 0; i < contains_.Count(); ++i) {
            const std::string_view unit = contains_.View(i);
            if (!visit(unit, "", NameOnly(unit), "PascalCompiler", plainContains_))
                return;
        }
        for (std::size_t i = 0; i < resources_.Count(); ++i) {
            const std::string_view name = resources_.View(i);
            const bool going =
                IsDcr(name) ? visit(name, "", "", "DcrTool", plainResources_)
                            : visit(name, "", FileNameView(name), "ResTool", plainResources_);
            if (!going)
                return;
        }
        if (!visit("rtl", ".bpi", "rtl", "BpiTool", true))
            return;
        for (std::size_t i = 0; i < requires_.Count(); ++i) {
            const std::string_view name = requires_.View(i);
            if (!visit(WithoutExtension(FileNameView(name)), ".bpi", NameOnly(name), "BpiTool",
                       plainRequires_))
                return;
        }
    }

    const AnsiString& baseName_;
    const AnsiString& mainSource_;
    const AnsiString& resourceFile_;
    const TStringList& contains_;
    const TStringList& resources_;
    const TStringList& requires_;
    bool plainContains_;
    bool plainResources_;
    bool plainRequires_;
};

} // namespace

AnsiString FileEntry(const AnsiString& fileName, const AnsiString& unitName,
                     const char* containerId)
{
    const std::string_view container = containerId;
    AnsiString entry;
    entry.reserve(kEntryStart.size() + fileName.size() + kEntryUnit.size() + unitName.size() +
                  kEntryContainer.size() + container.size() + kEntryEnd.size());
    entry += kEntryStart;
    entry += fileName;
    entry += kEntryUnit;
    entry += unitName;
    entry += kEntryContainer;
    entry += container;
    entry += kEntryEnd;
    return entry;
}

void WriteProjectFile(const AnsiString& TemplatePath, const AnsiString& ProjectPath,
                      const AnsiString& BaseName, const AnsiString& PackageName,
                      const TStringList* ContainsList, const TStringList* RequiresList,
                      const TStringList* ResourceList, TStringList* TemplateLines)
{
    TemplateLines->LoadFromFile(TemplatePath);
    // A rejected template is found before the project file is created.
    const std::vector<TemplateStep> steps =
        ParseTemplate(TemplateLines->TextView(), 6, TemplatePath);

    // The names made from BaseName keep any dot it holds: my.pkg gives my.pkg.bpl, so
    // the project names the .cpp that is really written next to it.
    const AnsiString LibraryName = BaseName + ".bpl";
    const AnsiString ResourceFile = BaseName + ".res";
    const AnsiString MainSource = BaseName + ".cpp";

    const bool plainContains = PlainLines(*ContainsList);
    const bool plainRequires = PlainLines(*RequiresList);
    const TextValue libraryName(LibraryName);
    const NameList objectFiles(ChangeFileExt(PackageName, ".obj"), *ContainsList, ".obj",
                               plainContains);
    const TextValue resourceFile(ResourceFile);
    const NameList packageImports("rtl.bpi", *RequiresList, ".bpi", plainRequires);
    const TextValue mainSource(MainSource);
    const FileList fileEntries(BaseName, MainSource, ResourceFile, *ContainsList, *ResourceList,
                               *RequiresList, plainContains, plainRequires);
    const ProjectValue* const values[] = {&libraryName,    &objectFiles, &resourceFile,
                                          &packageImports, &mainSource,  &fileEntries};

    // The project text is the filled template with its line ends made CR LF, as the
    // line list would save it; it goes to the file as it is made.
    LineWriter out(ProjectPath);
    for (const TemplateStep& step : steps) {
        out.Append(step.literal);
        if (!step.hasValue)
            continue;
        const ProjectValue& value = *values[step.value];
        // Only a width needs the size, and the size of a long list costs a pass over it.
        const std::size_t padding = step.width > 0 ? step.Padding(value.Size()) : 0;
        if (!step.leftJustify)
            out.AppendBlanks(padding);
        if (step.hasPrecision)
            out.SetLimit(step.precision);
        value.Write(out);
        out.SetLimit(LineWriter::kNoLimit);
        if (step.leftJustify)
            out.AppendBlanks(padding);
    }
    out.Close();
}
