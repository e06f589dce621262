#pragma once

// The expected forms of lines and file entries, shared by the unit and the end-to-end
// tests. Plain text only: the end-to-end tests use none of the tool's own code.

#include <string>
#include <vector>

using V = std::vector<std::string>;

/// Every line followed by CR LF.
inline std::string Crlf(const V& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

/// One FILELIST entry of a project file, as the tool writes it.
inline std::string Entry(const std::string& file, const std::string& unit,
                         const std::string& container)
{
    return "<FILE FILENAME=\"" + file + "\" FORMNAME=\"\" UNITNAME=\"" + unit +
           "\" CONTAINERID=\"" + container + "\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>";
}

/// One FILELIST entry as the IDE writes it, on a line of its own: six blanks, CR LF.
inline std::string IdeEntry(const std::string& file, const std::string& unit,
                            const std::string& container)
{
    return "      " + Entry(file, unit, container) + "\r\n";
}
