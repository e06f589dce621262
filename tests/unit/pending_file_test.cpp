// The steps of writing through a temporary file, shared by the platforms, driven by a
// file system in memory: which files exist, and what the stop handler would remove at
// each moment.

#include "platform/pending_file.h"

#include "fake_reads.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

/// The state of the file system in memory, shared by every FakeFiles: names lead to
/// files, numbered, so that a file may have several names, as with hard links.
struct FakeState {
    std::map<std::string, int> names; // name: the number of its file
    std::map<int, std::string> data; // file: its bytes
    int nextFile = 1;
    const char* registered = nullptr;
    int held = 0; // StopHeld objects alive
    bool registeredUnheld = false; // the registration changed with the handler not held off
    unsigned long long nextSeed = 1;
    bool createFails = false;
    bool usable = true;
    int renameFailures = 0; // renames that fail before one succeeds
    bool busy = true; // they fail as Busy, else as Failed
    int retries = 0; // how many busy renames the system waits to try again
    std::string refusedTarget; // renames to it fail
    bool linksRefused = false; // as on FAT or where the system forbids them
    int renames = 0; // renames tried
    int failingRename = 0; // the number of the rename that fails, 0 for none
    /// Called before each link and rename, with the call's name and its number of that
    /// kind: another run steps in there.
    std::function<void(const std::string& call, int number)> before;
    int links = 0; // links tried
    bool targetEverEmpty = false; // "X.bpk" stood empty after a rename or link
    bool watchTarget = false; // whether targetEverEmpty is watched

    /// Makes a new file of bytes under name, replacing what the name led to.
    void Put(const std::string& name, const std::string& bytes)
    {
        names[name] = nextFile;
        data[nextFile++] = bytes;
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> files;
        for (const auto& entry : names)
            files.insert(entry.first);
        return files;
    }
    std::string Text(const std::string& name) const
    {
        const auto found = names.find(name);
        return found == names.end() ? "(none)" : data.at(found->second);
    }
    void Watch()
    {
        if (watchTarget && names.count("X.bpk") == 0)
            targetEverEmpty = true;
    }
};
FakeState g_state;

struct FakeFiles : FakeReads { // a Handle is the number of the file
    struct StopHeld {
        StopHeld() { ++g_state.held; }
        ~StopHeld() { --g_state.held; }
        StopHeld(const StopHeld&) = delete;
        StopHeld& operator=(const StopHeld&) = delete;
    };
    LeadByteTest isLeadByte = NoLeadBytes;
    FileFault fault = FileFault::Unknown;

    unsigned long long Seed() const { return g_state.nextSeed++; }
    platform::Standing Inspect(const std::string& path) const
    {
        platform::Standing standing;
        const auto found = g_state.names.find(path);
        if (found == g_state.names.end())
            return standing;
        // A file of several names is a file too, as on the real systems.
        standing.kind = platform::Standing::File;
        return standing;
    }
    bool OpenRegular(const std::string& path, platform::ReadFor, Handle& handle,
                     platform::FileId& id)
    {
        const auto found = g_state.names.find(path);
        if (found == g_state.names.end())
            return false;
        unread = g_state.data[found->second];
        handle = found->second;
        id = {0, static_cast<unsigned long long>(found->second)};
        return true;
    }
    bool Identify(const std::string& name, platform::FileId& id) const
    {
        const auto found = g_state.names.find(name);
        if (found == g_state.names.end())
            return false;
        id = {0, static_cast<unsigned long long>(found->second)};
        return true;
    }
    platform::CreateResult Create(const std::string& name, Handle& handle) const
    {
        if (g_state.names.count(name) != 0)
            return platform::CreateResult::NameTaken;
        if (g_state.createFails)
            return platform::CreateResult::Failed;
        handle = g_state.nextFile;
        g_state.Put(name, "");
        return platform::CreateResult::Created;
    }
    bool Usable(Handle) const { return g_state.usable; }
    bool KeepMode(Handle, const platform::Standing&) const { return true; }
    long long Write(Handle handle, std::string_view part) const
    {
        g_state.data[handle] += part;
        return static_cast<long long>(part.size());
    }
    bool Close(Handle) const { return true; }
    void Remove(const std::string& name) const { g_state.names.erase(name); }
    platform::RenameResult Rename(const std::string& from, const std::string& to)
    {
        const int number = ++g_state.renames;
        if (g_state.before)
            g_state.before("rename", number);
        if (g_state.renameFailures > 0) {
            --g_state.renameFailures;
            return g_state.busy ? platform::RenameResult::Busy : platform::RenameResult::Failed;
        }
        if (to == g_state.refusedTarget || number == g_state.failingRename ||
            g_state.names.count(from) == 0) {
            fault = FileFault::Unknown;
            return platform::RenameResult::Failed;
        }
        // One name of a file renamed onto another of the same file: nothing happens.
        const auto target = g_state.names.find(to);
        if (target == g_state.names.end() || target->second != g_state.names[from]) {
            g_state.names[to] = g_state.names[from];
            g_state.names.erase(from);
        }
        g_state.Watch();
        return platform::RenameResult::Renamed;
    }
    platform::CreateResult Link(const std::string& file, const std::string& name)
    {
        if (g_state.before)
            g_state.before("link", ++g_state.links);
        if (g_state.names.count(name) != 0)
            return platform::CreateResult::NameTaken;
        if (g_state.linksRefused || g_state.names.count(file) == 0) {
            fault = FileFault::NoPermission;
            return platform::CreateResult::Failed;
        }
        g_state.names[name] = g_state.names[file];
        return platform::CreateResult::Created;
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

/// The old file at name, as WriteFile reads it before committing.
platform::OldFile Old(const std::string& name)
{
    platform::OldFile old;
    FakeFiles files;
    platform::ReadOld(files, name, old);
    return old;
}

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
        EXPECT_EQ(g_state.Files(), (std::set<std::string>{name}));
        ASSERT_NE(g_state.registered, nullptr);
        EXPECT_EQ(std::string(g_state.registered), name);
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Commit());
        EXPECT_EQ(g_state.registered, nullptr);
    }
    // The target stays once the file is gone.
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"dir/X.bpk"}));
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
        g_state.Put("X.bpk", "old");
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
        EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk"}));
        EXPECT_EQ(g_state.registered, nullptr);
    }
    // A rename tried again until it passes commits, with the backup when one is asked for.
    g_state = FakeState();
    g_state.renameFailures = 2;
    g_state.retries = 2;
    g_state.Put("X.bpk", "old");
    File file("X.bpk", FakeFiles{});
    ASSERT_TRUE(file.Open());
    file.Close();
    EXPECT_TRUE(file.Commit("X.~bpk", Old("X.bpk")));
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk", "X.~bpk"}));
}

TEST_F(PendingFileTest, BackupThatCannotBeMadeLeavesTheTargetAsItWas)
{
    g_state.Put("X.bpk", "old");
    g_state.refusedTarget = "X.~bpk";
    {
        File file("X.bpk", FakeFiles{});
        ASSERT_TRUE(file.Open());
        file.Write("new");
        file.Close();
        EXPECT_FALSE(file.Commit("X.~bpk", Old("X.bpk")));
        EXPECT_EQ(g_state.registered, nullptr);
    }
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk"}));
    EXPECT_EQ(g_state.Text("X.bpk"), "old");
    // Made, it holds the old file, and the target the new one.
    g_state.refusedTarget.clear();
    File file("X.bpk", FakeFiles{});
    ASSERT_TRUE(file.Open());
    file.Write("new");
    file.Close();
    EXPECT_TRUE(file.Commit("X.~bpk", Old("X.bpk")));
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk", "X.~bpk"}));
    EXPECT_EQ(g_state.Text("X.bpk"), "new");
    EXPECT_EQ(g_state.Text("X.~bpk"), "old");
}

TEST_F(PendingFileTest, TakenNamesAreDrawnAgainAHundredTimes)
{
    const std::string target = "LongPackageName.bpk";
    for (unsigned long long n = 1; n <= 99; ++n)
        g_state.Put(Drawn(target, n), "");
    {
        File file(target, FakeFiles{});
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(std::string(g_state.registered), Drawn(target, 100));
    }
    // The hundredth name taken too, or creation failing for another reason: nothing is
    // created or registered.
    g_state.Put(Drawn(target, 100), "");
    const std::set<std::string> taken = g_state.Files();
    g_state.nextSeed = 1;
    EXPECT_FALSE(File(target, FakeFiles{}).Open());
    EXPECT_EQ(g_state.Files(), taken);
    g_state.nextSeed = 1;
    g_state.names.clear();
    g_state.createFails = true;
    EXPECT_FALSE(File(target, FakeFiles{}).Open());
    EXPECT_TRUE(g_state.names.empty());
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
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{registered}));
}

/// Another run writing the same outputs, with a stop handler of its own.
struct OtherRunFiles : FakeFiles {
    static const char* Registered() { return registered; }
    static void Register(const char* path) { registered = path; }
    static inline const char* registered = nullptr;
};

/// Counts two texts the same when they differ only in their last byte, as two runs'
/// main sources differ in their stamp.
bool SameButLast(std::string_view old, std::string_view now)
{
    return !old.empty() && !now.empty() &&
           old.substr(0, old.size() - 1) == now.substr(0, now.size() - 1);
}

void Write(const std::string& bytes)
{
    platform::WriteFileBy(FakeFiles{}, "X.bpk", bytes, {"X.~bpk", SameButLast});
}

/// Another run's whole write of X.bpk, as it goes when it meets nobody.
void OtherRun()
{
    const auto before = std::move(g_state.before);
    g_state.before = nullptr;
    platform::WriteFileBy(OtherRunFiles{}, "X.bpk", "newB", {"X.~bpk", SameButLast});
    g_state.before = before;
}

TEST_F(PendingFileTest, RunsThatMeetKeepTheUsersFile)
{
    // The other run steps in before one of this run's calls; links refused or not, the
    // output is one run's, the backup the user's file, and nothing else is left.
    for (const bool linksRefused : {false, true}) {
        for (const char* call : {"link", "rename"}) {
            for (int number = 1; number <= 3; ++number) {
                SCOPED_TRACE(testing::Message()
                             << call << " " << number << (linksRefused ? ", links refused" : ""));
                g_state = FakeState();
                g_state.linksRefused = linksRefused;
                g_state.Put("X.bpk", "user's");
                g_state.Put("X.~bpk", "older");
                g_state.before = [&](const std::string& made, int count) {
                    if (made == call && count == number)
                        OtherRun();
                };
                Write("newA");
                const std::string output = g_state.Text("X.bpk");
                EXPECT_TRUE(output == "newA" || output == "newB") << output;
                EXPECT_EQ(g_state.Text("X.~bpk"), "user's");
                EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk", "X.~bpk"}));
                EXPECT_EQ(g_state.registered, nullptr);
            }
        }
    }
}

TEST_F(PendingFileTest, LinkOfTheFileReadIsKeptOnlyWhenItIsThatFile)
{
    // Another run replaced the file between the read and the link: the file now there is
    // read again, and what it holds counts as this run's output, so nothing is written.
    g_state.Put("X.bpk", "user's");
    g_state.before = [](const std::string& made, int) {
        if (made == "link")
            g_state.Put("X.bpk", "newB");
    };
    Write("newA");
    EXPECT_EQ(g_state.Text("X.bpk"), "newB");
    EXPECT_FALSE(g_state.names.count("X.~bpk"));
    EXPECT_EQ(g_state.renames, 0);
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk"}));
    // Another run made the backup of the same file just before: the rename onto it does
    // nothing, and the link it leaves is removed.
    g_state = FakeState();
    g_state.Put("X.bpk", "user's");
    const int user = g_state.names["X.bpk"];
    g_state.before = [user](const std::string& made, int number) {
        if (made == "rename" && number == 2)
            g_state.names["X.~bpk"] = user;
    };
    Write("newA");
    EXPECT_EQ(g_state.Text("X.~bpk"), "user's");
    EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk", "X.~bpk"}));
}

TEST_F(PendingFileTest, WithoutHardLinksTheReadBytesBecomeTheBackup)
{
    // A copy of the bytes read is made first; the target never stands empty, and a
    // failing rename leaves the target and the backup as they were.
    struct Case {
        int failingRename; // 0: none
        const char* output;
        const char* backup;
    } const cases[] = {
        {0, "newA", "user's"},
        {1, "user's", "older"}, // the new file over the target
        {2, "user's", "older"}, // the copy to the backup: the copy goes back to the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingRename);
        g_state = FakeState();
        g_state.linksRefused = true;
        g_state.failingRename = c.failingRename;
        g_state.Put("X.bpk", "user's");
        g_state.Put("X.~bpk", "older");
        g_state.watchTarget = true;
        if (c.failingRename == 0) {
            Write("newA");
        } else {
            EXPECT_THROW(Write("newA"), EFCreateError);
        }
        EXPECT_FALSE(g_state.targetEverEmpty);
        EXPECT_EQ(g_state.Text("X.bpk"), c.output);
        EXPECT_EQ(g_state.Text("X.~bpk"), c.backup);
        EXPECT_EQ(g_state.Files(), (std::set<std::string>{"X.bpk", "X.~bpk"}));
        EXPECT_EQ(g_state.registered, nullptr);
    }
}

TEST_F(PendingFileTest, OutputThatWouldNotChangeIsLeftAsItIs)
{
    struct Case {
        const char* old; // nullptr: none
        bool link; // the old file has a second name, as while another run keeps it
        bool unchanged;
    } const cases[] = {
        {nullptr, false, false}, {"newA", false, true},
        {"newZ", false, true}, // the same by the rule
        {"newer", false, false}, {"newA", true, true}, // a file of several names is a file
        {"newer", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old ? c.old : "(none)");
        g_state = FakeState();
        if (c.old)
            g_state.Put("X.bpk", c.old);
        if (c.link)
            g_state.names["other"] = g_state.names["X.bpk"];
        const int file = c.old ? g_state.names["X.bpk"] : 0;
        EXPECT_EQ(platform::WouldChangeBy(FakeFiles{}, "X.bpk", "newA", {"X.~bpk", SameButLast}),
                  !c.unchanged);
        Write("newA");
        EXPECT_EQ(g_state.names["X.bpk"] == file, c.unchanged);
        EXPECT_EQ(g_state.Text("X.bpk"), c.unchanged ? c.old : "newA");
        EXPECT_EQ(g_state.names.count("X.~bpk") != 0, c.old && !c.unchanged);
    }
}

} // namespace
