#pragma once

#include "app/convert.h"
#include "output/project_group.h"
#include "platform/platform.h"
#include "text/code_page.h"
#include "text/string_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// The names of a group run, each made once from the arguments as typed.
struct GroupNames {
    AnsiString groupPath; // the group argument with ".bpg"
    std::vector<RunNames> packages; // in the order given; a source given twice, once
};

/// The file a path leads to: platform::FileIdOf, or a stand-in.
using FileIdOfPath = std::optional<platform::FileId> (*)(const std::string& path);

/// The names for "--group GROUP PACKAGE...": arguments are GROUP and the packages, at
/// least one. Two packages are the same when their sources are one file (fileId), or,
/// for a source that is no file fileId knows, when their full paths are the same
/// (compared by fileNameFold, or exactly when it is null). Throws Exception when two
/// packages would make the same library, compared case-blind by the code page's rules.
///   {"lib/Z", "run/ZCore", "run/ZCore.dpk"} => lib/Z.bpg, {run/ZCore}
/// The outputs go into outputFolder as MakeRunNames puts them.
GroupNames MakeGroupNames(const std::vector<std::string>& arguments,
                          const AnsiString& programDirectory, FullPathOf fullPath,
                          FileIdOfPath fileId, const CodePage& codePage, UpperMapping fileNameFold,
                          const AnsiString& outputFolder = AnsiString());

/// The targets of the group's make file for its packages, in their order: each library
/// with its project file named from the group's folder (RelativePath of the paths
/// realPath gives, so that the group names each file where the system puts it).
std::vector<GroupTarget> MakeGroupTargets(const GroupNames& names, FullPathOf realPath,
                                          const CodePage& codePage, UpperMapping fileNameFold);

/// The warnings about the targets' project paths that make would misread: one for each
/// path that holds a blank (the end of a name to make), a '#' (a comment) or a '$' (a
/// macro), naming the path and the first such character. Throws Exception naming the
/// path for one that holds a control byte, which would break the make file's lines.
Warnings CheckGroupTargets(const AnsiString& groupPath, const std::vector<GroupTarget>& targets);

/// Where each package's project stands in the group (PlaceOf), with what the packages of
/// the group it requires add to it (ShareOverGroup). sources holds each package's source
/// as read and parsed (ParseSource), or null for one that could not be read, which adds
/// nothing; a name or folder holding a character that could not be read is left out, as
/// its own project refuses it (ReadablePackage).
std::vector<ProjectPlace> PlaceGroup(const GroupNames& names,
                                     const std::vector<const ParsedSource*>& sources,
                                     FullPathOf fullPath, UpperMapping fileNameFold,
                                     const CodePage& codePage);

/// A package that was converted, as its group needs it.
struct GroupMember {
    AnsiString baseName;
    GroupTarget target; // as MakeGroupTargets made it, with the library its project makes
    TStringList requiresList;
};

/// The text of the group file and the warnings about the group's order.
struct GroupFile {
    AnsiString text;
    Warnings warnings;
};

/// The project group groupPath for the members, given in command-line order: every
/// library once, in build order (OrderGroup), each with its target. Each circle of
/// packages that require each other gives one warning naming them.
GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        const CodePage& codePage);

/// Makes the group file with the system's code page and writes it as platform::WriteFile
/// writes, keeping a replaced group of other bytes as GROUP.~bpg; returns the warnings
/// about its order. With wouldChange, nothing is written: it is set to whether a run
/// would write the group (platform::WouldChange). Every failure leaves as an exception.
Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           bool* wouldChange = nullptr);

/// The message of a group that is not written because packages failed.
///   => "Group lib/Z.bpg not written: 1 of 5 packages failed"
AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total);
