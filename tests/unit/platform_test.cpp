#include "platform/platform.h"
#include "text/exceptions.h"

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
// On POSIX the process stays in the C locale; the Windows table has tests of its own.
TEST(Platform, UpperCharMapsAsciiLettersOnly)
{
    for (int c = 0; c < 256; ++c) {
        const int expected = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        EXPECT_EQ(platform::UpperChar(static_cast<unsigned char>(c)), expected) << c;
    }
}
#endif

using PlatformFiles = TempDirTest;

TEST_F(PlatformFiles, WriteTruncatesAndReadStopsAtTheFirstNul)
{
    platform::WriteFile(Path("f"), "a much longer first content\r\n");
    const std::string bytes("one\r\ntwo\0three", 13);
    platform::WriteFile(Path("f"), bytes);
    {
        // Closed again at once: Windows cannot replace a file that is still open.
        std::ifstream in(Path("f"), std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_EQ(written.str(), bytes);
    }
    EXPECT_EQ(platform::ReadFile(Path("f")), "one\r\ntwo");

    platform::WriteFile(Path("f"), "");
    EXPECT_EQ(platform::ReadFile(Path("f")), "");

    // A text longer than one read, with the NUL far into it.
    const std::string big = std::string(200000, 'x') + '\0' + "tail";
    platform::WriteFile(Path("f"), big);
    EXPECT_EQ(platform::ReadFile(Path("f")), std::string(200000, 'x'));
}

TEST_F(PlatformFiles, FailuresCarryTheirMessages)
{
    try {
        platform::ReadFile(Path("missing.txt"));
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + Path("missing.txt"));
    }
    EXPECT_THROW(platform::ReadFile(dir_.string()), EFOpenError); // a folder
    try {
        platform::WriteFile(dir_.string(), "x");
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir_.string());
    }
    EXPECT_THROW(platform::WriteFile(Path("no/such/folder"), "x"), EFCreateError);
    // A device in an output's place is refused, not written through.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_THROW(platform::WriteFile("/dev/full", "x"), EFCreateError);
    }
}
