/*
 * Builds the text of a package main source from a credit line and a local time, formatting the
 * time as a stamp and joining a fixed list of lines around the two.
 */
#include "output/package_source_file.h"

#include "text/string_list.h"

namespace {

const char kSeparatorLine[] =
    "//---------------------------------------------------------------------------";

// Takes only the last two decimal digits and pads with a zero: 5 gives "05". Values below zero
// would not give digits.
void AppendTwoDigits(AnsiString& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

} // namespace

AnsiString GenerationStamp(const LocalTime& time, char separator)
{
    AnsiString stamp;
    AppendTwoDigits(stamp, time.day);
    stamp += '-';
    AppendTwoDigits(stamp, time.month);
    stamp += '-';
    // The year goes out in two halves: 2024 / 100 gives "20", then 2024 itself gives "24".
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

AnsiString MakePackageSourceFile(const AnsiString& creditLine, const LocalTime& time,
                                 char separator)
{
    // creditLine must be a single line, as a line break in it would move the stamp off the third
    // line.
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
