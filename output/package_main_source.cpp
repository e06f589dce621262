/*
 * Writes the package main source and tells whether two such texts differ in more than their
 * generation stamp. MakePackageMainSource puts the stamp on a line of its own behind a fixed
 * prefix. SamePackageMainSource finds that line by the same prefix and compares what stands before
 * and after it.
 */
#include "output/package_main_source.h"

#include "text/string_list.h"

#include <algorithm>
#include <utility>

namespace {

const char kSeparatorLine[] =
    "//---------------------------------------------------------------------------";

// Appends the last two decimal digits, with a leading zero: 7 gives "07", 2024 gives "24". The
// value must not be negative.
void AppendTwoDigits(AnsiString& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

/// Where the generation stamp line begins and ends (before its line break); npos for a
/// text without one.
std::pair<std::size_t, std::size_t> StampLine(std::string_view text)
{
    static const char kStamp[] = "// Generated: ";
    std::size_t begin = 0;
    // Only line beginnings are tested, so the prefix in the middle of a line is passed over. After
    // the last line break begin becomes the text's size, which ends the loop.
    while (begin < text.size() && text.compare(begin, sizeof kStamp - 1, kStamp) != 0) {
        begin = text.find('\n', begin);
        begin = begin == std::string_view::npos ? text.size() : begin + 1;
    }
    if (begin >= text.size())
        return {std::string_view::npos, std::string_view::npos};
    return {begin, std::min(text.find_first_of("\r\n", begin), text.size())};
}

} // namespace

AnsiString GenerationStamp(const LocalTime& time, char separator)
{
    AnsiString stamp;
    AppendTwoDigits(stamp, time.day);
    stamp += '-';
    AppendTwoDigits(stamp, time.month);
    stamp += '-';
    AppendTwoDigits(stamp, time.year / 100);
    AppendTwoDigits(stamp, time.year);
    stamp += "  ";
    AppendTwoDigits(stamp, time.hour);
    stamp += separator;
    AppendTwoDigits(stamp, time.minute);
    stamp += separator;
    AppendTwoDigits(stamp, time.second);
    return stamp;
}

AnsiString MakePackageMainSource(const AnsiString& creditLine, const LocalTime& time,
                                 char separator)
{
    // The "// Generated: " here must stay equal to kStamp in StampLine, or every new stamp would
    // count as a change.
    const TStringList lines = {
        kSeparatorLine,
        "// " + creditLine,
        "// Generated: " + GenerationStamp(time, separator),
        kSeparatorLine,
        "#include <basepch.h>",
        "#pragma hdrstop",
        kSeparatorLine,
        "#pragma package(smart_init)",
        kSeparatorLine,
        "//  Package Source.",
        kSeparatorLine,
        "int WINAPI DllEntryPoint(HINSTANCE hinst, unsigned long reason, void*)",
        "{",
        "    return 1;",
        "}",
        kSeparatorLine,
    };
    return JoinLines(lines);
}

bool SamePackageMainSource(std::string_view old, std::string_view now)
{
    const auto [oldBegin, oldEnd] = StampLine(old);
    const auto [nowBegin, nowEnd] = StampLine(now);
    if (oldBegin == std::string_view::npos || nowBegin == std::string_view::npos)
        return old == now;
    // The rest begins at the stamp's line break, so a change from CR LF to LF there still counts
    // as a difference.
    return old.substr(0, oldBegin) == now.substr(0, nowBegin) &&
           old.substr(oldEnd) == now.substr(nowEnd);
}
