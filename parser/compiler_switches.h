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

/// Sets a switch as its letter and setting give it, when the setting is one the letter
/// takes: '+' or '-' for every switch of C++ Builder 6's Pascal compiler, a size for 'A'
/// (1, 2, 4, 8) and 'Z' (1, 2, 4), 'D' for 'Y'. Returns false, changing nothing, for any
/// other letter or setting.
///   ('A', «4») => A4,  ('Y', «D») => YD,  ('A', «3») => false,  ('K', «+») => false
bool SetSwitch(CompilerSwitches& switches, char letter, std::string_view setting);

/// Sets the switches of a directive in its one-letter form, given its text after the
/// '$': one switch or several after commas, blanks around each allowed. Returns false,
/// changing nothing, when the text is no such directive: «R *.res», «I inc.inc».
///   «A+,B-» => A+ B-,  «Z4» => Z4,  «R+» => R+,  «R *.res» => false
bool SetLetterSwitches(CompilerSwitches& switches, std::string_view text, UpperMapping upper);

/// Sets the switch a directive of a long name sets, given its name and the text after
/// it: «OPTIMIZATION», « ON» sets O+; «ALIGN», « 4» A4; «REFERENCEINFO» and
/// «DEFINITIONINFO» together decide 'Y' (+, D or -). Returns false for a name that is no
/// switch, or a setting the switch does not take.
bool SetNamedSwitch(CompilerSwitches& switches, std::string_view name, std::string_view argument,
                    UpperMapping upper);

/// Each switch of over set where it is set, the others kept from under.
void OverlaySwitches(CompilerSwitches& under, const CompilerSwitches& over);

/// A 32-bit number as Delphi writes one: decimal, or hexadecimal after '$' or "0x".
/// Nothing for any other text or a number beyond 32 bits.
///   «$48000000» => 0x48000000,  «4194304» => 0x400000,  «$» => none
std::optional<std::uint32_t> ParseDelphiNumber(std::string_view text);
