#pragma once

#include "output/project_file.h"
#include "parser/options_file.h"
#include "parser/package_source.h"
#include "text/code_page.h"
#include "text/string_list.h"
#include "text/text_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a run tells the user besides its result, each the text of one line after
/// "Warning: ". They never change the run's output or its exit status.
using Warnings = std::vector<AnsiString>;

/// The project file of a conversion and the warnings about its package source.
struct Project {
    AnsiString text;
    Warnings warnings;
    TStringList requiresList; // the packages the source requires, for a group's order
    TStringList wouldChange; // in a check, the outputs that a run would write anew
    AnsiString libraryName; // the library it makes, for a group's target
};

/// Where a run reads one project's package source and writes its project file.
struct ProjectPaths {
    AnsiString sourcePath; // the package source: the argument with ".dpk"
    AnsiString projectPath; // the project file, with ".bpk"
    AnsiString baseName; // the project's name: no folder, no extension
    AnsiString outputFolder; // where the outputs are written, ending in a delimiter; ""
                             // beside the source
};

/// A full path of the file system for a path as typed: platform::FullPath, or a stand-in.
using FullPathOf = std::string (*)(const std::string& path);

/// The full path of the folder of a path as typed, ending in its delimiter.
///   "d6/Z.dpk" from /w => "/w/d6/"
AnsiString FullFolderOf(const AnsiString& path, FullPathOf fullPath, LeadByteTest isLeadByte);

/// Where a project stands alone: beside its source when outputFolder is "", else written
/// from sourceFolder into projectFolder (full paths), its paths named from there.
ProjectPlace PlaceOf(std::string_view outputFolder, const AnsiString& sourceFolder,
                     const AnsiString& projectFolder, UpperMapping fileNameFold);

/// An options file read beside a package source.
struct OptionsFile {
    AnsiString path;
    FileText text;
    OptionsForm form = OptionsForm::Dof;
};

/// The names a source's options file may have, in the order they are looked for: ".dof",
/// then ".cfg"; where names are not case-blind, each in lower and then upper case.
///   "d6/Jcl.dpk" => d6/Jcl.dof, d6/Jcl.DOF, d6/Jcl.cfg, d6/Jcl.CFG
std::vector<AnsiString> OptionsFileNames(const AnsiString& sourcePath, bool caseBlind,
                                         LeadByteTest isLeadByte);

/// The options of a read options file; adds to warnings a line that cannot be read (then
/// nothing is given) and each folder left out because it names a macro.
DelphiOptions ReadOptions(const OptionsFile& file, UpperMapping upper, Warnings& warnings);

/// Two bytes that each stand for a character that could not be read (kUnreadable).
struct StandIns {
    char first;
    char second;
};

/// A package source as read, with what MakeProject reads from it, read once: a run of a
/// group reads each source for the group's closure and for its own project alike.
struct ParsedSource {
    FileText file; // as read; its text only where a character could not be read, for the
                   // reading with the other stand-in, as the package holds the rest
    PackageSource package; // its reading, with standIns->first for each character that
                           // could not be read
    std::optional<StandIns> standIns; // where the text holds such a character and two
                                      // stand-ins are free
    bool unreadable = false; // the text holds such a character
    bool ascii = true; // the text is ASCII (IsAscii); told only in a code page other than
                       // UTF-8, the one where a project may be converted
};

/// The package source of baseName read as MakeProject reads it; where a character could
/// not be read, with stand-ins that neither the text nor baseName holds (none when no two
/// are free, and then nothing is read).
ParsedSource ParseSource(FileText source, const AnsiString& baseName, const CodePage& codePage);

/// The project file for the source and the template's text, named by names, with the
/// warnings about the source. A character that could not be read (kUnreadable) throws
/// EConvertError "Cannot convert file <path> to code page <n>": in the template always, in
/// the source or (in UTF-8) the base name only where the project file would hold it.
/// settings and place are MakeProjectFile's.
Project MakeProject(const ProjectNames& names, FileText source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place = {});

/// MakeProject of a source read by ParseSource with the same base name and code page.
Project MakeProject(const ProjectNames& names, ParsedSource source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place = {});

/// The required packages and the contained units of the source, without those holding a
/// character that could not be read (all of them when MakeProject could not tell them):
/// what another project of a group may take from it.
PackageSource ReadablePackage(const ParsedSource& source);
