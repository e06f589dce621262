#pragma once

#include "app/convert.h"
#include "text/ansi_string.h"
#include "text/string_list.h"

#include <cstddef>
#include <string>
#include <vector>

/// The names of a group run, each made once from the arguments as typed.
struct GroupNames {
    AnsiString groupPath; // the group argument with ".bpg"
    std::vector<RunNames> packages; // in the order given; a source given twice, once
};

/// A full path of the file system for a path as typed: platform::FullPath, or a stand-in.
using FullPathOf = std::string (*)(const std::string& path);

/// The names for "--group GROUP PACKAGE...": arguments are GROUP and the packages, at
/// least one. Two packages are the same when their sources' full paths are the same
/// (compared by fileNameFold, or exactly when it is null). Throws Exception when two
/// packages would make the same library, compared case-blind by the code page's rules.
///   {"lib/Z", "run/ZCore", "run/ZCore.dpk"} => lib/Z.bpg, {run/ZCore}
GroupNames MakeGroupNames(const std::vector<std::string>& arguments,
                          const AnsiString& programDirectory, FullPathOf fullPath,
                          const CodePage& codePage, UpperMapping fileNameFold);

/// A package that was converted, as its group needs it.
struct GroupMember {
    AnsiString baseName;
    AnsiString projectPath; // as the run names it
    TStringList requiresList;
    AnsiString libraryName; // the library its project makes: its group target
};

/// The text of the group file and the warnings about the group's order.
struct GroupFile {
    AnsiString text;
    Warnings warnings;
};

/// The project group groupPath for the members, given in command-line order: every
/// library once, in build order (OrderGroup), each with its project file named from the
/// group's folder (RelativePath of the full paths fullPath gives). Each circle of
/// packages that require each other gives one warning naming them.
GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        FullPathOf fullPath, const CodePage& codePage, UpperMapping fileNameFold);

/// Makes the group file with the system's full paths and code page and writes it as
/// platform::WriteFile writes, keeping a replaced group of other bytes as GROUP.~bpg;
/// returns the warnings about its order. Every failure leaves as an exception.
Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           UpperMapping fileNameFold);

/// The message of a group that is not written because packages failed.
///   => "Group lib/Z.bpg not written: 1 of 5 packages failed"
AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total);
