#pragma once

#include "app/system.h"
#include "output/project.h"
#include "text/code_page.h"
#include "text/text_reader.h"

#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>

/// The file names of one conversion, each made once from the argument as typed: the
/// project's paths, and those of the package main source and the backups.
struct RunNames : ProjectPaths {
    AnsiString sourceFilePath; // the package main source, with ".cpp"
    AnsiString projectBackupPath; // where a replaced project file is kept: ".~bpk"
    AnsiString sourceFileBackupPath; // and a replaced package main source: ".~cpp"
    std::optional<AnsiString> libSuffix; // the library's suffix the run gives, if any
};

/// The names for the argument, the outputs in outputFolder (ending in a delimiter) or,
/// when it is "", beside the source.
///   "src\MyPack.txt" => src\MyPack.dpk, src\MyPack.bpk, src\MyPack.cpp, src\MyPack.~bpk,
///                       src\MyPack.~cpp, MyPack
///   "src\MyPack.txt" into "c6/" => src\MyPack.dpk, c6/MyPack.bpk, c6/MyPack.cpp ...
RunNames MakeRunNames(const AnsiString& argument, LeadByteTest isLeadByte,
                      const AnsiString& outputFolder = AnsiString());

/// Where a run looks for the options files of its sources (OptionsFileNames). With
/// listFolders, each folder is listed once instead of asking for each name.
class OptionsFileFinder {
public:
    OptionsFileFinder(bool listFolders, const System& system)
        : listFolders_(listFolders), system_(system)
    {
    }

    /// The first name of the source's options file that is there; nothing for none.
    std::optional<AnsiString> Find(const AnsiString& sourcePath);

private:
    bool listFolders_;
    const System& system_;
    std::unordered_map<AnsiString, std::unordered_set<AnsiString>> folders_; // by folder
};

/// Converts the package source into a project file and a package main source, reading
/// the source, the template and the options file, then writing each output complete
/// (keeping a replaced one of other bytes as its backup) and returning the project. With
/// check, nothing is written: the project names the outputs a run would change. Every
/// failure leaves as an exception.
Project ConvertPackage(const RunNames& names, const System& system, bool check = false);

/// The package source of names; where file names tell case apart and none has that name,
/// the one file beside it whose extension differs only in case, which names.sourcePath
/// then names.
FileText ReadPackageSource(RunNames& names, LeadByteTest isLeadByte);

/// A template read once for many conversions: its text, or the failure of reading it.
struct SharedTemplate {
    AnsiString text;
    std::exception_ptr failure;
};

/// Reads the template; never throws.
SharedTemplate ReadSharedTemplate(const AnsiString& path);

/// ConvertPackage of a source read and parsed already, with a shared template, whose
/// failure it reports after the source's; place says where the project stands.
Project ConvertPackage(const RunNames& names, ParsedSource source,
                       const SharedTemplate& sharedTemplate, const ProjectPlace& place,
                       OptionsFileFinder& optionsFiles, const System& system, bool check = false);
