#pragma once

// The package source parser on arbitrary bytes: the lines must split as the model splits
// them, and the parse must give exactly what the model of the reading rules gives, forms
// and resource directives included. Shared by the parser targets of the single-byte code
// page and of code page 932.

#include "model.h"

#include "parser/package_source.h"
#include "text/string_list.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace parser_check {

inline void Require(bool condition, const char* what, const std::string& value)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s: \"%s\" (%zu bytes)\n", what, value.c_str(),
                 value.size());
    std::abort();
}

/// Holds the parser, in the given code page, and the line list against the model.
inline void Check(const std::string& text, const CodePage& codePage, bool shiftJis)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::vector<std::string> expected = model::SplitLines(text);
    Require(std::vector<std::string>(lines.begin(), lines.end()) == expected,
            "lines differ from the model", text);
    const std::string joined = TextOfLines(text);
    Require(joined == model::JoinLines(expected), "text differs from the model", text);
    Require(TextOfLines(joined) == joined, "joined text splits differently", text);

    const PackageSource package = ParsePackageSource(text, codePage);
    const model::Package modelled = model::ParsePackage(text, shiftJis);
    Require(package.packageName == modelled.name, "package name differs from the model",
            package.packageName);
    Require(package.requiresList == modelled.requires_, "requires differ from the model", text);
    Require(package.containsList == modelled.contains, "contains differ from the model", text);
    Require(package.resourceList == modelled.resources, "resources differ from the model", text);
    Require(package.resourceFiles == modelled.resourceFiles,
            "resource directives differ from the model", text);
    bool sameForms = package.unitForms.size() == modelled.forms.size();
    for (std::size_t i = 0; sameForms && i < modelled.forms.size(); ++i) {
        sameForms = package.unitForms[i].unit == modelled.forms[i].unit &&
                    package.unitForms[i].name == modelled.forms[i].name &&
                    package.unitForms[i].designClass == modelled.forms[i].designClass;
    }
    Require(sameForms, "forms differ from the model", text);
    Require(package.description == modelled.description &&
                package.designOnly == modelled.designOnly && package.runOnly == modelled.runOnly,
            "directives differ from the model", text);
}

} // namespace parser_check
