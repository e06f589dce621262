// How the outputs are written when runs meet and where the system refuses hard links, and
// that an output that would not change is left as it is. Natively, strace (where it can
// trace) delays a run at its links and renames, or refuses them, to make the moments that
// matter happen every time.

#include "runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Where strace is installed; "" when it is not.
std::string StracePath()
{
    for (const char* path : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"}) {
        if (access(path, X_OK) == 0)
            return path;
    }
    return "";
}

/// True when strace can trace and change the native executable's system calls here.
bool StraceWorks()
{
    static const bool works =
        !StracePath().empty() &&
        std::system((StracePath() + " -f -o /dev/null -e inject=getpid:delay_enter=1 true "
                                    ">/dev/null 2>&1")
                        .c_str()) == 0;
    return !g_options.windows && works;
}

/// The arguments that run the sandbox's executable under strace with the injections
/// ("inject=..." each), with the arguments in tail.
std::vector<std::string> Traced(const Sandbox& box, const std::vector<std::string>& injections,
                                const std::vector<std::string>& tail)
{
    std::vector<std::string> arguments = {"-f", "-o", "/dev/null"};
    for (const std::string& injection : injections) {
        arguments.push_back("-e");
        arguments.push_back(injection);
    }
    arguments.push_back(box.Bin() + "/" + box.ExeName());
    arguments.insert(arguments.end(), tail.begin(), tail.end());
    return arguments;
}

/// The environment of a traced run: LeakSanitizer cannot work under ptrace, so a
/// sanitizer build looks for leaks in the runs that are not traced only.
std::map<std::string, std::string> TracedEnvironment()
{
    if (!g_options.sanitized)
        return {};
    const char* options = std::getenv("ASAN_OPTIONS");
    return {{"ASAN_OPTIONS", std::string(options ? options : "") + ":detect_leaks=0"}};
}

RunOptions ByStrace()
{
    RunOptions options{0, 120, 0};
    options.program = StracePath();
    return options;
}

const char kLinks[] = "inject=link,linkat";
const char kRenames[] = "inject=rename,renameat,renameat2";

TEST(Unchanged, SecondRunWritesNothing)
{
    // Two days back, so that a file written again could not keep that time by chance.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(48);
    Scene scene;
    const Sandbox& box = scene.Box();
    const RunResult first = box.Run({"--group", "G", "X"});
    ASSERT_EQ(first.status, 0);
    const std::vector<std::string> written = {"G.bpg", "X.bpk", "X.cpp"};
    for (const std::string& name : written)
        fs::last_write_time(scene.Work(name), past);
    // The same run prints the same and leaves every output as it is, its time included;
    // so does the single run, although its main source would get another stamp.
    const RunResult second = box.Run({"--group", "G", "X"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(AfterBanner(second), AfterBanner(first));
    EXPECT_EQ(scene.Run(), kSuccess);
    for (const std::string& name : written)
        EXPECT_EQ(fs::last_write_time(scene.Work(name)), past) << name;
    EXPECT_EQ(NamesIn(box.Work()), (std::vector<std::string>{"G.bpg", "X.bpk", "X.cpp", "X.dpk"}));
    // A source that changes the project: the project is written, and the old one kept;
    // the main source, the same but for its stamp, stays.
    const std::string project = box.Read("X.bpk");
    box.Write("X.dpk", "package X;\r\n\r\nrequires\r\n  vcl;\r\n\r\nend.\r\n");
    EXPECT_EQ(AfterBanner(box.Run({"X"})), kSuccess);
    EXPECT_NE(fs::last_write_time(scene.Work("X.bpk")), past);
    EXPECT_EQ(box.Read("X.~bpk"), project);
    EXPECT_EQ(fs::last_write_time(scene.Work("X.cpp")), past);
    EXPECT_FALSE(box.Exists("X.~cpp"));
}

TEST(Backups, WhereHardLinksAreRefused)
{
    if (!StraceWorks())
        GTEST_SKIP() << "strace cannot trace here (not installed, or tracing is not allowed)";
    // The old file's bytes become the backup, as a new file; the output's path never
    // stands empty, and a failing rename leaves the output and the backup as they were.
    struct Case {
        const char* renames; // what strace does to the renames
        bool converted;
        const char* output; // "new" for the converted project, else what X.bpk holds
        const char* backup;
    } const cases[] = {
        {"delay_enter=30000", true, "new", "user's\r\n"},
        {"error=EIO:when=1", false, "user's\r\n", "older\r\n"}, // the new file over X.bpk
        {"error=EIO:when=2", false, "user's\r\n", "older\r\n"}, // the copy over X.~bpk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renames);
        Scene scene;
        const Sandbox& box = scene.Box();
        ASSERT_EQ(scene.Run(), kSuccess);
        const std::string project = box.Read("X.bpk");
        box.Write("X.bpk", "user's\r\n");
        box.Write("X.~bpk", "older\r\n");
        std::atomic<bool> watching{true};
        std::atomic<int> missing{0};
        std::thread watcher([&] {
            while (watching) {
                if (access(scene.Work("X.bpk").c_str(), F_OK) != 0)
                    ++missing;
            }
        });
        const RunResult run = box.Run(
            Traced(box,
                   {std::string(kLinks) + ":error=EPERM", std::string(kRenames) + ":" + c.renames},
                   {"X"}),
            TracedEnvironment(), ByStrace());
        watching = false;
        watcher.join();
        EXPECT_EQ(run.status, c.converted ? 0 : 1);
        EXPECT_EQ(AfterBanner(run),
                  c.converted ? kSuccess : "Wait...\nError: Cannot create file X.bpk\n");
        EXPECT_EQ(box.Read("X.bpk"), c.converted ? project : c.output);
        EXPECT_EQ(box.Read("X.~bpk"), c.backup);
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(scene.LeftBehind(), std::vector<std::string>{});
    }
}

/// The moments at which two runs on one package meet: how each is started (under strace
/// with these injections, or as it is) and how long the second waits to start.
struct Meeting {
    const char* what;
    std::vector<std::string> first;
    std::vector<std::string> second;
    unsigned secondAfterMs;
};

std::vector<Meeting> Meetings()
{
    const std::string links = kLinks;
    const std::string renames = kRenames;
    std::vector<Meeting> meetings = {{"at once", {}, {}, 0}, {"one after the other", {}, {}, 5}};
    if (!StraceWorks())
        return meetings;
    const std::vector<Meeting> traced = {
        // The second run replaces the file the first one read before the first links it.
        {"the first waits at its link", {links + ":delay_enter=150000"}, {}, 20},
        {"the first waits at its rename", {renames + ":delay_enter=150000:when=1"}, {}, 20},
        {"the first waits before its backup", {renames + ":delay_enter=150000:when=2"}, {}, 20},
        // Both link the file read before either renames: the second backup's rename finds
        // the same file there, and does nothing.
        {"both link the same file",
         {links + ":delay_enter=30000", renames + ":delay_enter=150000"},
         {links + ":delay_enter=60000"},
         0},
        {"no hard links",
         {links + ":error=EPERM", renames + ":delay_enter=100000:when=1"},
         {links + ":error=EPERM"},
         20},
    };
    meetings.insert(meetings.end(), traced.begin(), traced.end());
    return meetings;
}

TEST(RunsThatMeet, UsersFilesAreKeptAndNothingIsLeft)
{
    // Pairs of runs on one package whose project and main source the user edited, many
    // pairs at a time: each pair leaves a converted project and main source, the user's
    // files as their backups, and nothing else.
    const int pairs = g_options.windows ? 60 : 300;
    const int atATime = g_options.windows ? 6 : 24;
    const std::vector<Meeting> meetings = Meetings();
    Scene scene;
    const Sandbox& box = scene.Box();
    ASSERT_EQ(scene.Run(), kSuccess);
    const std::string project = box.Read("X.bpk");
    const std::string source = MaskDates(box.Read("X.cpp"));
    const auto folder = [](int pair) { return "pair" + std::to_string(pair); };
    for (int pair = 0; pair < pairs; ++pair) {
        box.Write(folder(pair) + "/X.dpk", kSource);
        box.Write(folder(pair) + "/X.bpk", "user's project " + std::to_string(pair) + "\r\n");
        box.Write(folder(pair) + "/X.cpp", "user's source " + std::to_string(pair) + "\r\n");
        if (pair % 2 == 1)
            box.Write(folder(pair) + "/X.~bpk", "older\r\n");
    }
    const auto start = [&](const std::vector<std::string>& injections, const std::string& package) {
        return injections.empty()
                   ? box.Start({package}, {}, RunOptions{0, 300, 0})
                   : box.Start(Traced(box, injections, {package}), TracedEnvironment(), ByStrace());
    };
    for (int first = 0; first < pairs; first += atATime) {
        std::vector<StartedRun> runs;
        const int end = std::min(pairs, first + atATime);
        for (int pair = first; pair < end; ++pair) {
            const Meeting& meeting = meetings[static_cast<std::size_t>(pair) % meetings.size()];
            const std::string package = folder(pair) + "/X";
            runs.push_back(start(meeting.first, package));
            usleep(meeting.secondAfterMs * 1000);
            runs.push_back(start(meeting.second, package));
        }
        for (int pair = first; pair < end; ++pair) {
            const Meeting& meeting = meetings[static_cast<std::size_t>(pair) % meetings.size()];
            SCOPED_TRACE(testing::Message() << "pair " << pair << ": " << meeting.what);
            for (int run = 0; run < 2; ++run) {
                const RunResult result =
                    box.Finish(runs[static_cast<std::size_t>((pair - first) * 2 + run)]);
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.errors, "");
            }
            const std::string at = folder(pair) + "/";
            EXPECT_EQ(box.Read(at + "X.bpk"), project);
            EXPECT_EQ(MaskDates(box.Read(at + "X.cpp")), source);
            EXPECT_EQ(box.Read(at + "X.~bpk"), "user's project " + std::to_string(pair) + "\r\n");
            EXPECT_EQ(box.Read(at + "X.~cpp"), "user's source " + std::to_string(pair) + "\r\n");
            EXPECT_EQ(NamesIn(box.Work() + "/" + at),
                      (std::vector<std::string>{"X.bpk", "X.cpp", "X.dpk", "X.~bpk", "X.~cpp"}));
        }
    }
}

TEST(RunsThatMeet, GroupsThatShareAPackageKeepTheUsersFiles)
{
    // Two groups that share the package B, run at once, round after round on B's project
    // and main source as the user edited them: B's outputs are converted, its backups are
    // the user's files, and no temporary file stays.
    const int rounds = g_options.windows ? 10 : 40;
    Scene scene;
    const Sandbox& box = scene.Box();
    for (const char* package : {"A", "B", "C"})
        box.Write(std::string(package) + ".dpk", "package " + std::string(package) + ";\r\n");
    ASSERT_EQ(box.Run({"B"}).status, 0);
    const std::string project = box.Read("B.bpk");
    const std::string source = MaskDates(box.Read("B.cpp"));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const std::string edited = "user's project " + std::to_string(round) + "\r\n";
        box.Write("B.bpk", edited);
        box.Write("B.cpp", "user's source\r\n");
        // Natively the first group waits at its links, and the second starts 20 ms later,
        // so that it replaces B's files between the first one's read and its link.
        const std::vector<std::string> group = {"--group", "G1", "A", "B"};
        const StartedRun first =
            StraceWorks()
                ? box.Start(Traced(box, {std::string(kLinks) + ":delay_enter=150000"}, group),
                            TracedEnvironment(), ByStrace())
                : box.Start(group, {}, RunOptions{0, 300, 0});
        if (StraceWorks())
            usleep(20000);
        const StartedRun second = box.Start({"--group", "G2", "B", "C"}, {}, RunOptions{0, 300, 0});
        EXPECT_EQ(box.Finish(first).status, 0);
        EXPECT_EQ(box.Finish(second).status, 0);
        EXPECT_EQ(box.Read("B.bpk"), project);
        EXPECT_EQ(MaskDates(box.Read("B.cpp")), source);
        EXPECT_EQ(box.Read("B.~bpk"), edited);
        EXPECT_EQ(box.Read("B.~cpp"), "user's source\r\n");
        EXPECT_EQ(scene.LeftBehind(), std::vector<std::string>{});
    }
}

} // namespace
