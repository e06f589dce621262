#pragma once

#include "parser/package_source.h"

#include <string>
#include <vector>

/// What a scan of a package source found, as plain strings to compare.
struct Scan {
    std::string name;
    std::vector<std::string> requires_, contains, resources;
};

inline std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i)
        lines.emplace_back(list.Get(i));
    return lines;
}

/// Runs a scan into fresh lists and returns what it found.
template <class ScanFunction> Scan Collect(ScanFunction scanInto)
{
    Scan scan;
    TStringList requires_, contains, resources;
    scanInto(scan.name, &requires_, &contains, &resources);
    scan.requires_ = Lines(requires_);
    scan.contains = Lines(contains);
    scan.resources = Lines(resources);
    return scan;
}

/// The scan of a source text, split into lines as a file would be.
inline Scan ScanText(const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    return Collect([&](AnsiString& name, TStringList* r, TStringList* u, TStringList* res) {
        ScanPackageLines(lines, name, r, u, res);
    });
}

/// The scan of source lines given one by one.
inline Scan ScanLines(const std::vector<std::string>& source)
{
    TStringList lines;
    for (const std::string& line : source)
        lines.Add(line);
    return Collect([&](AnsiString& name, TStringList* r, TStringList* u, TStringList* res) {
        ScanPackageLines(lines, name, r, u, res);
    });
}
