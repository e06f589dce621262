#pragma once

#include "output/project.h"
#include "text/ansi_string.h"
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

/// Each package after the packages it requires among the group's (a required name whose
/// RequiredPackageKey is a package's PackageKey); otherwise in the order given: of the packages
/// whose required packages are all placed, the next is the one given first. The packages of a
/// circle count as placed for each other: they are ready together, once all the circle requires
/// outside itself is placed, and so keep the order given among themselves. The packages' names
/// differ case-blind (two alike would make the same library).
///   ZComponent(ZDbc) ZCore ZDbc(ZCore ZParseSql ZPlain) ZParseSql(ZCore) ZPlain(ZCore)
///     => ZCore ZParseSql ZPlain ZDbc ZComponent
GroupOrder OrderGroup(const std::vector<GroupPackage>& packages, const CodePage& codePage);

/// One target of a project group: a library and the project file that makes it, named
/// as the group's make file names it.
struct GroupTarget {
    AnsiString library; // ZCore.bpl
    AnsiString project; // ..\run\ZCore.bpk
};

/// The text of a project group (.bpg), the make file that builds the targets in their
/// order: the C++ Builder 6 header, PROJECTS naming every library (continued with " \"
/// on lines that begin with two blanks, none longer than 79 columns unless one name
/// is), then each target with its two commands and one empty line. Every line ends in
/// CR LF.
AnsiString MakeProjectGroupFile(const std::vector<GroupTarget>& targets);

/// The make file's target for each package, in order: its library and its project file
/// named from the group's folder, both as realPath resolves them.
std::vector<GroupTarget> MakeGroupTargets(const AnsiString& groupPath,
                                          const std::vector<ProjectPaths>& packages,
                                          FullPathOf realPath, const CodePage& codePage,
                                          UpperMapping fileNameFold);

/// The warnings about the targets' project paths that make would misread: one for each
/// path that holds a blank (the end of a name to make), a '#' (a comment) or a '$' (a
/// macro), naming the path and the first such character. Throws Exception naming the
/// path for one that holds a control byte, which would break the make file's lines.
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

/// The project group groupPath for the members, given in command-line order: every
/// library once, in build order (OrderGroup), each with its target. Each circle of
/// packages that require each other gives one warning naming them.
GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        const CodePage& codePage);
