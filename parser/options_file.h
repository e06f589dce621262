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

/// Reads an options file's text. A line it cannot read (an INI line that is neither a
/// section, a key nor a comment; a switch line that does not begin with '-'; a value the
/// tool takes that is no number or setting it knows; a character that could not be
/// read, kUnreadable, in a line the tool takes) sets badLine, and the other values are
/// then not to be used. Nothing else is an error: keys and switches the tool does not
/// take are passed over.
///   Dof: «[Directories]» «SearchPath=..\inc;$(DELPHI)\Lib» «Conditionals=RELEASE»
///        => unitFolders = includeFolders = {..\inc}, macroFolders {$(DELPHI)\Lib},
///           conditionals {RELEASE}
///   Cfg: «-$O+» «-U"build"» «-K$00400000» => O+, unitFolders {build}, imageBase 0x400000
DelphiOptions ParseOptionsFile(std::string_view text, OptionsForm form, UpperMapping upper);
