#pragma once

#include "output/project.h"
#include "output/project_group.h"
#include "text/code_page.h"
#include "text/string_list.h"

#include <vector>

/// A project of a group, as the projects that require its package see it.
struct GroupProject {
    GroupPackage package; // its name and the packages it requires
    TStringList unitFolders; // UnitFolderList of its units: "" for its source's own folder
    AnsiString sourceFolder; // the full path of the folder of its source
    AnsiString projectFolder; // the full path of the folder its project is written to
};

/// What a project takes from the packages of the group it requires, after its own.
struct GroupShare {
    TStringList folders; // their units' folders, named from the project's folder
    TStringList imports; // the packages they import, with ".bpi", and designide where due
};

/// For each project, what the group's packages it requires, directly or not, give it in
/// build order: their units' folders named from its folder, their imports, and
/// designide.bpi for a required "dcl" package outside the group. Lists may repeat a name.
///   Z(ZDbc, dclstd)  ZDbc(ZCore)  ZCore(vcl)
///     => Z takes ZCore's and ZDbc's folders, imports designide rtl vcl rtl ZCore
std::vector<GroupShare> ShareOverGroup(const std::vector<GroupProject>& projects,
                                       UpperMapping fileNameFold, const CodePage& codePage);

/// Where each package's project stands (PlaceOf), with what the packages of the group it
/// requires add (ShareOverGroup). sources holds each source as ParseSource read it, or null
/// for one that could not be read; only ReadablePackage's names count.
std::vector<ProjectPlace> PlaceGroup(const std::vector<ProjectPaths>& packages,
                                     const std::vector<const ParsedSource*>& sources,
                                     FullPathOf fullPath, UpperMapping fileNameFold,
                                     const CodePage& codePage);
