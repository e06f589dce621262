#include "text/device_names.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

/// The superscript digits as code pages 1252 and 65001 (UTF-8) give them, and as code
/// pages 932 and 1250 do, which have none.
const SuperscriptDigits kWestern = {"\xB9", "\xB2", "\xB3"};
const SuperscriptDigits kUtf8 = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
const SuperscriptDigits kNone = {"", "", ""};

TEST(DeviceNames, EveryReservedNameInAnyFolderAndCase)
{
    struct Case {
        const char* path;
        bool device;
    } const cases[] = {
        {"NUL", true},       {"nul.dpk", true},      {"Con.bpk", true},      {"prn", true},
        {"AUX.x.y", true},   {"COM1", true},         {"com9.cpp", true},     {"LPT1.dpk", true},
        {"lpt9", true},      {"dir\\nul.dpk", true}, {"c:/x/Aux.bpk", true}, {"C:nul.dpk", true},
        {"aux .dpk", true}, // blanks before the dot are dropped
        {"NUL:.dpk", true},  {"nul\\pkg.dpk", true}, // a folder part counts too
        {"NULL.dpk", false}, {"xNUL.dpk", false},    {"COM0.dpk", false},    {"COM10.dpk", false},
        {"LPT.dpk", false},  {"my.con", false},      {".nul", false},        {"", false},
        {"CO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDeviceName(c.path, NoLeadBytes, kWestern), c.device);
    }
}

TEST(DeviceNames, SuperscriptDigitsInTheFormOfTheCodePage)
{
    struct Case {
        const char* path;
        const SuperscriptDigits& digits;
        LeadByteTest isLeadByte;
        bool device;
    } const cases[] = {
        {"COM\xB9.dpk", kWestern, NoLeadBytes, true},
        {"com\xB2", kWestern, NoLeadBytes, true},
        {"sub\\LPT\xB3 .bpk", kWestern, NoLeadBytes, true},
        {"lpt\xB9.x.y", kWestern, NoLeadBytes, true},
        // The neighbours of the digits are letters and signs, and two digits are no digit.
        {"COM\xB1.dpk", kWestern, NoLeadBytes, false}, // plus-minus, below 2
        {"COM\xB4.dpk", kWestern, NoLeadBytes, false}, // acute accent, above 3
        {"LPT\xB8.dpk", kWestern, NoLeadBytes, false}, // cedilla, below 1
        {"LPT\xBA.dpk", kWestern, NoLeadBytes, false}, // masculine ordinal, above 1
        {"COM\xB9\xB9.dpk", kWestern, NoLeadBytes, false},
        {"COM\xB9", kNone, NoLeadBytes, false}, // 1250: a with an ogonek
        {"COM\xB9", kNone, ShiftJisLeadByte, false}, // 932: a half-width katakana
        {"COM\xC2\xB9.dpk", kUtf8, NoLeadBytes, true},
        {"lpt\xC2\xB3", kUtf8, NoLeadBytes, true},
        {"COM\xB9.dpk", kUtf8, NoLeadBytes, false},
        {"COM\xC2.dpk", kUtf8, NoLeadBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(IsDeviceName(c.path, c.isLeadByte, c.digits), c.device);
    }
}

TEST(DeviceNames, TrailByteThatLooksLikeADelimiterEndsNoPart)
{
    // 0x95 0x5C is one character in code page 932: "\x95\\NUL" is one part.
    EXPECT_FALSE(IsDeviceName("\x95\\NUL.dpk", ShiftJisLeadByte, kNone));
    EXPECT_TRUE(IsDeviceName("\x95\\NUL.dpk", NoLeadBytes, kWestern));
    EXPECT_TRUE(IsDeviceName("\x95\x41\\NUL.dpk", ShiftJisLeadByte, kNone));
    EXPECT_FALSE(IsDeviceName("NUL\x95", ShiftJisLeadByte, kNone)); // a lead byte at the very end
}

} // namespace
