// The steps of writing through a temporary file, shared by the platforms, driven by a
// file system in memory: which files exist, and what the stop handler would remove at
// each moment.

#include "platform/pending_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

/// The state of the file system in memory, shared by every FakeFiles.
struct FakeState {
    std::set<std::string> files;
    const char* registered = nullptr;
    int held = 0; // StopHeld objects alive
    bool registeredUnheld = false; // the registration changed with the handler not held off
    unsigned long long nextSeed = 1;
    bool createFails = false;
    bool usable = true;
    int renameFailures = 0; // renames that fail before one succeeds
    bool busy = true; // they fail as Busy, else as Failed
    int retries = 0; // how many busy renames the system waits to try again
    std::map<std::string, std::string> contents; // of the files that have any
    std::string refusedTarget; // renames to it fail
};
FakeState g_state;

struct FakeFiles {
    using Handle = int;
    static constexpr Handle kNoHandle = -1;
    struct StopHeld {
        StopHeld() { ++g_state.held; }
        ~StopHeld() { --g_state.held; }
        StopHeld(const StopHeld&) = delete;
        StopHeld& operator=(const StopHeld&) = delete;
    };
    LeadByteTest isLeadByte = NoLeadBytes;
    FileFault fault = FileFault::Unknown;

    unsigned long long Seed() const { return g_state.nextSeed++; }
    platform::CreateResult Create(const std::string& name, Handle& handle) const
    {
        if (g_state.files.count(name) != 0)
            return platform::CreateResult::NameTaken;
        if (g_state.createFails)
            return platform::CreateResult::Failed;
        g_state.files.insert(name);
        g_state.contents[name] = "new";
        handle = 3;
        return platform::CreateResult::Created;
    }
    bool Usable(Handle) const { return g_state.usable; }
    bool Close(Handle) const { return true; }
    void Remove(const std::string& name) const { g_state.files.erase(name); }
    platform::RenameResult Rename(const std::string& from, const std::string& to) const
    {
        if (g_state.renameFailures > 0) {
            --g_state.renameFailures;
            return g_state.busy ? platform::RenameResult::Busy : platform::RenameResult::Failed;
        }
        if (to == g_state.refusedTarget)
            return platform::RenameResult::Failed;
        g_state.files.erase(from);
        g_state.files.insert(to);
        g_state.contents[to] = g_state.contents[from];
        g_state.contents.erase(from);
        return platform::RenameResult::Renamed;
    }
    platform::CreateResult Link(const std::string& file, const std::string& name) const
    {
        if (g_state.files.count(name) != 0)
            return platform::CreateResult::NameTaken;
        g_state.files.insert(name);
        g_state.contents[name] = g_state.contents[file];
        return platform::CreateResult::Created;
    }
    platform::RenameResult ReplaceUnlinked(const std::string&, const std::string&,
                                           const std::string&) const
    {
        return platform::RenameResult::Failed;
    }
    bool WaitToRetry() const { return g_state.retries-- > 0; }
    static const char* Registered() { return g_state.registered; }
    static void Register(const char* path)
    {
        g_state.registeredUnheld = g_state.registeredUnheld || g_state.held == 0;
        g_state.registered = path;
    }
};

using File = platform::PendingFile<FakeFiles>;

class PendingFileTest : public testing::Test {
protected:
    void SetUp() override { g_state = FakeState(); }
    void TearDown() override { EXPECT_FALSE(g_state.registeredUnheld); }
    /// The name the n-th draw gives for the target.
    static std::string Drawn(const std::string& target, unsigned long long n)
    {
        return TemporaryFileName(target, n, NoLeadBytes);
    }
};

TEST_F(PendingFileTest, RegisteredFromCreationToCommit)
{
    {
        File file("dir/X.bpk", FakeFiles{});
        ASSERT_TRUE(file.Open());
        const std::string name = Drawn("dir/X.bpk", 1);
        EXPECT_EQ(g_state.files, (std::set<std::string>{name}));
        ASSERT_NE(g_state.registered, nullptr);
        EXPECT_EQ(std::string(g_state.registered), name);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Commit());
        EXPECT_EQ(g_state.registered, nullptr);
    }
    // The target stays once the file is gone.
    EXPECT_EQ(g_state.files, (std::set<std::string>{"dir/X.bpk"}));
}

TEST_F(PendingFileTest, EveryOtherWayOutRemovesAndUnregisters)
{
    struct Case {
        const char* what;
        bool usable;
        int renameFailures;
        bool busy;
        int retries;
        int renamesLeft; // of the failures, once the commit has given up
        bool opened;
    } const cases[] = {
        {"no commit", true, 0, true, 0, 0, true},
        {"a busy rename", true, 1, true, 0, 0, true},
        {"renames that stay busy as long as they are tried again", true, 4, true, 3, 0, true},
        {"a rename that failed is not tried again", true, 2, false, 5, 1, true},
        {"what was created is no file to write", false, 0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_state = FakeState();
        g_state.usable = c.usable;
        g_state.renameFailures = c.renameFailures;
        g_state.busy = c.busy;
        g_state.retries = c.retries;
        g_state.files = {"X.bpk"};
        {
            File file("X.bpk", FakeFiles{});
            EXPECT_EQ(file.Open(), c.opened);
            EXPECT_NE(g_state.registered, nullptr);
            if (c.opened && c.renameFailures > 0) {
                file.Close();
                EXPECT_FALSE(file.Commit());
                EXPECT_EQ(g_state.renameFailures, c.renamesLeft);
            }
        }
        EXPECT_EQ(g_state.files, (std::set<std::string>{"X.bpk"}));
        EXPECT_EQ(g_state.registered, nullptr);
    }
    // A rename tried again until it passes commits, with the backup when one is asked for.
    g_state = FakeState();
    g_state.renameFailures = 2;
    g_state.retries = 2;
    File file("X.bpk", FakeFiles{});
    ASSERT_TRUE(file.Open());
    file.Close();
    EXPECT_TRUE(file.Commit("X.~bpk"));
    EXPECT_EQ(g_state.files, (std::set<std::string>{"X.bpk", "X.~bpk"}));
}

TEST_F(PendingFileTest, BackupThatCannotBeMadeLeavesTheTargetAsItWas)
{
    g_state.files = {"X.bpk"};
    g_state.contents["X.bpk"] = "old";
    g_state.refusedTarget = "X.~bpk";
    {
        File file("X.bpk", FakeFiles{});
        ASSERT_TRUE(file.Open());
        file.Close();
        EXPECT_FALSE(file.Commit("X.~bpk"));
        EXPECT_EQ(g_state.registered, nullptr);
    }
    EXPECT_EQ(g_state.files, (std::set<std::string>{"X.bpk"}));
    EXPECT_EQ(g_state.contents["X.bpk"], "old");
    // Made, it holds the old file, and the target the new one.
    g_state.refusedTarget.clear();
    File file("X.bpk", FakeFiles{});
    ASSERT_TRUE(file.Open());
    file.Close();
    EXPECT_TRUE(file.Commit("X.~bpk"));
    EXPECT_EQ(g_state.files, (std::set<std::string>{"X.bpk", "X.~bpk"}));
    EXPECT_EQ(g_state.contents["X.bpk"], "new");
    EXPECT_EQ(g_state.contents["X.~bpk"], "old");
}

TEST_F(PendingFileTest, TakenNamesAreDrawnAgainAHundredTimes)
{
    const std::string target = "LongPackageName.bpk";
    for (unsigned long long n = 1; n <= 99; ++n)
        g_state.files.insert(Drawn(target, n));
    {
        File file(target, FakeFiles{});
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(std::string(g_state.registered), Drawn(target, 100));
    }
    // The hundredth name taken too, or creation failing for another reason: nothing is
    // created or registered.
    g_state.files.insert(Drawn(target, 100));
    const std::set<std::string> taken = g_state.files;
    g_state.nextSeed = 1;
    EXPECT_FALSE(File(target, FakeFiles{}).Open());
    EXPECT_EQ(g_state.files, taken);
    g_state.nextSeed = 1;
    g_state.files.clear();
    g_state.createFails = true;
    EXPECT_FALSE(File(target, FakeFiles{}).Open());
    EXPECT_TRUE(g_state.files.empty());
    EXPECT_EQ(g_state.registered, nullptr);
}

TEST_F(PendingFileTest, SecondFileWhileOneIsRegisteredIsRefused)
{
    File first("A.bpk", FakeFiles{});
    ASSERT_TRUE(first.Open());
    const char* registered = g_state.registered;
    {
        File second("B.bpk", FakeFiles{});
        EXPECT_THROW(second.Open(), std::logic_error);
    }
    // The first file is still the one the stop handler would remove.
    EXPECT_EQ(g_state.registered, registered);
    EXPECT_EQ(g_state.files, (std::set<std::string>{registered}));
}

} // namespace
