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
    names.groupPath = ChangeFileExt(arguments.at(0), ".bpg", codePage.isLeadByte);
    // A source is known by its file; one that is no file, by its path.
    std::set<platform::FileId> files;
    std::unordered_set<AnsiString> paths;
    std::unordered_map<AnsiString, std::size_t> libraries; // by key, the package making it
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        RunNames package = MakeRunNames(arguments[i], codePage.isLeadByte, outputFolder);
        const std::optional<platform::FileId> file = fileId(package.sourcePath);
        const bool added = file ? files.insert(*file).second
                                : paths
                                      .insert(PathKey(fullPath(package.sourcePath), fileNameFold,
                                                      codePage.isLeadByte))
                                      .second;
        if (!added)
            continue; // given before
        // Two projects of one name would be built by the same target, and one lost.
        const auto [known, isNew] =
            libraries.emplace(PackageKey(package.baseName, codePage), names.packages.size());
        if (!isNew) {
            const RunNames& first = names.packages[known->second];
            throw Exception(first.sourcePath + " and " + package.sourcePath +
                            " would both make the library " + LibraryName(first.baseName));
        }
        names.packages.push_back(std::move(package));
    }
    return names;
}

std::vector<GroupTarget> MakeGroupTargets(const GroupNames& names, FullPathOf realPath,
                                          const CodePage& codePage, UpperMapping fileNameFold)
{
    const AnsiString group = realPath(names.groupPath);
    std::vector<GroupTarget> targets;
    targets.reserve(names.packages.size());
    for (const RunNames& package : names.packages) {
        targets.push_back(
            {LibraryName(package.baseName), RelativePath(group, realPath(package.projectPath),
                                                         fileNameFold, codePage.isLeadByte)});
    }
    return targets;
}

std::vector<ProjectPlace> PlaceGroup(const GroupNames& names,
                                     const std::vector<const ParsedSource*>& sources,
                                     FullPathOf fullPath, UpperMapping fileNameFold,
                                     const CodePage& codePage)
{
    std::vector<GroupProject> projects;
    std::vector<ProjectPlace> places;
    projects.reserve(names.packages.size());
    places.reserve(names.packages.size());
    for (std::size_t i = 0; i < names.packages.size(); ++i) {
        const RunNames& package = names.packages[i];
        GroupProject project;
        project.sourceFolder = FullFolderOf(package.sourcePath, fullPath, codePage.isLeadByte);
        project.projectFolder = FullFolderOf(package.projectPath, fullPath, codePage.isLeadByte);
        places.push_back(PlaceOf(package.outputFolder, project.sourceFolder, project.projectFolder,
                                 fileNameFold));
        project.package.baseName = package.baseName;
        if (sources[i]) {
            PackageSource source = ReadablePackage(*sources[i]);
            project.package.requiresList = std::move(source.requiresList);
            project.unitFolders = UnitFolderList(source.containsList, codePage);
        }
        projects.push_back(std::move(project));
    }
    std::vector<GroupShare> shares = ShareOverGroup(projects, fileNameFold, codePage);
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i].groupFolders = std::move(shares[i].folders);
        places[i].groupImports = std::move(shares[i].imports);
    }
    return places;
}

Warnings WriteProjectGroup(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                           const CodePage& codePage, bool* wouldChange)
{
    GroupFile group = MakeGroupFile(groupPath, members, codePage);
    // A group replaced by other bytes is kept, as the IDE keeps it.
    const platform::Backup backup = {ChangeFileExt(groupPath, ".~bpg", codePage.isLeadByte)};
    if (wouldChange)
        *wouldChange = platform::WouldChange(groupPath, group.text, backup);
    else
        platform::WriteFile(groupPath, group.text, backup);
    return std::move(group.warnings);
}

AnsiString GroupNotWritten(const AnsiString& groupPath, std::size_t failed, std::size_t total)
{
    return "Group " + groupPath + " not written: " + std::to_string(failed) + " of " +
           std::to_string(total) + " packages failed";
}
