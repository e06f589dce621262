#pragma once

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

/// The key under which a group finds a package by its project's name: the name upper-cased
/// by upper, so that names are matched case-blind.
///   "ZCore" => "ZCORE"
AnsiString PackageKey(std::string_view baseName, UpperMapping upper);

/// The key of the package a required name names, compared with PackageKey's: the name
/// C++ Builder 6 gives it (CppBuilderPackageName), upper-cased.
///   "zcore" => "ZCORE",  "ZCore.bpl" => "ZCORE.BPL" (no package's name),  "vcl50" => "VCL"
AnsiString RequiredPackageKey(std::string_view required, UpperMapping upper);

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
GroupOrder OrderGroup(const std::vector<GroupPackage>& packages, UpperMapping upper);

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
