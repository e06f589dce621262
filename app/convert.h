#pragma once

#include "output/project_file.h"
#include "text/code_page.h"
#include "text/string_list.h"
#include "text/text_reader.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// The file names of one conversion, each made once from the argument as typed.
struct RunNames {
    AnsiString sourcePath; // the package source: the argument with ".dpk"
    AnsiString projectPath; // beside it, with ".bpk"
    AnsiString sourceFilePath; // the package main source, with ".cpp"
    AnsiString projectBackupPath; // where a replaced project file is kept: ".~bpk"
    AnsiString sourceFileBackupPath; // and a replaced package main source: ".~cpp"
    AnsiString baseName; // the project's name: no folder, no extension
    AnsiString templatePath; // the template in the program's folder
    AnsiString outputFolder; // where the outputs are written, ending in a delimiter; ""
                             // beside the source
    std::optional<AnsiString> libSuffix; // the library's suffix the run gives, if any
};

/// The names for the argument, with the template in programDirectory, and the outputs in
/// outputFolder (ending in a delimiter) or, when it is "", beside the source.
///   "src\MyPack.txt" => src\MyPack.dpk, src\MyPack.bpk, src\MyPack.cpp, src\MyPack.~bpk,
///                       src\MyPack.~cpp, MyPack
///   "src\MyPack.txt" into "c6/" => src\MyPack.dpk, c6/MyPack.bpk, c6/MyPack.cpp ...
RunNames MakeRunNames(const AnsiString& argument, const AnsiString& programDirectory,
                      LeadByteTest isLeadByte, const AnsiString& outputFolder = AnsiString());

/// A full path of the file system for a path as typed: platform::FullPath, or a stand-in.
using FullPathOf = std::string (*)(const std::string& path);

/// The full path of the folder of a path as typed, ending in its delimiter.
///   "d6/Z.dpk" from /w => "/w/d6/"
AnsiString FullFolderOf(const AnsiString& path, FullPathOf fullPath, LeadByteTest isLeadByte);

/// Where the project of names stands, alone: beside its source, or in names.outputFolder,
/// its paths named from there (names compared by fileNameFold).
ProjectPlace PlaceOf(const RunNames& names, FullPathOf fullPath, UpperMapping fileNameFold,
                     LeadByteTest isLeadByte);

/// PlaceOf with the full folders of the source and of the project already known.
ProjectPlace PlaceOf(const RunNames& names, const AnsiString& sourceFolder,
                     const AnsiString& projectFolder, UpperMapping fileNameFold);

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

/// An options file read beside a package source.
struct OptionsFile {
    AnsiString path;
    FileText text;
    OptionsForm form = OptionsForm::Dof;
};

/// The names an options file of the source may have, in the order they are looked for:
/// the source's with ".dof", then with ".cfg"; where file names are not case-blind, each
/// in lower case, then in upper case.
///   "d6/Jcl.dpk" => d6/Jcl.dof, d6/Jcl.DOF, d6/Jcl.cfg, d6/Jcl.CFG
///   "src\Jcl.dpk" case-blind => src\Jcl.dof, src\Jcl.cfg
std::vector<AnsiString> OptionsFileNames(const AnsiString& sourcePath, bool caseBlind,
                                         LeadByteTest isLeadByte);

/// Where a run looks for the options files of its sources (OptionsFileNames). A run of
/// many packages, where file names are not case-blind, lists each folder once instead of
/// asking for each name.
class OptionsFileFinder {
public:
    explicit OptionsFileFinder(bool listFolders) : listFolders_(listFolders) {}

    /// The first name of the source's options file that is there; nothing for none.
    std::optional<AnsiString> Find(const AnsiString& sourcePath);

private:
    bool listFolders_;
    std::unordered_map<AnsiString, std::unordered_set<AnsiString>> folders_; // by folder
};

/// The options a read options file gives, adding to warnings those about it: a line
/// that could not be read, after which it gives nothing, and each folder left out
/// because it names a macro.
DelphiOptions ReadOptions(const OptionsFile& file, UpperMapping upper, Warnings& warnings);

/// The project file for the package source as it was read and the template's text, all
/// named by names, in the code page whose rules and number are given. A character of
/// either that could not be read (kUnreadable) throws EConvertError "Cannot convert file
/// <path> to code page <n>": in the template always, in the source only when it reaches
/// the project file; in UTF-8 (codePage.utf8), a base name that is no UTF-8 (IsReadableUtf8)
/// fails so too, naming the source, when the project would hold it. The warnings say when text
/// follows the NUL that ended the source, when it has no package line, when its package line
/// names another package than the file's name does, other than in case (with the object file
/// named after it only when the template writes value 2), and for each line that begins with
/// `requires` or `contains` and goes on, so begins no section; for a source that looks like
/// UTF-16 without its byte-order mark, only that.
/// settings are what the options file and the run add to the source; place says where the
/// project stands (MakeProjectFile).
Project MakeProject(const RunNames& names, FileText source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place = {});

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

/// The package source of baseName read as MakeProject reads it: as it is, or where a
/// character could not be read, with stand-ins chosen by the text and baseName (none
/// when no two are free, and then nothing is read).
ParsedSource ParseSource(FileText source, const AnsiString& baseName, const CodePage& codePage);

/// MakeProject of a source read by ParseSource, with the same names and code page.
Project MakeProject(const RunNames& names, ParsedSource source, AnsiString templateText,
                    const PackageSettings& settings, const CodePage& codePage,
                    unsigned codePageNumber, const ProjectPlace& place = {});

/// The packages the source requires and the units it contains (nothing else of the
/// package), as MakeProject reads them,
/// without a name or unit that holds a character that could not be read (none when the
/// source leaves MakeProject no way to tell them): what another project of a group may
/// take from it, as its own project refuses such a character.
PackageSource ReadablePackage(const ParsedSource& source);

/// Converts the package source into a project file and a package main source, using
/// the template, all named by names; the system's code page, clock and locale decide
/// the rest. Reads the two inputs and the source's options file when it has one (see
/// OptionsFileNames), then writes the project file and the package main source, each
/// complete before the next step (the output folder made first when it is missing), and
/// returns the project with MakeProject's warnings. An output replaced by other bytes is
/// kept as its backup; the package main source only when more than its generation stamp
/// changed. With check, nothing is written: the project names the outputs that a run
/// would write with other bytes by that rule (platform::WouldChange), or that do not
/// exist yet. Full paths are compared by fileNameFold (exactly when it is null). Every
/// failure leaves as an exception.
Project ConvertPackage(const RunNames& names, bool check = false,
                       UpperMapping fileNameFold = nullptr);

/// The package source of names, read from names.sourcePath or, where file names tell case
/// apart and no file has that name, from the one file beside it whose name differs only
/// in the letter case of the extension (ZRPT6.DPK), which names.sourcePath then names.
FileText ReadPackageSource(RunNames& names);

/// A template read once for many conversions: its text, or the failure of reading it,
/// which each conversion then reports as its own.
struct SharedTemplate {
    AnsiString text;
    std::exception_ptr failure;
};

/// Reads the template; never throws.
SharedTemplate ReadSharedTemplate(const AnsiString& path);

/// ConvertPackage with the source (ReadPackageSource, ParseSource) and the template already read,
/// which fails as ConvertPackage would: after the source, a template that could not be
/// read is reported. place says where the project stands; its options file is found by
/// optionsFiles.
Project ConvertPackage(const RunNames& names, ParsedSource source,
                       const SharedTemplate& sharedTemplate, const ProjectPlace& place,
                       OptionsFileFinder& optionsFiles, bool check = false);

/// The note after the error for a template that is not in the program's folder: where
/// the tool looks and how to put it there.
AnsiString MissingTemplateNote();

/// The warning for arguments after the one that names the package source, which are
/// ignored (count of them, at least 1), pointing to --group.
AnsiString IgnoredArgumentsWarning(std::size_t count, const AnsiString& sourcePath);

/// The text after "Error: " for a failure: the exception's message, "Out of memory"
/// for an allocation that failed or when there is no exception at all (the runtime
/// could not even make one), "Unknown failure" for what carries no message. Control
/// bytes are shown as \xNN (Printable, with utf8 as the system's text is), so that a
/// failure is always one line.
AnsiString FailureMessage(std::exception_ptr failure, bool utf8);

/// The text after "Note: " for a failure, shown as FailureMessage shows its message: the
/// note of the tool's own exception, "" when there is none.
AnsiString FailureNote(std::exception_ptr failure, bool utf8);
