/*
 * Derives the file names of a group run, writes or compares the group file, and words the failure
 * message. MakeGroupNames runs before any conversion and settles which packages take part and in
 * which order. WriteProjectGroup then takes the members built from those packages, and
 * GroupNotWritten gives the text for when some of them failed. Nothing is kept between calls.
 */
#include "app/group.h"

#include "output/group_closure.h"
#include "output/package_names.h"
#include "output/project_file.h"
#include "output/project_group.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

GroupNames MakeGroupNames(const std::vector<std::string>& arguments, FullPathOf fullPath,
                          FileIdOfPath fileId, const CodePage& codePage, UpperMapping fileNameFold,
                          const AnsiString& outputFolder)
{
    GroupNames names;
    // Element 0 is the group and the packages start at 1; at() throws std::out_of_range on an
    // empty list.
    names.groupPath = ChangeFileExt(arguments.at(0), ".bpg", codePage.isLeadByte);
    // A source is known by its file; one that is no file, by its path.
    std::set<platform::FileId> files;
    std::unordered_set<AnsiString> paths;
    std::unordered_map<AnsiString, std::size_t> libraries; // by key, the package making it
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // Duplicates are judged by the derived source path, not the argument, so the names must be
        // made first.
        RunNames package = MakeRunNames(arguments[i], codePage.isLeadByte, outputFolder);
        const std::optional<platform::FileId> file = fileId(package.sourcePath);
        const bool added = file ? files.insert(*file).second
                                : paths
                                      .insert(PathKey(fullPath(package.sourcePath), fileNameFold,
                                                      codePage.isLeadByte))
                                      .second;
        // This skip must precede the library check, or a source typed twice would clash with
        // itself.
        if (!added)
            continue; // given before
        // Two projects of one name would be built by the same target, and one lost.
        const auto [known, isNew] =
            libraries.emplace(PackageKey(package.baseName, codePage), names.packages.size());
        // The stored value is the index the package gets from push_back below: for sources a, b, a
        // the map holds 0 and 1, and the second a never reaches it.
        if (!isNew) {
            const RunNames& first = names.packages[known->second];
            throw Exception(first.sourcePath + " and " + package.sourcePath +
                            " would both make the library " + LibraryName(first.baseName));
        }
        names.packages.push_back(std::move(package));
    }
    return names;
}

Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           const CodePage& codePage, bool* wouldChange)
{
    GroupFile group = MakeGroupFile(groupPath, members, codePage);
    // A group replaced by other bytes is kept, as the IDE keeps it.
    const platform::Backup backup = {ChangeFileExt(groupPath, ".~bpg", codePage.isLeadByte)};
    // The group text is built in both modes, so a check returns the same warnings as a write.
    if (wouldChange)
        *wouldChange = platform::WouldChange(groupPath, group.text, backup);
    else
        platform::WriteFile(groupPath, group.text, backup);
    // A member of a local is not moved implicitly; without std::move the warnings would be copied.
    return std::move(group.warnings);
}

AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total)
{
    // The wording stays plural for one package: 1 and 1 give "1 of 1 packages failed".
    return "Group " + groupPath + " not written: " + std::to_string(failed) + " of " +
           std::to_string(total) + " packages failed";
}
