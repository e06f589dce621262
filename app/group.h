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
    AnsiString fullProjectPath; // the project file's full path
    TStringList requiresList;
};

/// The text of the group file and the warnings about the group's order.
struct GroupFile {
    AnsiString text;
    Warnings warnings;
};

/// The project group for the members, given in command-line order, at the full path
/// fullGroupPath: every library once, in build order (OrderGroup), each with its project
/// file named from the group's folder (RelativePath). Each circle of packages that
/// require each other gives one warning naming them; groupPath names the group in it.
GroupFile MakeGroupFile(const AnsiString& groupPath, const AnsiString& fullGroupPath,
                        const std::vector<GroupMember>& members, const CodePage& codePage,
                        UpperMapping fileNameFold);

/// The message of a group that is not written because packages failed.
///   => "Group lib/Z.bpg not written: 1 of 5 packages failed"
AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total);
