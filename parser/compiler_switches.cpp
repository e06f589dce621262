#include "parser/compiler_switches.h"

#include "text/letter_case.h"
#include "text/trim.h"

#include <cstddef>
#include <string_view>

namespace {

/// The switches C++ Builder 6's Pascal compiler takes, by letter.
constexpr std::string_view kSwitchLetters = "ABCDGHIJLMOPQRTUVWXYZ";

/// The long directive names of the switches that are on or off, with their letter.
struct NamedSwitch {
    std::string_view name; // its length known, so that a name of another is passed at once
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

/// True when letter is a switch that takes setting: '+' or '-' for every switch, a size
/// for 'A' and 'Z', 'D' for 'Y'.
bool ValidSetting(char letter, std::string_view setting)
{
    if (!IsSwitchLetter(letter))
        return false;
    if (setting == "+" || setting == "-")
        return true;
    if (letter == 'A')
        return setting == "1" || setting == "2" || setting == "4" || setting == "8";
    if (letter == 'Z')
        return setting == "1" || setting == "2" || setting == "4";
    return letter == 'Y' && setting == "D";
}

} // namespace

bool IsSwitchLetter(char letter)
{
    return kSwitchLetters.find(letter) != std::string_view::npos;
}

bool SetSwitch(CompilerSwitches& switches, char letter, std::string_view setting)
{
    if (!ValidSetting(letter, setting))
        return false;
    SwitchOf(switches, letter) = AnsiString(setting);
    return true;
}

bool SetLetterSwitches(CompilerSwitches& switches, std::string_view text, UpperMapping upper)
{
    // Every item is checked before any is set: one that is no switch leaves all unset.
    for (int pass = 0; pass < 2; ++pass) {
        std::string_view rest = text;
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = TrimView(rest.substr(0, comma));
            if (item.size() < 2)
                return false;
            const char letter = static_cast<char>(upper(static_cast<unsigned char>(item[0])));
            const std::string_view setting =
                letter == 'Y' && item.size() == 2 &&
                        upper(static_cast<unsigned char>(item[1])) == 'D'
                    ? std::string_view("D")
                    : item.substr(1);
            if (!ValidSetting(letter, setting))
                return false;
            if (pass == 1)
                SwitchOf(switches, letter) = AnsiString(setting);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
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
