#include "platform/platform.h"
#include "temp_dir_test.h"
#include "test_support.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

/// Creates a new file or folder by the narrow functions that the tool calls; false when
/// the system refuses.
bool Create(const fs::path& path, bool folder)
{
    const std::string name = path.string();
#ifdef _WIN32
    if (folder)
        return CreateDirectoryA(name.c_str(), nullptr) != FALSE;
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
#else
    if (folder)
        return mkdir(name.c_str(), 0700) == 0;
    const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return file >= 0 && close(file) == 0;
#endif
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

    /// The longest name, up to 300 bytes, of a file that the system's narrow functions,
    /// the ones the tool calls, can create in folder; the file is removed again.
    static std::string LongestName(const fs::path& folder)
    {
        for (std::size_t length = 300; length > 0; --length) {
            const std::string name(length, 'n');
            if (Create(folder / name, false)) {
                fs::remove(folder / name);
                return name;
            }
        }
        return "";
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
    // Written as they are, a NUL among them.
    const std::string bytes("one\r\ntwo\0three", 13);
    platform::WriteFile(path, bytes);
    platform::WriteFile(Path("X.cpp"), "");
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(ReadBytes(Path("X.cpp")), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"X.bpk", "X.cpp"}));
}

TEST_F(WriteFileTest, LinkIsReplacedAndTheFileItLeadsToKept)
{
    WriteBytes(Path("source.dpk"), "source");
    fs::create_hard_link(Path("source.dpk"), Path("hard.bpk"));
    platform::WriteFile(Path("hard.bpk"), "new");
    EXPECT_EQ(ReadBytes(Path("hard.bpk")), "new");
    EXPECT_EQ(fs::hard_link_count(Path("hard.bpk")), 1u);
#ifndef _WIN32
    fs::create_symlink("source.dpk", Path("soft.bpk"));
    fs::create_symlink("absent.txt", Path("dangling.bpk"));
    platform::WriteFile(Path("soft.bpk"), "new");
    platform::WriteFile(Path("dangling.bpk"), "new");
    EXPECT_FALSE(fs::is_symlink(Path("soft.bpk")));
    EXPECT_EQ(ReadBytes(Path("soft.bpk")), "new");
    EXPECT_FALSE(fs::exists(Path("absent.txt")));
#endif
    EXPECT_EQ(ReadBytes(Path("source.dpk")), "source");
}

TEST_F(WriteFileTest, WhatCannotBeReplacedIsLeftAlone)
{
    fs::create_directory(Path("folder.bpk"));
    WriteBytes(Path("readonly.bpk"), "kept");
    fs::permissions(Path("readonly.bpk"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::vector<std::string> refused = {Path("folder.bpk"), Path("readonly.bpk"),
                                        Path("no/such/folder.bpk")};
#ifdef _WIN32
    // A device name is refused before anything is opened.
    for (const char* name : {"NUL.bpk", "con.cpp", "Aux", "COM1.bpk", "lpt9.cpp"})
        refused.push_back(Path(name));
#else
    ASSERT_EQ(mkfifo(Path("fifo.bpk").c_str(), 0600), 0);
    refused.push_back(Path("fifo.bpk"));
    // A device is refused, not written through.
    if (fs::exists("/dev/full"))
        refused.push_back("/dev/full");
#endif
    const std::vector<std::string> before = Names();
    for (const std::string& path : refused)
        ExpectRefused(path);
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(fs::is_directory(Path("folder.bpk")));
    EXPECT_EQ(ReadBytes(Path("readonly.bpk")), "kept");
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo(Path("fifo.bpk")));
#endif
    fs::permissions(Path("readonly.bpk"), fs::perms::owner_write, fs::perm_options::add);
}

/// Counts old and new texts the same when they differ only in their first byte.
bool SameButFirst(std::string_view old, std::string_view now)
{
    return old.substr(1) == now.substr(1);
}

TEST_F(WriteFileTest, ReplacedFileIsKeptAsTheBackupWhenItDiffers)
{
    const char* const kAbsent = nullptr;
    struct Case {
        const char* what;
        const char* old; // at X.bpk before, or absent
        const char* backup; // at X.~bpk before, or absent
        bool readOnlyBackup;
        bool same; // compared by SameButFirst, else byte for byte
        const char* written; // at X.bpk after: the new text, or the old one on a failure
        const char* kept; // at X.~bpk after
    } const cases[] = {
        {"no old file", kAbsent, kAbsent, false, false, "new", kAbsent},
        {"no old file, a backup stays", kAbsent, "older", false, false, "new", "older"},
        {"an equal old file", "new", kAbsent, false, false, "new", kAbsent},
        {"an equal old file, a backup stays", "new", "older", false, false, "new", "older"},
        {"a different old file", "old", kAbsent, false, false, "new", "old"},
        {"a longer old file", "new!", kAbsent, false, false, "new", "new!"},
        {"an old backup is replaced", "old", "older", false, false, "new", "old"},
        {"the same by the rule: left as it is", "Xew", "older", false, true, "Xew", "older"},
        {"different by the rule", "Xex", kAbsent, false, true, "new", "Xex"},
        {"a read-only backup stops the run", "old", "older", true, false, "old", "older"},
        {"a read-only backup that is not needed", "new", "older", true, false, "new", "older"},
    };
    const std::string path = Path("X.bpk");
    const std::string backup = Path("X.~bpk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.old)
            WriteBytes(path, c.old);
        if (c.backup)
            WriteBytes(backup, c.backup);
        if (c.readOnlyBackup)
            fs::permissions(backup, fs::perms::all, fs::perm_options::remove);
        const platform::Backup keep{backup, c.same ? SameButFirst : nullptr};
        try {
            platform::WriteFile(path, "new", keep);
            // Only the read-only backup that is needed stops the run.
            EXPECT_FALSE(c.readOnlyBackup && std::string(c.written) != "new");
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + backup);
            EXPECT_EQ(e.Note(), "it is a read-only file");
        }
        EXPECT_EQ(ReadBytes(path), c.written);
        EXPECT_EQ(fs::exists(backup), c.kept != nullptr);
        if (c.kept) {
            EXPECT_EQ(ReadBytes(backup), c.kept);
        }
        // Nothing else is left: no temporary file, no link of the old file.
        std::vector<std::string> expected = {"X.bpk"};
        if (c.kept)
            expected.insert(expected.begin(), "X.~bpk");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(), expected);
        if (c.readOnlyBackup)
            fs::permissions(backup, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(path);
        fs::remove(backup);
    }
    // Files of many pieces, differing in the last byte or not at all.
    const std::string big(200000, 'x');
    WriteBytes(path, big.substr(1) + "y");
    platform::WriteFile(path, big, {backup});
    EXPECT_EQ(ReadBytes(backup), big.substr(1) + "y");
    fs::remove(backup);
    platform::WriteFile(path, big, {backup});
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(WriteFileTest, OutputThatWouldNotChangeKeepsItsTime)
{
    const std::string path = Path("X.bpk");
    fs::file_time_type past;
    for (const bool rule : {false, true}) {
        SCOPED_TRACE(rule ? "the same by the rule" : "the same bytes");
        WriteBytes(path, rule ? "Xew" : "new");
        // As the file system keeps it: Windows keeps no nanoseconds.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
        past = fs::last_write_time(path);
        EXPECT_FALSE(
            platform::WouldChange(path, "new", {Path("X.~bpk"), rule ? SameButFirst : nullptr}));
        platform::WriteFile(path, "new", {Path("X.~bpk"), rule ? SameButFirst : nullptr});
        EXPECT_EQ(fs::last_write_time(path), past);
        EXPECT_EQ(Names(), std::vector<std::string>{"X.bpk"});
    }
    // Other bytes are written.
    EXPECT_TRUE(platform::WouldChange(path, "newer"));
    EXPECT_TRUE(platform::WouldChange(Path("absent.bpk"), ""));
    platform::WriteFile(path, "newer");
    EXPECT_NE(fs::last_write_time(path), past);
}

TEST_F(WriteFileTest, SymbolicLinkIsReplacedWithoutABackup)
{
    // Nothing of a symbolic link is lost: what it leads to stays. A hard link is a file of
    // several names, one of which may be another run's keeping it: it is kept too.
    WriteBytes(Path("source.dpk"), "source");
    fs::create_hard_link(Path("source.dpk"), Path("X.cpp"));
    platform::WriteFile(Path("X.cpp"), "new", {Path("X.~cpp")});
    EXPECT_EQ(ReadBytes(Path("X.cpp")), "new");
    EXPECT_EQ(ReadBytes(Path("X.~cpp")), "source");
    std::vector<std::string> names = {"X.cpp", "X.~cpp", "source.dpk"};
#ifdef _WIN32
    if (CreateSymbolicLinkA(Path("X.bpk").c_str(), Path("source.dpk").c_str(), 0))
        names.push_back("X.bpk");
#else
    fs::create_symlink("source.dpk", Path("X.bpk"));
    names.push_back("X.bpk");
#endif
    if (names.size() == 4) {
        platform::WriteFile(Path("X.bpk"), "new", {Path("X.~bpk")});
        EXPECT_FALSE(fs::is_symlink(Path("X.bpk")));
        EXPECT_EQ(ReadBytes(Path("X.bpk")), "new");
    }
    EXPECT_EQ(ReadBytes(Path("source.dpk")), "source");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Names(), names);
}

TEST_F(WriteFileTest, RefusalsSayWhy)
{
    fs::create_directory(Path("folder.bpk"));
    WriteBytes(Path("readonly.bpk"), "kept");
    fs::permissions(Path("readonly.bpk"), fs::perms::all, fs::perm_options::remove);
    WriteBytes(Path("X.bpk"), "old");
    fs::create_directory(Path("X.~bpk"));
    struct Case {
        std::string path;
        std::string backup;
        std::string refused;
        std::string note;
    } cases[] = {
        {Path("folder.bpk"), "", Path("folder.bpk"), "it is a folder, not a file"},
        {Path("readonly.bpk"), "", Path("readonly.bpk"), "it is a read-only file"},
        {Path("no/such/X.bpk"), "", Path("no/such/X.bpk"), "there is no such folder"},
        {Path("X.bpk"), Path("X.~bpk"), Path("X.~bpk"), "it is a folder, not a file"},
#ifdef _WIN32
        {Path("con.bpk"), "", Path("con.bpk"), "it is a device, not a file"},
#else
        {"/dev/null", "", "/dev/null", "it is a device, not a file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            platform::WriteFile(c.path, "new", {c.backup});
            ADD_FAILURE() << "written";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + c.refused);
            EXPECT_EQ(e.Note(), c.note);
        }
    }
    EXPECT_EQ(ReadBytes(Path("X.bpk")), "old");
    fs::permissions(Path("readonly.bpk"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(WriteFileTest, TargetsAtTheSystemsLimitsAreWritten)
{
    // The longest name in the test's folder, and the longest path in a folder as deep as
    // the system lets it be made: whatever the system lets this test create, the tool
    // writes, although it writes a temporary file first.
    // The deepest folder but one, so that its files' names have room to be longer than
    // the temporary name.
    fs::path deep = dir_;
    while (Create(deep / std::string(60, 'd'), true))
        deep /= std::string(60, 'd');
    deep = deep.parent_path();
    for (const fs::path& folder : {dir_, deep}) {
        const std::string name = LongestName(folder);
        SCOPED_TRACE(testing::Message() << (folder / name).string().size() << " bytes in all, "
                                        << name.size() << " in the name");
        ASSERT_GE(name.size(), 5u);
        const std::string path = (folder / name).string();
        platform::WriteFile(path, "first");
        platform::WriteFile(path, "second");
        EXPECT_EQ(ReadBytes(path), "second");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(entry.is_directory() || entry.path().filename() == name) << entry.path();
    }
}

#ifndef _WIN32
TEST_F(WriteFileTest, WriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    // Without PrepareProcess, SIGXFSZ would end this test program.
    platform::PrepareProcess();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const std::string path = Path("X.bpk");
    WriteBytes(path, "earlier");
    WriteBytes(Path("X.~bpk"), "older");
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        platform::WriteFile(path, std::string(10000, 'x'), {Path("X.~bpk")});
        ADD_FAILURE() << "no failure";
    } catch (const EWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
        EXPECT_EQ(e.Note(), "the file would exceed the size limit set for the process");
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    // The file and its backup as they were.
    EXPECT_EQ(ReadBytes(path), "earlier");
    EXPECT_EQ(ReadBytes(Path("X.~bpk")), "older");
    EXPECT_EQ(Names(), (std::vector<std::string>{"X.bpk", "X.~bpk"}));
}
#endif

#ifdef _WIN32
/// Opens the file as another program would: shared for reading and writing, as most
/// programs open a file, but not for deleting, so that it cannot be replaced meanwhile.
HANDLE HoldOpen(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(WriteFileTest, TargetHeldOpenByAnotherProgramIsLeftAlone)
{
    const std::string path = Path("X.bpk");
    WriteBytes(path, "earlier");
    const HANDLE other = HoldOpen(path);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    try {
        platform::WriteFile(path, "new", {Path("X.~bpk")});
        ADD_FAILURE() << "written";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
        EXPECT_EQ(e.Note(), "another program has the file open");
    }
    CloseHandle(other);
    EXPECT_EQ(ReadBytes(path), "earlier");
    EXPECT_EQ(Names(), std::vector<std::string>{"X.bpk"});
    platform::WriteFile(path, "new");
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST_F(WriteFileTest, TargetLetGoWithinASecondIsReplaced)
{
    // As an indexer or a virus scanner holds a file for a moment.
    const std::string path = Path("X.bpk");
    WriteBytes(path, "earlier");
    const HANDLE other = HoldOpen(path);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::thread release([other] {
        Sleep(300);
        CloseHandle(other);
    });
    platform::WriteFile(path, "new");
    release.join();
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"X.bpk"});
    // And with a backup, which is made once the file is let go.
    const HANDLE again = HoldOpen(path);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    std::thread releaseAgain([again] {
        Sleep(300);
        CloseHandle(again);
    });
    platform::WriteFile(path, "newer", {Path("X.~bpk")});
    releaseAgain.join();
    EXPECT_EQ(ReadBytes(path), "newer");
    EXPECT_EQ(ReadBytes(Path("X.~bpk")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"X.bpk", "X.~bpk"}));
}
#endif

} // namespace
