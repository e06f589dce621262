#include "parser/options_file.h"

#include "text/text_reader.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

/// Adds each item of a ';' list to list, trimmed, without the quotes around it and each
/// once in any case; an empty item is dropped.
void AddListItems(TStringList& list, std::string_view items, UpperMapping upper)
{
    while (!items.empty()) {
        const std::size_t semicolon = items.find(';');
        std::string item(TrimView(items.substr(0, semicolon)));
        item.erase(std::remove(item.begin(), item.end(), '"'), item.end());
        const std::string_view trimmed = TrimView(item);
        bool known = trimmed.empty();
        for (const AnsiString& earlier : list)
            known = known || EqualsUpperCase(earlier, trimmed, upper);
        if (!known)
            list.emplace_back(trimmed);
        if (semicolon == std::string_view::npos)
            break;
        items.remove_prefix(semicolon + 1);
    }
}

/// Adds the folders of a ';' list: those that name a macro, such as $(DELPHI), to
/// macroFolders, the others to each of targets.
void AddFolders(DelphiOptions& options, std::string_view folders,
                std::initializer_list<TStringList*> targets, UpperMapping upper)
{
    TStringList items;
    AddListItems(items, folders, upper);
    for (const AnsiString& folder : items) {
        if (folder.find("$(") != AnsiString::npos) {
            AddListItems(options.macroFolders, folder, upper);
            continue;
        }
        for (TStringList* target : targets)
            AddListItems(*target, folder, upper);
    }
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

/// The letters the tool has no use for: switches of older compilers that the IDE still
/// writes.
bool IsObsoleteLetter(char letter)
{
    return letter == 'E' || letter == 'F' || letter == 'K' || letter == 'N' || letter == 'S';
}

/// Reads one line of the IDE's INI file in section; false when it cannot be read.
bool ReadDofLine(DelphiOptions& options, std::string_view section, std::string_view line,
                 UpperMapping upper)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    const std::string_view key = TrimView(line.substr(0, equals));
    const std::string_view value = TrimView(line.substr(equals + 1));
    const auto is = [&](std::string_view a, const char* b) { return EqualsUpperCase(a, b, upper); };
    const bool unreadable = value.find(kUnreadable) != std::string_view::npos;
    if (is(section, "Compiler")) {
        if (key.size() != 1)
            return true;
        const char letter = static_cast<char>(upper(static_cast<unsigned char>(key[0])));
        if (letter < 'A' || letter > 'Z' || IsObsoleteLetter(letter))
            return true;
        return SetSwitch(options.switches, letter, DofSetting(letter, value));
    }
    if (is(section, "Linker") && is(key, "ImageBase")) {
        options.imageBase = ParseDelphiNumber(value);
        return options.imageBase.has_value();
    }
    if (is(section, "Directories") && is(key, "SearchPath")) {
        AddFolders(options, value, {&options.unitFolders, &options.includeFolders}, upper);
        return !unreadable;
    }
    if (is(section, "Directories") && is(key, "Conditionals")) {
        AddListItems(options.conditionals, value, upper);
        return !unreadable;
    }
    if (is(section, "Version Info") || is(section, "Version Info Keys")) {
        auto& entries = is(section, "Version Info") ? options.versionInfo : options.versionKeys;
        entries.emplace_back(key, value);
        return !unreadable && key.find(kUnreadable) == std::string_view::npos;
    }
    return true;
}

/// Reads one switch line of the command-line compiler's options; false when it cannot
/// be read.
bool ReadCfgLine(DelphiOptions& options, std::string_view line, UpperMapping upper)
{
    if (line.size() < 2 || line[0] != '-')
        return false;
    const char option = static_cast<char>(upper(static_cast<unsigned char>(line[1])));
    const std::string_view value = line.substr(2);
    const bool unreadable = value.find(kUnreadable) != std::string_view::npos;
    switch (option) {
    case 'U':
        AddFolders(options, value, {&options.unitFolders}, upper);
        return !unreadable;
    case 'I':
        AddFolders(options, value, {&options.includeFolders}, upper);
        return !unreadable;
    case 'D':
        AddListItems(options.conditionals, value, upper);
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
    DelphiOptions options;
    LineReader lines(text);
    std::string_view raw;
    std::string_view section;
    for (std::size_t number = 1; lines.Next(raw); ++number) {
        const std::string_view line = TrimView(raw);
        if (line.empty() || line[0] == ';')
            continue;
        bool read = true;
        if (form == OptionsForm::Cfg)
            read = ReadCfgLine(options, line, upper);
        else if (line[0] == '[') {
            read = line.back() == ']';
            section = TrimView(line.substr(1, line.size() - 2));
        } else
            read = ReadDofLine(options, section, line, upper);
        if (!read) {
            options.badLine = number;
            return options;
        }
    }
    return options;
}
