#pragma once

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

/// For each project, what it takes from the packages of the group it requires directly or
/// through other packages of the group (as OrderGroup matches names), in the group's build
/// order: the units' folders of each, named from the project's folder (RebasedPath, names
/// compared by fileNameFold), and what each imports (PackageImports). A required package
/// outside the group whose C++ Builder 6 name begins with "dcl", the project's own or one
/// of theirs, adds designide.bpi, which every design-time package of C++ Builder 6
/// requires. Lists may repeat a name; the project file lists each once.
///   Z(ZDbc, dclstd)  ZDbc(ZCore)  ZCore(vcl)
///     => Z takes ZCore's and ZDbc's folders, imports designide rtl vcl rtl ZCore
std::vector<GroupShare> ShareOverGroup(const std::vector<GroupProject>& projects,
                                       UpperMapping fileNameFold, const CodePage& codePage);
