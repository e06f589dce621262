#include "text/device_names.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(IsDeviceName(c.path, NoLeadBytes), c.device);
    }
}

TEST(DeviceNames, TrailByteThatLooksLikeADelimiterEndsNoPart)
{
    // 0x95 0x5C is one character in code page 932: "\x95\\NUL" is one part.
    EXPECT_FALSE(IsDeviceName("\x95\\NUL.dpk", ShiftJisLeadByte));
    EXPECT_TRUE(IsDeviceName("\x95\\NUL.dpk", NoLeadBytes));
    EXPECT_TRUE(IsDeviceName("\x95\x41\\NUL.dpk", ShiftJisLeadByte));
    EXPECT_FALSE(IsDeviceName("NUL\x95", ShiftJisLeadByte)); // a lead byte at the very end
}

} // namespace
