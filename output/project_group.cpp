/*
 * Turns the packages of a project group into the text of a make file that builds them in
 * dependency order. MakeGroupFile drives the work: OrderGroup maps required names to indices,
 * finds circles and orders the packages, then MakeProjectGroupFile writes the targets in that
 * order. Packages travel as indices into the caller's list, so every vector here keeps that list's
 * numbering. MakeGroupTargets makes the library and path pairs that the members carry, and so runs
 * before MakeGroupFile. MakeGroupFile does not call CheckGroupTargets; a caller that wants its
 * warnings runs it on the targets itself.
 */
#include "output/project_group.h"

#include "output/package_names.h"
#include "output/project_file.h"
#include "text/file_names.h"
#include "text/exceptions.h"
#include "text/letter_case.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace {

using Graph = std::vector<std::vector<std::size_t>>;

/// For each package, the packages of the group it requires, each once, in no order.
Graph RequiredPackages(const std::vector<GroupPackage>& packages, const CodePage& codePage)
{
    // emplace keeps the first entry of a key, so a second package with an equal key would never be
    // found as a requirement; hence the rule that keys differ.
    std::unordered_map<AnsiString, std::size_t> byKey;
    for (std::size_t i = 0; i < packages.size(); ++i)
        byKey.emplace(PackageKey(packages[i].baseName, codePage), i);
    Graph required(packages.size());
    for (std::size_t i = 0; i < packages.size(); ++i) {
        for (const AnsiString& name : packages[i].requiresList) {
            // A name with no entry is a package outside the group; it is dropped and has no effect
            // on the order.
            const auto found = byKey.find(RequiredPackageKey(name, codePage));
            if (found != byKey.end())
                required[i].push_back(found->second);
        }
        // unique removes only neighbours, so the sort has to come first; OrderGroup's
        // binary_search relies on the sorted lists too.
        std::sort(required[i].begin(), required[i].end());
        required[i].erase(std::unique(required[i].begin(), required[i].end()), required[i].end());
    }
    return required;
}

/// The strongly connected components of the graph, by Tarjan's method without recursion
/// (a chain of thousands of packages must not exhaust the stack): for each node, the
/// number of its component.
std::vector<std::size_t> Components(const Graph& graph)
{
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    const std::size_t n = graph.size();
    std::vector<std::size_t> index(n, kUnvisited), low(n, 0), component(n, kUnvisited);
    std::vector<bool> onStack(n, false);
    std::vector<std::size_t> stack;
    // Stands in for the call stack: the saved edge number lets a node resume after the neighbour
    // it descended into is finished.
    std::vector<std::pair<std::size_t, std::size_t>> calls; // node, next edge to follow
    std::size_t nextIndex = 0, components = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] != kUnvisited)
            continue;
        calls.emplace_back(root, 0);
        while (!calls.empty()) {
            // These are references into calls, so they dangle once emplace_back or pop_back runs;
            // the loop continues right after the first and copies the node before the second.
            auto& [node, edge] = calls.back();
            if (edge == 0 && index[node] == kUnvisited) {
                index[node] = low[node] = nextIndex++;
                stack.push_back(node);
                onStack[node] = true;
            }
            if (edge < graph[node].size()) {
                // The edge is advanced before the descent, so the node goes on with its next
                // neighbour when it is on top again.
                const std::size_t next = graph[node][edge++];
                if (index[next] == kUnvisited)
                    calls.emplace_back(next, 0);
                else if (onStack[next])
                    low[node] = std::min(low[node], index[next]);
                continue;
            }
            // A node whose low is still its own index reaches nothing older on the stack, so it
            // and all above it form one component. With 0 => 1 and 1 => 0, low[1] becomes 0, node
            // 1 is left on the stack, and node 0 then pops both.
            if (low[node] == index[node]) {
                std::size_t member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    component[member] = components;
                } while (member != node);
                ++components;
            }
            const std::size_t done = node;
            calls.pop_back();
            // What a recursive version would do on return. If the finished node closed its own
            // component, its low exceeds the parent's index and changes nothing.
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
        }
    }
    return component;
}

} // namespace

GroupOrder OrderGroup(const std::vector<GroupPackage>& packages, const CodePage& codePage)
{
    const std::size_t n = packages.size();
    Graph required = RequiredPackages(packages, codePage);
    const std::vector<std::size_t> component = Components(required);

    GroupOrder result;
    // A circle: a component of more than one package, or a package that requires itself.
    std::vector<std::vector<std::size_t>> members(n);
    // There are at most n components, so n slots suffice, and the ascending loop leaves each
    // circle's members in the order given.
    for (std::size_t i = 0; i < n; ++i)
        members[component[i]].push_back(i);
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<std::size_t>& circle = members[component[i]];
        const bool selfRequired = std::binary_search(required[i].begin(), required[i].end(), i);
        // Testing for the first member reports a circle once, not once for each of its packages.
        if (circle.front() == i && (circle.size() > 1 || selfRequired))
            result.circles.push_back(circle);
    }

    // The plain rule, with the packages of a circle ready together, once everything the
    // circle requires outside itself is placed: then the one given first goes next.
    std::vector<std::size_t> waitingFor(n, 0); // by component
    // Indexed by the required package, holding the numbers of the components that wait for it. A
    // component stands here once for each of its members that requires the package, matching the
    // count in waitingFor.
    std::vector<std::vector<std::size_t>> requiredBy(n); // component => waiting packages
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::size_t j : required[i]) {
            // Requirements inside a circle are not counted; otherwise its count could never reach
            // zero and its packages would be missing from the order.
            if (component[j] != component[i]) {
                ++waitingFor[component[i]];
                requiredBy[j].push_back(component[i]);
            }
        }
    }
    // std::greater puts the smallest index on top, that is, the package given first. For 0(2) 1
    // 2(1 3 4) 3(1) 4(1), only 1 starts ready; it frees 3 and 4, these free 2, and 2 frees 0,
    // giving 1 3 4 2 0.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < n; ++i) {
        if (waitingFor[component[i]] == 0)
            ready.push(i);
    }
    result.order.reserve(n);
    while (!ready.empty()) {
        const std::size_t next = ready.top();
        ready.pop();
        result.order.push_back(next);
        for (const std::size_t waiting : requiredBy[next]) {
            // The count reaches zero once, so each member is pushed once, and the whole circle
            // becomes ready together.
            if (--waitingFor[waiting] == 0) {
                for (const std::size_t member : members[waiting])
                    ready.push(member);
            }
        }
    }
    return result;
}

namespace {

const char kRule[] =
    "#------------------------------------------------------------------------------\r\n";

/// No line of PROJECTS is longer than this, unless a single name is.
constexpr std::size_t kLineWidth = 79;

/// "PROJECTS = " and the libraries, continued with " \" on lines that begin with two
/// blanks: each line takes names while the name, and " \" when more follow, still fit.
AnsiString ProjectsLines(const std::vector<GroupTarget>& targets)
{
    AnsiString text = "PROJECTS =";
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const AnsiString& library = targets[i].library;
        // Room for " \" is kept unless this is the last name. On a line of 60 characters a name of
        // 16 still fits when more follow (60 + 1 + 16 + 2 = 79), and the last name may have 18.
        const std::size_t continuation = i + 1 < targets.size() ? 2 : 0;
        if (!lineEmpty &&
            text.size() - lineStart + 1 + library.size() + continuation > kLineWidth) {
            text += " \\\r\n ";
            // The line starts at the blank just written; the blank before the name makes the
            // second one of the indent.
            lineStart = text.size() - 1;
        }
        text += ' ';
        text += library;
        lineEmpty = false;
    }
    return text + "\r\n";
}

} // namespace

AnsiString MakeProjectGroupFile(const std::vector<GroupTarget>& targets)
{
    AnsiString text;
    text += kRule;
    text += "VERSION = BWS.01\r\n";
    text += kRule;
    text += "!ifndef ROOT\r\n"
            "ROOT = $(MAKEDIR)\\..\r\n"
            "!endif\r\n";
    text += kRule;
    text += "MAKE = $(ROOT)\\bin\\make.exe -$(MAKEFLAGS) -f$**\r\n"
            "DCC = $(ROOT)\\bin\\dcc32.exe $**\r\n"
            "BRCC = $(ROOT)\\bin\\brcc32.exe $**\r\n";
    text += kRule;
    text += ProjectsLines(targets);
    text += kRule;
    // The first rule of the file, so make run without a target builds every library in PROJECTS.
    text += "default: $(PROJECTS)\r\n";
    text += kRule;
    text += "\r\n";
    for (const GroupTarget& target : targets) {
        text += target.library;
        text += ": ";
        text += target.project;
        text += "\r\n"
                "  $(ROOT)\\bin\\bpr2mak $**\r\n"
                "  $(ROOT)\\bin\\make -$(MAKEFLAGS) -f$*.mak\r\n"
                "\r\n";
    }
    return text;
}

Warnings CheckGroupTargets(const AnsiString& groupPath, const std::vector<GroupTarget>& targets)
{
    Warnings warnings;
    for (const GroupTarget& target : targets) {
        const AnsiString& path = target.project;
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        const auto control = std::find_if(path.begin(), path.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (control != path.end()) {
            throw Exception(groupPath + ": the path " + path +
                            " would hold the control character " + AnsiString(1, *control) +
                            ", which a make file does not allow");
        }
        // Only the first such character is named, so a path gets at most one warning: "a b#c.bpk"
        // is reported for its blank.
        const std::size_t special = path.find_first_of(" #$");
        if (special == AnsiString::npos)
            continue;
        const char* const misread = path[special] == ' '   ? "a blank, which make reads as the "
                                                             "end of the name"
                                    : path[special] == '#' ? "'#', which make reads as the start "
                                                             "of a comment"
                                                           : "'$', which make reads as the start "
                                                             "of a macro";
        warnings.push_back(groupPath + ": the path " + path + " holds " + misread);
    }
    return warnings;
}

GroupFile MakeGroupFile(const AnsiString& groupPath, const std::vector<GroupMember>& members,
                        const CodePage& codePage)
{
    std::vector<GroupPackage> packages;
    packages.reserve(members.size());
    // Filled in step with members, so the indices OrderGroup returns fit both lists.
    for (const GroupMember& member : members)
        packages.push_back({member.baseName, member.requiresList});
    const GroupOrder order = OrderGroup(packages, codePage);

    GroupFile group;
    for (const std::vector<std::size_t>& circle : order.circles) {
        AnsiString names;
        for (std::size_t i = 0; i < circle.size(); ++i) {
            // Joins the names as "A and B" or "A, B and C"; a package that requires itself stands
            // alone.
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
    std::vector<GroupTarget> targets;
    targets.reserve(members.size());
    for (const std::size_t i : order.order)
        targets.push_back(members[i].target);
    group.text = MakeProjectGroupFile(targets);
    return group;
}

std::vector<GroupTarget> MakeGroupTargets(const AnsiString& groupPath,
                                          const std::vector<ProjectPaths>& packages,
                                          FullPathOf realPath, const CodePage& codePage,
                                          UpperMapping fileNameFold)
{
    // Both the group and the project go through realPath before they are compared, so the relative
    // path is worked out between paths resolved in the same way.
    const AnsiString group = realPath(groupPath);
    std::vector<GroupTarget> targets;
    targets.reserve(packages.size());
    for (const ProjectPaths& package : packages) {
        targets.push_back(
            {LibraryName(package.baseName), RelativePath(group, realPath(package.projectPath),
                                                         fileNameFold, codePage.isLeadByte)});
    }
    return targets;
}
