#include "platform/platform.h"
#include "temp_dir_test.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class WriteFileTest : public TempDirTest {
protected:
    /// The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Expects WriteFile to refuse path with "Cannot create file <path>".
    void ExpectRefused(const std::string& path)
    {
        try {
            platform::WriteFile(path, "new");
            ADD_FAILURE() << "written: " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
        }
    }
};

TEST_F(WriteFileTest, ReplacesTheWholeFileAndLeavesNothingElse)
{
    const std::string path = Path("X.bpk");
    platform::WriteFile(path, "a longer first version\r\n");
    platform::WriteFile(path, "second\r\n");
    platform::WriteFile(Path("X.cpp"), "");
    EXPECT_EQ(Bytes(path), "second\r\n");
    EXPECT_EQ(Bytes(Path("X.cpp")), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"X.bpk", "X.cpp"}));
}

TEST_F(WriteFileTest, LinkIsReplacedAndTheFileItLeadsToKept)
{
    Put(Path("source.dpk"), "source");
    fs::create_hard_link(Path("source.dpk"), Path("hard.bpk"));
    platform::WriteFile(Path("hard.bpk"), "new");
    EXPECT_EQ(Bytes(Path("hard.bpk")), "new");
    EXPECT_EQ(fs::hard_link_count(Path("hard.bpk")), 1u);
#ifndef _WIN32
    fs::create_symlink("source.dpk", Path("soft.bpk"));
    fs::create_symlink("absent.txt", Path("dangling.bpk"));
    platform::WriteFile(Path("soft.bpk"), "new");
    platform::WriteFile(Path("dangling.bpk"), "new");
    EXPECT_FALSE(fs::is_symlink(Path("soft.bpk")));
    EXPECT_EQ(Bytes(Path("soft.bpk")), "new");
    EXPECT_FALSE(fs::exists(Path("absent.txt")));
#endif
    EXPECT_EQ(Bytes(Path("source.dpk")), "source");
}

TEST_F(WriteFileTest, WhatCannotBeReplacedIsLeftAlone)
{
    fs::create_directory(Path("folder.bpk"));
    Put(Path("readonly.bpk"), "kept");
    fs::permissions(Path("readonly.bpk"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ExpectRefused(Path("folder.bpk"));
    ExpectRefused(Path("readonly.bpk"));
#ifndef _WIN32
    ASSERT_EQ(mkfifo(Path("fifo.bpk").c_str(), 0600), 0);
    ExpectRefused(Path("fifo.bpk"));
    EXPECT_TRUE(fs::is_fifo(Path("fifo.bpk")));
#endif
    EXPECT_TRUE(fs::is_directory(Path("folder.bpk")));
    EXPECT_EQ(Bytes(Path("readonly.bpk")), "kept");
    fs::permissions(Path("readonly.bpk"), fs::perms::owner_write, fs::perm_options::add);
}

#ifndef _WIN32
TEST_F(WriteFileTest, WriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    // Without PrepareProcess, SIGXFSZ would end this test program.
    platform::PrepareProcess();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const std::string path = Path("X.bpk");
    Put(path, "earlier");
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        platform::WriteFile(path, std::string(10000, 'x'));
        ADD_FAILURE() << "no failure";
    } catch (const EWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(Bytes(path), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"X.bpk"});
}
#endif

#ifdef _WIN32
TEST_F(WriteFileTest, DeviceNamesAreRefusedBeforeAnythingIsOpened)
{
    for (const char* name : {"NUL.bpk", "con.cpp", "Aux", "COM1.bpk", "lpt9.cpp"}) {
        SCOPED_TRACE(name);
        ExpectRefused(Path(name));
        EXPECT_THROW(platform::ReadFile(Path(name)), EFOpenError);
    }
    EXPECT_THROW(platform::ReadFile("COM1"), EFOpenError);
    EXPECT_TRUE(Names().empty());
}

TEST_F(WriteFileTest, TargetHeldOpenByAnotherProgramIsLeftAlone)
{
    const std::string path = Path("X.bpk");
    Put(path, "earlier");
    // Shared for reading and writing, as most programs open a file, but not for deleting.
    const HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ExpectRefused(path);
    CloseHandle(other);
    EXPECT_EQ(Bytes(path), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"X.bpk"});
    platform::WriteFile(path, "new");
    EXPECT_EQ(Bytes(path), "new");
}

TEST_F(WriteFileTest, OnlyDiskFilesAreRead)
{
    // A named pipe opens like a file, but it is no disk file: reading it would wait.
    const char* pipeName = "\\\\.\\pipe\\quillan-unit-test";
    const HANDLE server = CreateNamedPipeA(pipeName, PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_THROW(platform::ReadFile(pipeName), EFOpenError);
    CloseHandle(server);
}
#endif

} // namespace
