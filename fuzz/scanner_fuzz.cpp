// The package source scanner on arbitrary bytes: the line list must split them as the
// model does, also when it is given its own text again, and every scanned value must have
// the shape the project file relies on.

#include "model.h"

#include "parser/package_source.h"
#include "text/ansi_string.h"
#include "text/string_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition, const char* what, const std::string& value)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s: \"%s\" (%zu bytes)\n", what, value.c_str(),
                 value.size());
    std::abort();
}

bool HasBreak(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> Items(const TStringList& list)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < list.Count(); ++i)
        items.emplace_back(list.Get(i));
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    TStringList lines;
    lines.SetText(text);
    const std::vector<std::string> expected = model::SplitLines(text);
    Require(Items(lines) == expected, "lines differ from the model", text);
    Require(lines.Text() == model::JoinLines(expected), "text differs from the model", text);
    // The list's own text is already in the saved form and is taken over as it is.
    TStringList again;
    again.SetText(std::string(lines.Text()));
    Require(Items(again) == expected && again.Text() == lines.Text(),
            "the list's own text splits differently", text);

    AnsiString name = "stale";
    TStringList requires_, contains, resources;
    requires_.Add("stale");
    contains.Add("stale");
    resources.Add("stale");
    ScanPackageLines(lines, name, &requires_, &contains, &resources);

    Require(name == TrimView(name) && !HasBreak(name), "package name not trimmed", name);
    // A resource takes a line of its own; an item needs at least a byte and a separator.
    Require(resources.Count() <= lines.Count(), "more resources than lines", text);
    Require(requires_.Count() + contains.Count() <= text.size(), "more items than bytes", text);
    for (const std::string& item : Items(requires_))
        Require(!item.empty() && item == TrimView(item) && !HasBreak(item),
                "requires item empty or not trimmed", item);
    for (const std::string& item : Items(contains))
        Require(EndsWith(item, ".pas") && static_cast<unsigned char>(item[0]) > ' ' &&
                    !HasBreak(item),
                "contains item not a unit path", item);
    for (const std::string& item : Items(resources))
        Require(item == TrimView(item) && item.find('\'') == std::string::npos && !HasBreak(item),
                "resource name not trimmed or quoted", item);

    // A second scan into the filled outputs starts afresh and gives the same result.
    AnsiString name2 = "stale";
    TStringList requires2 = requires_, contains2 = contains, resources2 = resources;
    ScanPackageLines(lines, name2, &requires2, &contains2, &resources2);
    Require(name2 == name && Items(requires2) == Items(requires_) &&
                Items(contains2) == Items(contains) && Items(resources2) == Items(resources),
            "a second scan differs", text);
    return 0;
}
