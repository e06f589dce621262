#include "parser/options_file.h"

#include "text/letter_case.h"
#include "text/text_reader.h"
#include "text/trim.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

/// An options file as it is read: its values, and its lists as they grow.
struct OptionsReading {
    explicit OptionsReading(UpperMapping upper_)
        : upper(upper_), unitFolders(upper_), includeFolders(upper_), conditionals(upper_),
          macroFolders(upper_)
    {
    }
    UpperMapping upper;
    DelphiOptions options;
    UniqueNames unitFolders;
    UniqueNames includeFolders;
    UniqueNames conditionals;
    UniqueNames macroFolders;
};

/// Calls add with each item of a ';' list, trimmed and without the quotes around it; an
/// empty item is dropped.
template <class Add> void ForEachItem(std::string_view items, Add add)
{
    while (!items.empty()) {
        const std::size_t semicolon = items.find(';');
        std::string item(TrimView(items.substr(0, semicolon)));
        item.erase(std::remove(item.begin(), item.end(), '"'), item.end());
        const std::string_view trimmed = TrimView(item);
        if (!trimmed.empty())
            add(trimmed);
        if (semicolon == std::string_view::npos)
            break;
        items.remove_prefix(semicolon + 1);
    }
}

/// Adds the folders of a ';' list: those that name a macro, such as $(DELPHI), to the
/// macro folders, the others to each of targets.
void AddFolders(OptionsReading& reading, std::string_view folders,
                std::initializer_list<UniqueNames*> targets)
{
    ForEachItem(folders, [&](std::string_view folder) {
        if (folder.find("$(") != std::string_view::npos) {
            reading.macroFolders.Add(folder);
            return;
        }
        for (UniqueNames* target : targets)
            target->Add(folder);
    });
}

/// Adds the symbols of a ';' list.
void AddSymbols(OptionsReading& reading, std::string_view symbols)
{
    ForEachItem(symbols, [&](std::string_view symbol) { reading.conditionals.Add(symbol); });
}

/// The setting a [Compiler] value gives a switch: 0 off and 1 on, a size for 'A' and
/// 'Z', and for 'Y' 1 the definitions alone and 2 the references too.
///   ('O', «1») => «+»,  ('A', «8») => «8»,  ('Y', «1») => «D»
std::string_view DofSetting(char letter, std::string_view value)
{
    if (value == "0")
        return "-";
    if (letter == 'Y')
        return value == "1" ? "D" : value == "2" ? "+" : "?";
    if (letter == 'A' || letter == 'Z')
        return value;
    return value == "1" ? "+" : "?";
}

/// The sections of the IDE's INI file that the tool reads.
enum class DofSection { Other, Compiler, Linker, Directories, VersionInfo, VersionKeys };

/// The section a section line names, in any case; told once for all its lines.
DofSection SectionNamed(std::string_view name, UpperMapping upper)
{
    const auto is = [&](const char* section) { return EqualsUpperCase(name, section, upper); };
    return is("Compiler")            ? DofSection::Compiler
           : is("Linker")            ? DofSection::Linker
           : is("Directories")       ? DofSection::Directories
           : is("Version Info")      ? DofSection::VersionInfo
           : is("Version Info Keys") ? DofSection::VersionKeys
                                     : DofSection::Other;
}

/// Reads one line of the IDE's INI file in section; false when it cannot be read.
bool ReadDofLine(OptionsReading& reading, DofSection section, std::string_view line)
{
    DelphiOptions& options = reading.options;
    const UpperMapping upper = reading.upper;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    const std::string_view key = TrimView(line.substr(0, equals));
    const std::string_view value = TrimView(line.substr(equals + 1));
    const auto is = [&](std::string_view a, const char* b) { return EqualsUpperCase(a, b, upper); };
    const bool unreadable = line.find(kUnreadable) != std::string_view::npos;
    if (section == DofSection::Compiler) {
        if (key.size() != 1)
            return true;
        const char letter = static_cast<char>(upper(static_cast<unsigned char>(key[0])));
        // The other letters are switches of older compilers that the IDE still writes.
        if (!IsSwitchLetter(letter))
            return true;
        return SetSwitch(options.switches, letter, DofSetting(letter, value));
    }
    if (section == DofSection::Linker && is(key, "ImageBase")) {
        options.imageBase = ParseDelphiNumber(value);
        return options.imageBase.has_value();
    }
    if (section == DofSection::Directories && is(key, "SearchPath")) {
        AddFolders(reading, value, {&reading.unitFolders, &reading.includeFolders});
        return !unreadable;
    }
    if (section == DofSection::Directories && is(key, "Conditionals")) {
        AddSymbols(reading, value);
        return !unreadable;
    }
    if (section == DofSection::VersionInfo || section == DofSection::VersionKeys) {
        auto& entries =
            section == DofSection::VersionInfo ? options.versionInfo : options.versionKeys;
        entries.emplace_back(key, value);
        return !unreadable;
    }
    return true;
}

/// Reads one switch line of the command-line compiler's options; false when it cannot
/// be read.
bool ReadCfgLine(OptionsReading& reading, std::string_view line)
{
    DelphiOptions& options = reading.options;
    const UpperMapping upper = reading.upper;
    if (line.size() < 2 || line[0] != '-')
        return false;
    const char option = static_cast<char>(upper(static_cast<unsigned char>(line[1])));
    const std::string_view value = line.substr(2);
    const bool unreadable = line.find(kUnreadable) != std::string_view::npos;
    switch (option) {
    case 'U':
        AddFolders(reading, value, {&reading.unitFolders});
        return !unreadable;
    case 'I':
        AddFolders(reading, value, {&reading.includeFolders});
        return !unreadable;
    case 'D':
        AddSymbols(reading, value);
        return !unreadable;
    case 'K':
        options.imageBase = ParseDelphiNumber(value);
        return options.imageBase.has_value();
    case '$':
        // The stack sizes, «-$M16384,1048576», are no switch the tool takes.
        SetLetterSwitches(options.switches, value, upper);
        return true;
    default:
        return true;
    }
}

} // namespace

DelphiOptions ParseOptionsFile(std::string_view text, OptionsForm form, UpperMapping upper)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    OptionsReading reading(upper);
    DofSection section = DofSection::Other;
    // The lines are split here, not by LineReader: kUnreadable is a NUL, and a line that
    // holds one must be seen, not end the text.
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        // find_first_of would look the two line ends up at each byte.
        const auto lineEnd =
            std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t end = lineEnd == text.end()
                                    ? std::string_view::npos
                                    : static_cast<std::size_t>(lineEnd - text.begin());
        const std::string_view line = TrimView(text.substr(0, end));
        const bool crlf = end != std::string_view::npos && text[end] == '\r' &&
                          end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (crlf ? 2 : 1));
        if (line.empty() || line[0] == ';')
            continue;
        bool read = true;
        if (form == OptionsForm::Cfg) {
            read = ReadCfgLine(reading, line);
        } else if (line[0] == '[') {
            read = line.back() == ']';
            section = SectionNamed(TrimView(line.substr(1, line.size() - 2)), upper);
        } else {
            read = ReadDofLine(reading, section, line);
        }
        if (!read) {
            reading.options.badLine = number;
            return std::move(reading.options);
        }
    }
    DelphiOptions& options = reading.options;
    options.unitFolders = std::move(reading.unitFolders.names);
    options.includeFolders = std::move(reading.includeFolders.names);
    options.conditionals = std::move(reading.conditionals.names);
    options.macroFolders = std::move(reading.macroFolders.names);
    return std::move(options);
}
