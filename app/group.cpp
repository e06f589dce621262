#include "app/group.h"

#include "output/project_file.h"
#include "output/project_group.h"
#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

GroupNames MakeGroupNames(const std::vector<std::string>& arguments,
                          const AnsiString& programDirectory, FullPathOf fullPath,
                          const CodePage& codePage, UpperMapping fileNameFold)
{
    GroupNames names;
    names.groupPath = ChangeFileExt(arguments.at(0), ".bpg", codePage.isLeadByte);
    std::unordered_set<AnsiString> sources;
    std::unordered_map<AnsiString, std::size_t> libraries; // by key, the package making it
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        RunNames package = MakeRunNames(arguments[i], programDirectory, codePage.isLeadByte);
        if (!sources
                 .insert(PathKey(fullPath(package.sourcePath), fileNameFold, codePage.isLeadByte))
                 .second)
            continue; // given before
        // Two projects of one name would be built by the same target, and one lost.
        const auto [known, added] =
            libraries.emplace(PackageKey(package.baseName, codePage.upper), names.packages.size());
        if (!added) {
            const RunNames& first = names.packages[known->second];
            throw Exception(first.sourcePath + " and " + package.sourcePath +
                            " would both make the library " + LibraryName(first.baseName));
        }
        names.packages.push_back(std::move(package));
    }
    return names;
}

GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        FullPathOf fullPath, const CodePage& codePage, UpperMapping fileNameFold)
{
    std::vector<GroupPackage> packages;
    packages.reserve(members.size());
    for (const GroupMember& member : members)
        packages.push_back({member.baseName, member.requiresList});
    const GroupOrder order = OrderGroup(packages, codePage.upper);

    GroupFile group;
    for (const std::vector<std::size_t>& circle : order.circles) {
        AnsiString names;
        for (std::size_t i = 0; i < circle.size(); ++i) {
            if (i > 0)
                names += i + 1 == circle.size() ? " and " : ", ";
            names += members[circle[i]].baseName;
        }
        group.warnings.push_back(groupPath + ": " + names +
                                 (circle.size() == 1
                                      ? " requires itself"
                                      : " require each other in a circle; they are built in the "
                                        "order given"));
    }
    const AnsiString fullGroupPath = fullPath(groupPath);
    std::vector<GroupTarget> targets;
    targets.reserve(members.size());
    for (const std::size_t i : order.order) {
        targets.push_back(
            {members[i].libraryName, RelativePath(fullGroupPath, fullPath(members[i].projectPath),
                                                  fileNameFold, codePage.isLeadByte)});
    }
    group.text = MakeProjectGroupFile(targets);
    return group;
}

Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           UpperMapping fileNameFold)
{
    const CodePage codePage = platform::SystemCodePage();
    GroupFile group = MakeGroupFile(groupPath, members, platform::FullPath, codePage, fileNameFold);
    // A group replaced by other bytes is kept, as the IDE keeps it.
    platform::WriteFile(groupPath, group.text,
                        {ChangeFileExt(groupPath, ".~bpg", codePage.isLeadByte)});
    return std::move(group.warnings);
}

AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total)
{
    return "Group " + groupPath + " not written: " + std::to_string(failed) + " of " +
           std::to_string(total) + " packages failed";
}
