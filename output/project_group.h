#pragma once

#include "output/project.h"
#include "text/code_page.h"
#include "text/string_list.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// One package of a project group, as far as the group's order needs it.
struct GroupPackage {
    AnsiString baseName; // the project's name, no folder, no extension: ZCore
    TStringList requiresList; // the packages it requires, as its source names them
};

/// The order in which a group builds its packages, and what kept it from the plain rule.
struct GroupOrder {
    std::vector<std::size_t> order; // indices of the packages, in build order
    /// Packages that require each other in a circle, or one that requires itself, each
    /// circle in the order the packages were given.
    std::vector<std::vector<std::size_t>> circles;
};

/// Each package after those of the group it requires (RequiredPackageKey against
/// PackageKey), else in the order given; a circle's packages are ready together, in the
/// order given. The packages' keys differ.
///   ZComponent(ZDbc) ZCore ZDbc(ZCore ZParseSql ZPlain) ZParseSql(ZCore) ZPlain(ZCore)
///     => ZCore ZParseSql ZPlain ZDbc ZComponent
GroupOrder OrderGroup(const std::vector<GroupPackage>& packages, const CodePage& codePage);

/// One target of a project group: a library and the project file that makes it, named
/// as the group's make file names it.
struct GroupTarget {
    AnsiString library; // ZCore.bpl
    AnsiString project; // ..\run\ZCore.bpk
};

/// The project group's text (.bpg), the make file that builds the targets in order:
/// the C++ Builder 6 header, PROJECTS (lines of at most 79 columns unless one name is
/// longer), each target with its two commands; every line ends in CR LF.
AnsiString MakeProjectGroupFile(const std::vector<GroupTarget>& targets);

/// The make file's target for each package, in order: its library and its project file
/// named from the group's folder, both as realPath resolves them.
std::vector<GroupTarget> MakeGroupTargets(const AnsiString& groupPath,
                                          const std::vector<ProjectPaths>& packages,
                                          FullPathOf realPath, const CodePage& codePage,
                                          UpperMapping fileNameFold);

/// A warning for each target's project path that make would misread (a blank, '#' or
/// '$'); a control byte, which would break the make file's lines, throws Exception.
Warnings CheckGroupTargets(const AnsiString& groupPath, const std::vector<GroupTarget>& targets);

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

/// The project group groupPath of the members, given in command-line order, in build
/// order (OrderGroup); a warning names each circle of packages.
GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        const CodePage& codePage);
