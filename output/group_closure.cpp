/*
 * Works out what each project of a group takes from the group's packages it requires, directly or
 * through others. PlaceGroup turns the paths and parsed sources into one GroupProject per package,
 * passes them to ShareOverGroup, and moves each share into the place with the same index.
 * ShareOverGroup resolves required names to indices by key, searches the graph from each project,
 * sorts what it reached by build order and joins the folders and imports. A project is known by
 * its index throughout, so the parallel vectors must keep one order.
 */
#include "output/group_closure.h"

#include "output/package_names.h"
#include "output/project_file.h"
#include "text/file_names.h"
#include "text/letter_case.h"

#include <algorithm>
#include <unordered_map>

namespace {

const char kDesignImport[] = "designide.bpi";

/// True for a package of C++ Builder 6 named like its design-time packages: dclstd, dcldb.
bool IsDesignTimeName(std::string_view name, UpperMapping upper)
{
    return name.size() >= 3 && EqualsUpperCase(name.substr(0, 3), "dcl", upper);
}

} // namespace

std::vector<GroupShare> ShareOverGroup(const std::vector<GroupProject>& projects,
                                       UpperMapping fileNameFold, const CodePage& codePage)
{
    const std::size_t n = projects.size();
    std::vector<GroupPackage> packages;
    packages.reserve(n);
    std::unordered_map<AnsiString, std::size_t> byKey;
    for (std::size_t i = 0; i < n; ++i) {
        packages.push_back(projects[i].package);
        // emplace keeps the entry already there: of two packages with the same key, requirements
        // find the first.
        byKey.emplace(PackageKey(projects[i].package.baseName, codePage), i);
    }
    // Each package's place in the build order, which orders what a project takes.
    const GroupOrder order = OrderGroup(packages, codePage);
    // The inverse of the build order: an order of 2, 0, 1 gives place[2] = 0, place[0] = 1 and
    // place[1] = 2.
    std::vector<std::size_t> place(n);
    for (std::size_t at = 0; at < n; ++at)
        place[order.order[at]] = at;

    // The packages of the group each requires, and whether it requires a design-time
    // package of C++ Builder 6.
    std::vector<std::vector<std::size_t>> required(n);
    std::vector<bool> designTime(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        for (const AnsiString& name : packages[i].requiresList) {
            // The group is asked first, so a "dcl" package that belongs to it is followed like any
            // other and does not bring designide. Outside it the renamed form is tested:
            // "dclstd50" becomes "dclstd" and counts.
            const auto found = byKey.find(RequiredPackageKey(name, codePage));
            if (found != byKey.end())
                required[i].push_back(found->second);
            else if (IsDesignTimeName(CppBuilderPackageName(name, codePage.upper), codePage.upper))
                designTime[i] = true;
        }
    }

    // What each package brings, made once: its imports, its folders' keys (once a
    // folder, as most projects of a group share a few), and its folders named from the
    // last project folder asked for, as most projects of a group share one.
    std::vector<TStringList> imports(n);
    std::vector<AnsiString> sourceKeys(n), projectKeys(n);
    std::unordered_map<AnsiString, AnsiString> keys; // by folder
    const auto keyOf = [&](const AnsiString& folder) {
        auto known = keys.find(folder);
        if (known == keys.end())
            known = keys.emplace(folder, PathKey(folder, fileNameFold, codePage.isLeadByte)).first;
        return known->second;
    };
    for (std::size_t j = 0; j < n; ++j) {
        imports[j] = PackageImports(packages[j].requiresList, codePage);
        if (designTime[j])
            imports[j].emplace_back(kDesignImport);
        sourceKeys[j] = keyOf(projects[j].sourceFolder);
        projectKeys[j] = keyOf(projects[j].projectFolder);
    }
    struct NamedFolders {
        const AnsiString* from = nullptr; // the key of the project folder they are named from
        TStringList folders;
    };
    // One entry for each package that gives folders. The pointer in it stays good because
    // projectKeys is filled before and not resized after.
    std::vector<NamedFolders> named(n);
    // Names the folders of package j from the folder of project i. The keys are compared by text,
    // so projects written to one folder share the result. The reference holds only until j is
    // asked for from another folder, so the caller copies the names at once.
    const auto foldersFrom = [&](std::size_t j, std::size_t i) -> const TStringList& {
        NamedFolders& cache = named[j];
        if (cache.from && *cache.from == projectKeys[i])
            return cache.folders;
        cache.from = &projectKeys[i];
        cache.folders.clear();
        const PathRebase rebase = {projects[j].sourceFolder, projects[i].projectFolder,
                                   fileNameFold};
        // With equal keys the names already count from the right folder and need no rebasing; an
        // empty name, the source's own folder, is then dropped below.
        const bool sameFolder = sourceKeys[j] == projectKeys[i];
        for (const AnsiString& folder : projects[j].unitFolders) {
            AnsiString rebased =
                sameFolder ? folder : RebasedPath(folder, rebase, codePage.isLeadByte);
            if (!rebased.empty())
                cache.folders.push_back(std::move(rebased));
        }
        return cache.folders;
    };

    std::vector<GroupShare> shares(n);
    // The start value n is no project's index, so nothing counts as seen; marking with i saves
    // clearing the vector between searches.
    std::vector<std::size_t> seenBy(n, n); // the project whose search last reached it
    std::vector<std::size_t> reached, pending;
    for (std::size_t i = 0; i < n; ++i) {
        reached.clear();
        pending.assign(1, i);
        // The project marks itself first, so that a circle of requirements never puts it into its
        // own share.
        seenBy[i] = i;
        while (!pending.empty()) {
            const std::size_t next = pending.back();
            pending.pop_back();
            for (const std::size_t j : required[next]) {
                if (seenBy[j] == i)
                    continue;
                seenBy[j] = i;
                reached.push_back(j);
                pending.push_back(j);
            }
        }
        // The search finds packages in stack order. If Z requires ZDbc and that requires ZCore, it
        // reaches ZDbc, ZCore; the sort puts ZCore first, as it is built first.
        std::sort(reached.begin(), reached.end(),
                  [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });

        GroupShare& share = shares[i];
        if (designTime[i])
            share.imports.emplace_back(kDesignImport);
        for (const std::size_t j : reached) {
            const TStringList& folders = foldersFrom(j, i);
            share.folders.insert(share.folders.end(), folders.begin(), folders.end());
            share.imports.insert(share.imports.end(), imports[j].begin(), imports[j].end());
        }
    }
    return shares;
}

std::vector<ProjectPlace> PlaceGroup(const std::vector<ProjectPaths>& packages,
                                     const std::vector<const ParsedSource*>& sources,
                                     FullPathOf fullPath, UpperMapping fileNameFold,
                                     const CodePage& codePage)
{
    std::vector<GroupProject> projects;
    std::vector<ProjectPlace> places;
    projects.reserve(packages.size());
    places.reserve(packages.size());
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const ProjectPaths& package = packages[i];
        GroupProject project;
        project.sourceFolder = FullFolderOf(package.sourcePath, fullPath, codePage.isLeadByte);
        project.projectFolder = FullFolderOf(package.projectPath, fullPath, codePage.isLeadByte);
        places.push_back(PlaceOf(package.outputFolder, project.sourceFolder, project.projectFolder,
                                 fileNameFold));
        project.package.baseName = package.baseName;
        // A package without a source keeps its name and folders, so others still find it, but it
        // leads to no further packages and brings no unit folders. sources must be as long as
        // packages.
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
