// The whole conversion from source bytes and template bytes to the two output files. The
// input is the package source, then "\0TEMPLATE\0" and the template; without that mark a
// six-line template is used. The files live in a private folder on a memory file system,
// with one program folder for each of the two templates below.
//
// Each input is converted twice: once with a probe template that puts every value on
// lines of its own, to check the values against the model's reading of the source, and
// once with the fuzzed template, whose project file must be the model's filling of it
// with those values, or nothing at all when the template is rejected. Sources and
// templates may be UTF-16 or UTF-32; a character of them that cannot be read must stop
// the run exactly when the model finds it in what is written, and so must a control byte
// in a value written for XML.

#include "model.h"

#include "app/convert.h"
#include "app/credits.h"
#include "app/system.h"
#include "platform/platform.h"
#include "text/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder;

void Require(bool condition, const char* what, const std::string& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

std::string Path(const char* name)
{
    return g_folder + "/" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "cannot write", path);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Require(static_cast<bool>(in), "cannot read", path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void RemoveOutputs()
{
    std::remove(Path("P.bpk").c_str());
    std::remove(Path("P.cpp").c_str());
}

void RemoveFolder()
{
    for (const char* name : {"P.dpk", "P.bpk", "P.cpp", "probe/defpackage.bpt", "probe",
                             "fuzzed/defpackage.bpt", "fuzzed"})
        std::remove(Path(name).c_str());
    rmdir(g_folder.c_str());
}

/// Converts P.dpk with the template in the program folder programFolder.
void Convert(const char* programFolder)
{
    System system = TheSystem();
    system.templatePath = Path(programFolder) + "/defpackage.bpt";
    ConvertPackage(MakeRunNames(Path("P"), platform::IsLeadByte), system);
}

/// The package main source: sixteen lines, the same for every package.
void CheckPackageMainSource()
{
    const std::string text = ReadBytes(Path("P.cpp"));
    const std::vector<std::string> lines = model::SplitLines(text);
    Require(text == model::JoinLines(lines) && lines.size() == 16 &&
                lines[0] == "//" + std::string(75, '-') && lines[1] == "// " + SourceCreditLine() &&
                lines[14] == "}",
            "package main source is not the fixed text", text);
}

/// The message of a character that cannot be read, in the named file.
std::string ConvertMessage(const char* name)
{
    return "Cannot convert file " + Path(name) + " to code page 65001";
}

/// True when the message is that of value number of the source, which XML cannot hold.
bool ValueMessage(const std::string& message, std::size_t number)
{
    const std::string head = Path("P.dpk") + ": value " + std::to_string(number) + ", ";
    return message.compare(0, head.size(), head) == 0 &&
           message.find("which XML does not allow") != std::string::npos;
}

/// The values with every character that cannot be read taken out.
std::vector<std::string> WithoutUnreadable(std::vector<std::string> values)
{
    for (std::string& value : values)
        value.erase(std::remove(value.begin(), value.end(), model::kModelUnreadable), value.end());
    return values;
}

/// Converts with the probe template, which puts every value on lines of its own, checks
/// the values against the model's reading of the same source and returns them. A
/// character that cannot be read in any value stops the run, and nothing is written.
std::vector<std::string> CheckValues(const std::string& source)
{
    RemoveOutputs();
    const std::string text = model::FileText(source);
    const std::vector<std::string> values = model::ProjectValues("P", model::ParsePackage(text));
    const bool unreadable = model::HasUnreadable(text) && values != WithoutUnreadable(values);
    std::size_t forbidden = 0; // the first value XML cannot hold, as the probe writes them
    for (std::size_t i = 6; i < values.size() && !forbidden; ++i)
        forbidden = model::ForbiddenInXml(values[i], i) ? i + 1 : 0;
    try {
        Convert("probe");
    } catch (const EValueError& e) {
        Require(forbidden && ValueMessage(e.what(), forbidden),
                "a value the model writes was refused", e.what());
        Require(!Exists(Path("P.bpk")) && !Exists(Path("P.cpp")),
                "a refused value still wrote a file", source);
        return values;
    } catch (const EConvertError& e) {
        Require(!forbidden, "a value XML cannot hold was written", source);
        Require(unreadable && e.what() == ConvertMessage("P.dpk"),
                "a source the model reads whole cannot be converted", e.what());
        Require(!Exists(Path("P.bpk")) && !Exists(Path("P.cpp")),
                "a source that cannot be converted still wrote a file", source);
        return values;
    }
    Require(!unreadable, "a character that cannot be read was written", source);
    Require(!forbidden, "a value XML cannot hold was written", source);
    CheckPackageMainSource();
    // Value 15 takes the source's library prefix and suffix, which the model does not
    // read: the probe writes a dash in its place.
    std::string expected;
    for (std::size_t i = 0; i < values.size(); ++i)
        expected += (i == 14 ? std::string("-") : values[i]) + "\n";
    Require(ReadBytes(Path("P.bpk")) == model::Normalise(expected),
            "project values differ from the model", source);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern =
        (Exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/quillan-fuzz-XXXXXX");
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_folder = pattern;
    std::atexit(RemoveFolder);
    for (const char* folder : {"probe", "fuzzed"}) {
        if (mkdir(Path(folder).c_str(), 0700) != 0) {
            std::perror("mkdir");
            std::exit(1);
        }
    }
    WriteBytes(Path("probe/defpackage.bpt"),
               "%s\n%s\n%s\n%s\n%s\n%s\n%7$s\n%8$s\n%9$s\n%10$s\n%11$s\n%12$s\n%13$s\n%14$s\n"
               "-\n%16$s\n%17$s");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string mark("\0TEMPLATE\0", 10);
    const std::size_t at = input.find(mark);
    const std::string source = input.substr(0, at);
    const std::string templateText = at == std::string::npos
                                         ? "A=%s\nB=%s\nC=%s\nD=%s\nE=%s\nF=%s\n"
                                         : input.substr(at + mark.size());

    // The formatter sees the template after the line list has read it: the file's text up
    // to its first NUL, every line ending in CR LF.
    const std::string templateFileText = model::FileText(templateText);
    const bool templateUnreadable = model::HasUnreadable(templateFileText);
    std::vector<model::Piece> pieces;
    const bool accepted = model::ParseTemplate(model::Normalise(templateFileText), 23, pieces);
    // Value 15 takes the source's library prefix and suffix, and values 18 to 23 its switch
    // directives and options file, which the model does not read: such a template is only
    // checked for its rejection.
    const bool beyondModel = std::any_of(pieces.begin(), pieces.end(), [](const model::Piece& p) {
        return p.isValue && (p.value == 14 || p.value >= 17);
    });
    if (accepted && beyondModel)
        return 0;
    // A huge padding is valid, but only costs memory here; the formatter fills the
    // conversions before a rejected one, so those count too.
    if (model::LargestWidth(pieces) > 100000)
        return 0;

    WriteBytes(Path("P.dpk"), source);
    WriteBytes(Path("fuzzed/defpackage.bpt"), templateText);
    const std::vector<std::string> values = CheckValues(source);
    // A character of the source that cannot be read stops the run when the template
    // writes it: then the project differs from the one without it.
    const bool sourceUnreadable =
        accepted && model::HasUnreadable(model::FileText(source)) &&
        model::Fill(pieces, values, 6) != model::Fill(pieces, WithoutUnreadable(values), 6);
    // A value XML cannot hold fails the run where an accepted template first writes it.
    const std::size_t forbidden = accepted ? model::FirstForbidden(pieces, values) : 0;

    RemoveOutputs();
    try {
        Convert("fuzzed");
        Require(!templateUnreadable, "a template that cannot be read was used", templateText);
        Require(accepted, "accepted a template the model rejects", templateText);
        Require(!sourceUnreadable, "a character that cannot be read was written", source);
        Require(!forbidden, "a value XML cannot hold was written", source);
        Require(ReadBytes(Path("P.bpk")) == model::Normalise(model::Fill(pieces, values, 6)),
                "project file differs from the model", templateText);
        CheckPackageMainSource();
    } catch (const EValueError& e) {
        Require(!templateUnreadable && forbidden && ValueMessage(e.what(), forbidden),
                "a refused value the model does not expect", e.what());
        Require(!Exists(Path("P.bpk")) && !Exists(Path("P.cpp")),
                "a refused value still wrote a file", e.what());
    } catch (const EConvertError& e) {
        const std::string message = e.what();
        Require(templateUnreadable
                    ? message == ConvertMessage("fuzzed/defpackage.bpt")
                    : !forbidden && sourceUnreadable && message == ConvertMessage("P.dpk"),
                "a conversion error the model does not expect", message);
        Require(!Exists(Path("P.bpk")) && !Exists(Path("P.cpp")),
                "a failed conversion still wrote a file", message);
    } catch (const ETemplateError& e) {
        Require(!templateUnreadable && !accepted, "rejected a template the model accepts",
                e.what());
        Require(!Exists(Path("P.bpk")) && !Exists(Path("P.cpp")),
                "a rejected template still wrote a file", e.what());
    }
    Require(ReadBytes(Path("P.dpk")) == source &&
                ReadBytes(Path("fuzzed/defpackage.bpt")) == templateText,
            "the conversion changed its inputs", source);
    return 0;
}
