#pragma once

#include "parser/compiler_switches.h"
#include "text/code_page.h"
#include "text/string_list.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

/// One line of an INI section: its key and its value.
using IniEntry = std::pair<AnsiString, AnsiString>;

/// What Delphi's options file beside a package source says about building it. The
/// output folders are never taken: they are Delphi's own.
struct DelphiOptions {
    CompilerSwitches switches;
    TStringList unitFolders; // where units are searched, in order, each once, as written
    TStringList includeFolders; // where {$I} files are searched, as unitFolders
    TStringList conditionals; // the symbols defined, in order, each once in any case
    std::optional<std::uint32_t> imageBase;
    std::vector<IniEntry> versionInfo; // the [Version Info] lines, in order
    std::vector<IniEntry> versionKeys; // the [Version Info Keys] lines, in order
    TStringList macroFolders; // folders left out because they name a macro: «$(DELPHI)\Lib»
    std::size_t badLine = 0; // the first line that could not be read, from 1; 0 for none
};

/// The two forms of the options file.
enum class OptionsForm {
    Dof, // the IDE's INI file
    Cfg, // the command-line compiler's switches, one a line
};

/// Parses an options file's text, passing over what the tool does not take. A line it
/// cannot read (neither section, key nor comment; no '-' switch; a value it does not know;
/// kUnreadable in a line it takes) sets badLine, and the other values are not to be used.
///   Dof: «[Directories]» «SearchPath=..\inc;$(DELPHI)\Lib» «Conditionals=RELEASE»
///        => unitFolders = includeFolders = {..\inc}, macroFolders {$(DELPHI)\Lib},
///           conditionals {RELEASE}
///   Cfg: «-$O+» «-U"build"» «-K$00400000» => O+, unitFolders {build}, imageBase 0x400000
DelphiOptions ParseOptionsFile(std::string_view text, OptionsForm form, UpperMapping upper);
