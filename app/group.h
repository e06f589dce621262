#pragma once

#include "app/convert.h"
#include "output/project.h"
#include "output/project_group.h"
#include "platform/platform.h"
#include "text/code_page.h"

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

/// The names for "--group GROUP PACKAGE..." (arguments), the outputs in outputFolder as
/// MakeRunNames puts them. A source given again (the same file by fileId, else the same
/// full path by fileNameFold) is left out; two packages that would make one library
/// (PackageKey) throw Exception.
///   {"lib/Z", "run/ZCore", "run/ZCore.dpk"} => lib/Z.bpg, {run/ZCore}
GroupNames MakeGroupNames(const std::vector<std::string>& arguments, FullPathOf fullPath,
                          FileIdOfPath fileId, const CodePage& codePage, UpperMapping fileNameFold,
                          const AnsiString& outputFolder = AnsiString());

/// Writes the group file (MakeGroupFile) as platform::WriteFile writes, keeping a replaced
/// one as GROUP.~bpg, and returns its warnings. With wouldChange, nothing is written: it
/// tells whether a run would write the group.
Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           const CodePage& codePage, bool* wouldChange = nullptr);

/// The message of a group not written because packages failed.
///   => "Group lib/Z.bpg not written: 1 of 5 packages failed"
AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total);
