#pragma once

#include "text/code_page.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

/// The Pascal compiler's switches, by letter, 'A' at 0 to 'Z' at 25: what follows the
/// letter in the form PFLAGS writes it ("+", "-", "8", "D"), "" where nothing sets it.
///   {$OPTIMIZATION ON} => ['O'] = "+",  {$ALIGN 4} => ['A'] = "4",  {$YD} => ['Y'] = "D"
using CompilerSwitches = std::array<AnsiString, 26>;

/// The text of switch letter in switches: "+" for 'O' in {$O+}.
inline AnsiString& SwitchOf(CompilerSwitches& switches, char letter)
{
    return switches[static_cast<std::size_t>(letter - 'A')];
}

/// True for the letter of a switch of C++ Builder 6's Pascal compiler: one of
/// «ABCDGHIJLMOPQRTUVWXYZ», in upper case.
bool IsSwitchLetter(char letter);

/// Sets a switch when the letter takes the setting: '+' or '-' for every switch, a size
/// for 'A' (1, 2, 4, 8) and 'Z' (1, 2, 4), 'D' for 'Y'; else false, changing nothing.
///   ('A', «4») => A4,  ('Y', «D») => YD,  ('A', «3») => false,  ('K', «+») => false
bool SetSwitch(CompilerSwitches& switches, char letter, std::string_view setting);

/// Sets the switches of a one-letter directive, given its text after the '$': one or
/// several after commas, blanks allowed; false, changing nothing, for any other text.
///   «A+,B-» => A+ B-,  «Z4» => Z4,  «R+» => R+,  «R *.res» => false
bool SetLetterSwitches(CompilerSwitches& switches, std::string_view text, UpperMapping upper);

/// Sets the switch of a long-named directive, given its name and the text after it
/// («REFERENCEINFO» and «DEFINITIONINFO» decide 'Y' together); false for a name that is
/// no switch or a setting it does not take.
///   («OPTIMIZATION», « ON») => O+,  («ALIGN», « 4») => A4
bool SetNamedSwitch(CompilerSwitches& switches, std::string_view name, std::string_view argument,
                    UpperMapping upper);

/// Each switch of over set where it is set, the others kept from under.
void OverlaySwitches(CompilerSwitches& under, const CompilerSwitches& over);

/// A 32-bit number as Delphi writes one: decimal, or hexadecimal after '$' or "0x".
/// Nothing for any other text or a number beyond 32 bits.
///   «$48000000» => 0x48000000,  «4194304» => 0x400000,  «$» => none
std::optional<std::uint32_t> ParseDelphiNumber(std::string_view text);
