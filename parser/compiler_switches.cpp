#include "parser/compiler_switches.h"

#include <cstddef>
#include <string_view>

namespace {

/// The switches C++ Builder 6's Pascal compiler takes, by letter.
constexpr std::string_view kSwitchLetters = "ABCDGHIJLMOPQRTUVWXYZ";

/// The long directive names of the switches that are on or off, with their letter.
struct NamedSwitch {
    const char* name;
    char letter;
};

constexpr NamedSwitch kNamedSwitches[] = {
    {"ASSERTIONS", 'C'},     {"BOOLEVAL", 'B'},        {"DEBUGINFO", 'D'},
    {"EXTENDEDSYNTAX", 'X'}, {"IMPORTEDDATA", 'G'},    {"IOCHECKS", 'I'},
    {"LOCALSYMBOLS", 'L'},   {"LONGSTRINGS", 'H'},     {"OPENSTRINGS", 'P'},
    {"OPTIMIZATION", 'O'},   {"OVERFLOWCHECKS", 'Q'},  {"RANGECHECKS", 'R'},
    {"SAFEDIVIDE", 'U'},     {"STACKFRAMES", 'W'},     {"TYPEDADDRESS", 'T'},
    {"TYPEINFO", 'M'},       {"VARSTRINGCHECKS", 'V'}, {"WRITEABLECONST", 'J'},
};

/// "+" for ON, "-" for OFF, "" for anything else.
const char* OnOff(std::string_view word, UpperMapping upper)
{
    if (EqualsUpperCase(word, "ON", upper))
        return "+";
    if (EqualsUpperCase(word, "OFF", upper))
        return "-";
    return "";
}

/// The first word of a directive's argument: «ON» of « ON }».
std::string_view FirstWord(std::string_view argument)
{
    argument = TrimView(argument);
    std::size_t end = 0;
    while (end < argument.size() && static_cast<unsigned char>(argument[end]) > ' ' &&
           argument[end] != '}')
        ++end;
    return argument.substr(0, end);
}

/// The 'Y' setting after a change to the reference or the definition information: full
/// references hold the definitions, and the definitions alone are "D".
const char* SymbolInfo(const AnsiString& now, bool references, bool on)
{
    if (references)
        return on ? "+" : (now == "-" ? "-" : "D");
    return on ? (now == "+" ? "+" : "D") : "-";
}

} // namespace

bool SetSwitch(CompilerSwitches& switches, char letter, std::string_view setting)
{
    if (kSwitchLetters.find(letter) == std::string_view::npos)
        return false;
    const bool onOff = setting == "+" || setting == "-";
    const bool valid =
        (letter == 'A' &&
         (onOff || setting == "1" || setting == "2" || setting == "4" || setting == "8")) ||
        (letter == 'Z' && (onOff || setting == "1" || setting == "2" || setting == "4")) ||
        (letter == 'Y' && (onOff || setting == "D")) ||
        (letter != 'A' && letter != 'Z' && letter != 'Y' && onOff);
    if (valid)
        SwitchOf(switches, letter) = AnsiString(setting);
    return valid;
}

bool SetLetterSwitches(CompilerSwitches& switches, std::string_view text, UpperMapping upper)
{
    CompilerSwitches set = switches;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = TrimView(text.substr(0, comma));
        if (item.size() < 2)
            return false;
        const char letter = static_cast<char>(upper(static_cast<unsigned char>(item[0])));
        std::string_view setting = item.substr(1);
        const char d =
            letter == 'Y' ? static_cast<char>(upper(static_cast<unsigned char>(setting[0]))) : '\0';
        if (!SetSwitch(set, letter, d == 'D' && setting.size() == 1 ? "D" : setting))
            return false;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    switches = set;
    return true;
}

bool SetNamedSwitch(CompilerSwitches& switches, std::string_view name, std::string_view argument,
                    UpperMapping upper)
{
    const std::string_view word = FirstWord(argument);
    const char* const onOff = OnOff(word, upper);
    if (EqualsUpperCase(name, "ALIGN", upper))
        return SetSwitch(switches, 'A', *onOff ? onOff : word);
    if (EqualsUpperCase(name, "MINENUMSIZE", upper))
        return SetSwitch(switches, 'Z', word);
    const bool references = EqualsUpperCase(name, "REFERENCEINFO", upper);
    if (references || EqualsUpperCase(name, "DEFINITIONINFO", upper)) {
        if (!*onOff)
            return false;
        AnsiString& y = SwitchOf(switches, 'Y');
        y = SymbolInfo(y, references, *onOff == '+');
        return true;
    }
    for (const NamedSwitch& named : kNamedSwitches) {
        if (EqualsUpperCase(name, named.name, upper))
            return *onOff && SetSwitch(switches, named.letter, onOff);
    }
    return false;
}

void OverlaySwitches(CompilerSwitches& under, const CompilerSwitches& over)
{
    for (std::size_t at = 0; at < under.size(); ++at) {
        if (!over[at].empty())
            under[at] = over[at];
    }
}

std::optional<std::uint32_t> ParseDelphiNumber(std::string_view text)
{
    text = TrimView(text);
    unsigned base = 10;
    if (!text.empty() && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        number = number * base + digit;
        if (number > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}
