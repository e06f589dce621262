// What a run promises about the files around it: an output is replaced whole or not at
// all, a link in its place is replaced and never followed, nothing is left behind, also
// when the run is asked to stop, and every failure is one "Error: " line with status 1.
// Also the surroundings that once broke those promises: signals, device names, locales,
// the program's own folder, names at the system's limits, runs side by side, and sparse
// and UTF-16 sources.

#include "runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsLink(const std::string& path)
{
    return fs::is_symlink(fs::symlink_status(path));
}

/// Copies the executable under test into folder, with a template beside it, and returns
/// the options that run that copy.
RunOptions InstallInto(const Scene& scene, const std::string& folder, const std::string& exeName,
                       const std::string& templateText)
{
    fs::create_directories(folder);
    RunOptions copy;
    copy.program = folder + "/" + exeName;
    fs::copy_file(scene.Box().Bin() + "/" + scene.Box().ExeName(), copy.program);
    WriteFileBytes(folder + "/defpackage.bpt", templateText);
    return copy;
}

TEST(Outputs, LinksInTheirPlaceAreReplacedNotFollowed)
{
    struct Case {
        const char* name;
        const char* output;
        bool symbolic;
        const char* target; // relative to the work folder
    } const cases[] = {
        {"project file a symbolic link to the source", "X.bpk", true, "X.dpk"},
        {"package main source a hard link to the source", "X.cpp", false, "X.dpk"},
        {"project file a symbolic link to the template", "X.bpk", true, "../bin/defpackage.bpt"},
        {"package main source a hard link to the template", "X.cpp", false,
         "../bin/defpackage.bpt"},
        {"project file a link to nothing", "X.bpk", true, "absent.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        const std::string output = scene.Work(c.output);
        if (c.symbolic)
            fs::create_symlink(c.target, output);
        else
            fs::create_hard_link(scene.Work(c.target), output);
        EXPECT_EQ(scene.Run(), kSuccess);
        EXPECT_FALSE(IsLink(output));
        EXPECT_EQ(fs::hard_link_count(output), 1u);
        EXPECT_EQ(scene.Box().Read("X.bpk").compare(0, 9, "A=X.bpl\r\n"), 0);
        EXPECT_NE(scene.Box().Read("X.cpp").find("// Generated: "), std::string::npos);
        EXPECT_FALSE(scene.Box().Exists("absent.txt"));
        // Nothing of a symbolic link is lost, so none is kept as a backup; a hard link is
        // a file, kept as any other. Wine shows a symbolic link as the file it leads to,
        // and Quillan.exe keeps what that holds.
        if (!c.symbolic) {
            EXPECT_EQ(scene.Box().Read("X.~cpp"), ReadFileBytes(scene.Work(c.target)));
        } else if (!g_options.windows) {
            EXPECT_FALSE(scene.Box().Exists("X.~bpk"));
            EXPECT_FALSE(scene.Box().Exists("X.~cpp"));
        }
    }
}

TEST(Outputs, ReadOnlyOutputIsLeftAlone)
{
    struct Case {
        const char* output;
        bool projectReplaced; // the project file is written before the read-only one
    } const cases[] = {{"X.bpk", false}, {"X.cpp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Scene scene;
        scene.Box().Write("X.bpk", "earlier project\r\n");
        scene.Box().Write("X.cpp", "earlier source\r\n");
        fs::permissions(scene.Work(c.output),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(scene.Run(),
                  std::string("Wait...\nError: Cannot create file ") + c.output + "\n");
        EXPECT_EQ(scene.Errors(), "Note: it is a read-only file\n");
        EXPECT_EQ(scene.Box().Read("X.cpp"), "earlier source\r\n");
        EXPECT_FALSE(scene.Box().Exists("X.~cpp"));
        // A run that fails after the project was written keeps the earlier one.
        if (c.projectReplaced) {
            EXPECT_EQ(scene.Box().Read("X.bpk").compare(0, 9, "A=X.bpl\r\n"), 0);
            EXPECT_EQ(scene.Box().Read("X.~bpk"), "earlier project\r\n");
        } else {
            EXPECT_EQ(scene.Box().Read("X.bpk"), "earlier project\r\n");
            EXPECT_FALSE(scene.Box().Exists("X.~bpk"));
        }
    }
}

TEST(Outputs, WriteBeyondTheFileSizeLimitKeepsTheEarlierOutput)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "the file-size limit is for the native executable";
    std::string many = "package X;\ncontains\n";
    for (int i = 0; i < 2000; ++i)
        many += "  Unit" + std::to_string(i) + " in 'src\\Unit" + std::to_string(i) + ".pas',\n";
    many += "end.\n";
    struct Case {
        const char* name;
        std::string source;
        std::string templateText;
        unsigned long long limit; // above the console output, below the file that fails
        std::string project; // what X.bpk holds afterwards
    } const cases[] = {
        // The project file of 2000 units is over 200 KB.
        {"project file", many, kMinimalTemplate, 16 << 10, "earlier project\r\n"},
        // The package main source is over 700 bytes; this project file is 7.
        {"package main source", kSource, "%s\n", 512, "X.bpl\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.source, c.templateText);
        scene.Box().Write("X.bpk", "earlier project\r\n");
        scene.Box().Write("X.cpp", "earlier source\r\n");
        // SIGXFSZ has its default action here: a tool that did not ignore it would die.
        scene.Box().Write("X.~cpp", "older source\r\n");
        EXPECT_EQ(scene.Run("X", RunOptions{0, 60, c.limit}),
                  "Wait...\nError: Stream write error\n");
        EXPECT_EQ(scene.Errors(),
                  "Note: the file would exceed the size limit set for the process\n");
        EXPECT_EQ(scene.Box().Read("X.bpk"), c.project);
        EXPECT_EQ(scene.Box().Read("X.cpp"), "earlier source\r\n");
        EXPECT_EQ(scene.Box().Read("X.~cpp"), "older source\r\n");
        EXPECT_EQ(scene.Box().Exists("X.~bpk"), c.project != "earlier project\r\n");
    }
}

TEST(Outputs, ReplacedFileKeepsItsPermissions)
{
    if (g_options.windows)
        GTEST_SKIP() << "POSIX permission bits";
    Scene scene;
    scene.Box().Write("X.bpk", "earlier project\r\n");
    fs::permissions(scene.Work("X.bpk"), fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::group_write);
    EXPECT_EQ(scene.Run(), kSuccess);
    EXPECT_EQ(fs::status(scene.Work("X.bpk")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write);
}

TEST(Outputs, StandardOutputNobodyReadsCannotEndTheRun)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "SIGPIPE is a signal of the native executable";
    // Every line the tool prints then fails with SIGPIPE's default action in place: the
    // run must still end normally, with both files complete.
    Scene scene;
    RunOptions unread;
    unread.timeoutSeconds = 60;
    unread.unreadOutput = true;
    const RunResult run = scene.Box().Run({"X"}, {}, unread);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scene.Box().Read("X.bpk").compare(0, 9, "A=X.bpl\r\n"), 0);
    EXPECT_NE(scene.Box().Read("X.cpp").find("\r\n}\r\n//----"), std::string::npos);
}

TEST(Outputs, NamesAndPathsAtTheSystemsLimitsAreWritten)
{
    // An output is written to a temporary file beside it first, whose name is never longer
    // than the output's: an output that fits the system's limits is written. Natively a
    // name of the file system's longest; on Windows paths of MAX_PATH less its NUL, 259
    // characters as the program names them, with a long name or a short one in a long
    // folder. (The unit tests take the native path limit.)
    for (const bool shortName : {false, true}) {
        if (shortName && !g_options.windows)
            continue;
        SCOPED_TRACE(shortName ? "short name in a long folder" : "long name");
        Scene scene;
        std::string folder; // relative to the work folder, ending in '/' unless empty
        std::string stem;
        if (g_options.windows) {
            const std::size_t room = 259 - (ReportedPath(scene.Box().Work()).size() + 1) - 4;
            folder = shortName ? std::string(room - 2, 'd') + "/" : "";
            stem = shortName ? "X" : std::string(room, 'N');
        } else {
            const long nameMax = pathconf(scene.Box().Work().c_str(), _PC_NAME_MAX);
            ASSERT_GT(nameMax, 4);
            stem = std::string(static_cast<std::size_t>(nameMax) - 4, 'N');
        }
        scene.Box().Write(folder + stem + ".dpk", kSource);
        const std::string argument =
            g_options.windows ? ReportedPath(scene.Work(folder + stem)) : folder + stem;
        EXPECT_EQ(scene.Run(argument),
                  "Wait...\nFiles " + argument + ".bpk && " + argument + ".cpp created.\n");
        const std::string head = "A=" + stem + ".bpl\r\nB=X.obj\r\n";
        EXPECT_EQ(scene.Box().Read(folder + stem + ".bpk").compare(0, head.size(), head), 0);
        EXPECT_TRUE(scene.Box().Exists(folder + stem + ".cpp"));
    }
}

/// Tells the names of the files created in a folder, from the moment it exists.
class NewFiles {
public:
    explicit NewFiles(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0)
            throw std::runtime_error("inotify failed");
    }
    ~NewFiles() { close(fd_); }
    NewFiles(const NewFiles&) = delete;
    NewFiles& operator=(const NewFiles&) = delete;

    /// The name of the next temporary file of the tool created, or "" when none is within
    /// the time.
    std::string NextTemporary(int milliseconds)
    {
        pollfd ready{fd_, POLLIN, 0};
        while (poll(&ready, 1, milliseconds) == 1) {
            alignas(inotify_event) char events[4096];
            const ssize_t got = read(fd_, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                const std::string name = event->len ? event->name : "";
                if (IsTemporaryName(name))
                    return name;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return "";
    }

private:
    int fd_;
};

TEST(Outputs, StopSignalWhileWritingLeavesNoTemporaryFile)
{
    // A template of 100 MB gives a project file that takes a while to write. The run is
    // held (SIGSTOP) as soon as its temporary file appears, sent the signal and let go.
    std::string bigTemplate = kMinimalTemplate;
    const std::string line = std::string(78, 'x') + "\n";
    while (bigTemplate.size() < (100u << 20))
        bigTemplate += line;
    struct Case {
        int signal;
        int status;
    };
    std::vector<Case> cases;
    if (g_options.windows) {
        // Wine turns SIGINT into Ctrl-C. Windows ends the run with STATUS_CONTROL_C_EXIT,
        // whose low byte is wine64's status. SIGTERM and SIGHUP end Wine itself without a
        // word to the program, as TerminateProcess does on Windows: they are not tried.
        cases = {{SIGINT, 0xC000013A & 0xFF}};
    } else {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            cases.push_back({signal, 128 + signal});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        Scene scene(kSource, bigTemplate);
        scene.Box().Write("X.bpk", "earlier project\r\n");
        scene.Box().Write("X.cpp", "earlier source\r\n");
        // A run that gets past its write before it is held is not the case; it is ended
        // and tried again.
        bool caught = false;
        for (int attempt = 0; attempt < 3 && !caught; ++attempt) {
            NewFiles created(scene.Box().Work());
            const StartedRun run = scene.Box().Start({"X"}, {}, RunOptions{0, 120, 0});
            const std::string temporary = created.NextTemporary(120 * 1000);
            kill(run.process, SIGSTOP);
            caught = !temporary.empty() && scene.Box().Exists(temporary) &&
                     scene.Box().Read("X.bpk") == "earlier project\r\n";
            kill(run.process, caught ? c.signal : SIGKILL);
            kill(run.process, SIGCONT);
            const RunResult result = scene.Box().Finish(run);
            if (caught) {
                EXPECT_EQ(result.status, c.status);
            } else {
                for (const std::string& path : scene.LeftBehind())
                    fs::remove(path);
                scene.Box().Write("X.bpk", "earlier project\r\n");
                scene.Box().Write("X.cpp", "earlier source\r\n");
            }
        }
        ASSERT_TRUE(caught) << "no run was held while it wrote";
        EXPECT_EQ(scene.LeftBehind(), std::vector<std::string>{});
        EXPECT_EQ(scene.Box().Read("X.bpk"), "earlier project\r\n");
        EXPECT_EQ(scene.Box().Read("X.cpp"), "earlier source\r\n");
        EXPECT_EQ(scene.Box().Read("X.dpk"), kSource);
        EXPECT_TRUE(ReadFileBytes(scene.Box().Bin() + "/defpackage.bpt") == bigTemplate);
    }
}

TEST(Outputs, RunsSideBySideOnOnePackageAllSucceed)
{
    if (g_options.examples.empty())
        GTEST_SKIP() << "no --examples folder given";
    // Twenty runs replace the same two files at once. On Windows a rename fails while
    // another run is replacing the same file, and is tried again.
    const std::string example = g_options.examples + "/ClockKit/";
    Sandbox box;
    box.Write("ClockKit.dpk", ReadFileBytes(example + "ClockKit.dpk"));
    std::vector<StartedRun> runs;
    for (int i = 0; i < 20; ++i)
        runs.push_back(box.Start({"ClockKit"}, {}, RunOptions{0, 300, 0}));
    for (const StartedRun& run : runs) {
        const RunResult result = box.Finish(run);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(AfterBanner(result), "Wait...\nFiles ClockKit.bpk && ClockKit.cpp created.\n");
    }
    EXPECT_EQ(box.Read("ClockKit.bpk"), ReadFileBytes(example + "expected/ClockKit.bpk"));
    EXPECT_EQ(MaskDates(box.Read("ClockKit.cpp")),
              ReadFileBytes(example + "expected/ClockKit.cpp"));
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(box.Work()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ClockKit.bpk", "ClockKit.cpp", "ClockKit.dpk"}));
}

TEST(Failures, ControlCharactersInPathsAreShownAsEscapes)
{
    struct Case {
        const char* argument;
        const char* source; // nullptr when there is none
        const char* shown;
    } const cases[] = {
        {"a\nError: fake\x1b[2J", nullptr,
         "Wait...\nError: Cannot open file a\\x0AError: fake\\x1B[2J.dpk\n"},
        {"b\tc\nd", "b\tc\nd.dpk",
         "Wait...\nFiles b\\x09c\\x0Ad.bpk && b\\x09c\\x0Ad.cpp created.\n"},
        // UTF-8 C1 controls and a direction override, shown byte by byte.
        {"e\xC2\x9B[2J\xE2\x80\xAE.x", "e\xC2\x9B[2J\xE2\x80\xAE.dpk",
         "Wait...\nFiles e\\xC2\\x9B[2J\\xE2\\x80\\xAE.bpk && e\\xC2\\x9B[2J\\xE2\\x80\\xAE.cpp "
         "created.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.source && g_options.windows)
            continue; // Windows file names hold no control characters
        Scene scene;
        if (c.source)
            scene.Box().Write(c.source, kSource);
        EXPECT_EQ(scene.Run(c.argument), c.shown);
        if (c.source) {
            const std::string stem(c.source, std::strlen(c.source) - 4);
            EXPECT_TRUE(scene.Box().Exists(stem + ".bpk"));
            EXPECT_TRUE(scene.Box().Exists(stem + ".cpp"));
        }
    }
}

TEST(PackageSource, StampStaysAsciiInCjkLocales)
{
    // These locales separate hours and minutes by a CJK character, which is no single
    // ASCII punctuation byte: the stamp takes ':'.
    if (std::system("command -v localedef >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "localedef is not installed";
    Scene locales;
    for (const char* locale : {"ja_JP", "zh_CN", "ko_KR"}) {
        SCOPED_TRACE(locale);
        const std::string name = std::string(locale) + ".UTF-8";
        const std::string command = std::string("localedef -i ") + locale + " -f UTF-8 '" +
                                    locales.Root() + "/" + name + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !fs::exists(locales.Root() + "/" + name))
            GTEST_SKIP() << "the " << locale << " locale source is not available";
        Scene scene;
        EXPECT_EQ(scene.Run("X", {0, 60, 0}, {{"LOCPATH", locales.Root()}, {"LC_ALL", name}}),
                  kSuccess);
        const std::string text = scene.Box().Read("X.cpp");
        for (const char c : text)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << text;
        EXPECT_TRUE(std::regex_search(
            text, std::regex(R"(// Generated: \d\d-\d\d-\d{4}  \d\d:\d\d:\d\d\r\n)")))
            << text;
    }
}

TEST(ProgramFolder, ColonAndBackslashAreOrdinaryInAPosixPath)
{
    if (g_options.windows)
        GTEST_SKIP() << "a POSIX path";
    Scene scene;
    const std::string folder = scene.Root() + "/to:ol\\s";
    const RunOptions copy = InstallInto(scene, folder, "quill:an", "Q=%s\n");
    EXPECT_EQ(scene.Run("X", copy), kSuccess);
    EXPECT_EQ(scene.Box().Read("X.bpk"), "Q=X.bpl\r\n");

    fs::remove(folder + "/defpackage.bpt");
    EXPECT_EQ(scene.Run("X", copy),
              "Wait...\nError: Cannot open file " + folder + "/defpackage.bpt\n");
}

TEST(WindowsProgramFolder, FolderOutsideTheCodePageHoldsTheTemplate)
{
    if (!g_options.windows)
        GTEST_SKIP() << "the Windows build";
    // Under this locale Wine's code page is 1252, which has no form for 李明.
    const std::map<std::string, std::string> western = {{"LC_ALL", "C.UTF-8"}};
    Scene scene;
    const std::string folder = scene.Root() + "/\xE6\x9D\x8E\xE6\x98\x8E";
    const RunOptions copy = InstallInto(scene, folder, scene.Box().ExeName(), "Q=%s\n");
    EXPECT_EQ(scene.Run("X", copy, western), kSuccess);
    EXPECT_EQ(scene.Box().Read("X.bpk"), "Q=X.bpl\r\n");

    // The message names the folder in a form of the code page: here its short form.
    fs::remove(folder + "/defpackage.bpt");
    const std::string tail = scene.Run("X", copy, western);
    const std::string head = "Wait...\nError: Cannot open file Z:\\";
    EXPECT_EQ(tail.compare(0, head.size(), head), 0) << tail;
    const std::string end = "\\defpackage.bpt\n";
    EXPECT_EQ(tail.compare(tail.size() - end.size(), end.size(), end), 0) << tail;
}

TEST(WindowsDevices, NamesAreRefusedWithoutWaiting)
{
    if (!g_options.windows)
        GTEST_SKIP() << "the Windows build";
    struct Case {
        const char* argument;
        const char* source; // as reported
    } const cases[] = {
        {"NUL", "NUL.dpk"},
        {"nul.dpk", "nul.dpk"},
        {"AUX", "AUX.dpk"},
        {"COM1", "COM1.dpk"},
        {"con.txt", "con.dpk"},
        {"Prn", "Prn.dpk"},
        {"sub\\lpt9", "sub\\lpt9.dpk"},
        {"C:nul", "C:nul.dpk"},
        {"aux .x", "aux .dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Scene scene;
        // The time limit ends a run that waits on a device with SIGALRM.
        EXPECT_EQ(scene.Run(c.argument, RunOptions{0, 30, 0}),
                  std::string("Wait...\nError: Cannot open file ") + c.source + "\n");
        EXPECT_EQ(scene.Errors(), "Note: it is a device, not a file\n");
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(scene.Box().Work()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"X.dpk"});
    }
}

TEST(WindowsDevices, SuperscriptDigitsAreDeviceDigits)
{
    if (!g_options.windows)
        GTEST_SKIP() << "the Windows build";
    // Windows opens COM¹ as a device, Wine as a file: the package source lies ready, so
    // only the tool's own rule refuses it. Under C.UTF-8 Wine's code page is 1252, where
    // the digits are 0xB9, 0xB2 and 0xB3; names and arguments reach Wine in UTF-8.
    struct Case {
        const char* name; // in UTF-8
        const char* source; // as reported, in code page 1252
    } const cases[] = {
        {"COM\xC2\xB9", "COM\xB9.dpk"},
        {"lpt\xC2\xB3", "lpt\xB3.dpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Scene scene;
        scene.Box().Write(std::string(c.name) + ".dpk", kSource);
        EXPECT_EQ(scene.Run(c.name, RunOptions{0, 30, 0}, {{"LC_ALL", "C.UTF-8"}}),
                  std::string("Wait...\nError: Cannot open file ") + c.source + "\n");
        EXPECT_FALSE(scene.Box().Exists(std::string(c.name) + ".bpk"));
    }
}

TEST(PackageSource, SparseSourceIsReadOnlyToItsNul)
{
    // 100 GB by its size, 30 bytes of text and a NUL: memory follows the text. After the
    // NUL the file is looked at for text; the native program skips the hole, but Wine
    // tells Quillan.exe of no holes, so it reads them, at about 400 MB a second: its file
    // is 2 GB.
    std::string text = "package Sparse;\r\n";
    text.resize(30, ' ');
    text += '\0';
    Scene scene(text);
    scene.SkipSourceCheck();
    const std::string source = scene.Work("X.dpk");
    const unsigned long long size = g_options.windows ? 2ull << 30 : 100ull << 30;
    struct stat info {};
    if (truncate(source.c_str(), static_cast<off_t>(size)) != 0 || stat(source.c_str(), &info) != 0)
        GTEST_SKIP() << "the file system refuses a file of " << size << " bytes";
    if (static_cast<unsigned long long>(info.st_blocks) * 512 > (1 << 20))
        GTEST_SKIP() << "the file system does not keep the file sparse";
    // The native run gets far less address space than the file's size.
    const unsigned long long addressSpace =
        g_options.launcher.empty() && !g_options.sanitized ? 256ull << 20 : 0;
    EXPECT_EQ(scene.Run("X", RunOptions{addressSpace, 60, 0}), kSuccess);
    // Only NULs follow the text: no word of them.
    EXPECT_EQ(scene.Errors(), "Warning: X.dpk: the package line names Sparse, not X; the "
                              "project's first object file is named after the package line: "
                              "Sparse.obj\n");
    const std::string head = "A=X.bpl\r\nB=Sparse.obj\r\n";
    EXPECT_EQ(scene.Box().Read("X.bpk").compare(0, head.size(), head), 0);
    EXPECT_EQ(fs::file_size(source), size);
    std::string start(text.size(), '\0');
    std::FILE* file = std::fopen(source.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fread(start.data(), 1, start.size(), file), start.size());
    std::fclose(file);
    EXPECT_TRUE(start == text);
}

/// Text of code points in one of the forms a source may take.
enum class Form { Utf8, Latin1, Utf16Little, Utf16Big, Utf32Little, Utf32Big };

std::string Encode(const std::u32string& text, Form form)
{
    std::string bytes;
    auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes += form == Form::Utf16Little ? low : high;
        bytes += form == Form::Utf16Little ? high : low;
    };
    auto unit32 = [&](unsigned u) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(u >> (form == Form::Utf32Little ? 8 * i : 24 - 8 * i));
    };
    if (form == Form::Utf16Little || form == Form::Utf16Big)
        unit(0xFEFF);
    if (form == Form::Utf32Little || form == Form::Utf32Big)
        unit32(0xFEFF);
    for (const char32_t c : text) {
        const auto code = static_cast<unsigned>(c);
        if (form == Form::Utf32Little || form == Form::Utf32Big) {
            unit32(code);
        } else if (form == Form::Latin1) {
            bytes += static_cast<char>(code); // all the text's characters are below 256
        } else if (form == Form::Utf8) {
            if (code < 0x80) {
                bytes += static_cast<char>(code);
            } else if (code < 0x800) {
                bytes += static_cast<char>(0xC0 | code >> 6);
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                bytes += static_cast<char>(0xE0 | code >> 12);
                bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                bytes += static_cast<char>(0xF0 | code >> 18);
                bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
                bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else if (code < 0x10000) {
            unit(code);
        } else {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

// Under this locale Wine's ANSI code page is 1252.
const std::map<std::string, std::string> kWestern = {{"LC_ALL", "C.UTF-8"}};

TEST(PackageSource, Utf16SourceGivesTheProjectOfItsTwin)
{
    // The twin is the same source in the tool's own text: UTF-8 natively, the ANSI code
    // page on Windows, where 1252 has the same codes as Latin-1 for these characters.
    std::u32string text = U"package Z\u00e4hler;\r\nrequires\r\n  rtl;\r\ncontains\r\n"
                          U"  Gr\u00f6\u00dfe in 'src\\Gr\u00f6\u00dfe.pas',\r\n";
    if (!g_options.windows)
        text += U"  Smile\U0001F600 in 'src\\\U0001F600.pas',\r\n"; // a surrogate pair
    text += U"  Ma\u00df;\r\nend.\r\n";
    struct Case {
        const char* name;
        std::u32string text;
        Form form;
        std::string tail; // bytes after the encoded text
    } const cases[] = {
        {"little-endian", text, Form::Utf16Little, ""},
        {"big-endian", text, Form::Utf16Big, ""},
        {"only the byte-order mark", U"", Form::Utf16Little, ""},
        {"UTF-32 little-endian", text, Form::Utf32Little, ""},
        {"UTF-32 big-endian", text, Form::Utf32Big, ""},
        {"UTF-32 only the byte-order mark", U"", Form::Utf32Big, ""},
        {"odd last byte", text, Form::Utf16Little, "\x41"},
        {"UTF-32 last unit cut short", text, Form::Utf32Big, "\0\0\x41"},
        {"byte-order mark repeated", U"\ufeff" + text, Form::Utf16Big, ""},
        {"UTF-32 byte-order mark repeated", U"\ufeff\ufeff" + text, Form::Utf32Little, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u32string twinText =
            c.text.substr(c.text.find_first_not_of(U'\ufeff') == std::u32string::npos
                              ? c.text.size()
                              : c.text.find_first_not_of(U'\ufeff'));
        Scene twin(Encode(twinText, g_options.windows ? Form::Latin1 : Form::Utf8));
        EXPECT_EQ(twin.Run("X", {}, kWestern), kSuccess);
        const std::string twinWarnings = twin.Errors();
        Scene scene(Encode(c.text, c.form) + c.tail);
        EXPECT_EQ(scene.Run("X", {}, kWestern), kSuccess);
        EXPECT_EQ(scene.Errors(), twinWarnings);
        EXPECT_EQ(scene.Box().Read("X.bpk"), twin.Box().Read("X.bpk"));
        if (!c.text.empty()) {
            EXPECT_NE(scene.Box().Read("X.bpk"), MinimalProject(".obj")) << "an empty project";
        }
    }
}

TEST(PackageSource, UnreadableCharacterStopsTheRunOnlyWhereItIsWritten)
{
    // U+0141 has no form in code pages 1252 and 932, U+674E in 1252 only; a lone
    // surrogate is no character anywhere. Natively the tool's text is UTF-8 (65001).
    const std::u32string lone(1, static_cast<char32_t>(0xD800));
    struct Case {
        const char* name;
        std::u32string unit; // the unit's name and file
        std::u32string comment;
        bool fails1252;
        bool fails932;
        bool failsNative;
    } const cases[] = {
        {"outside the code pages in a comment", U"A", U"Author: \u0141ukasz", false, false, false},
        {"outside the code pages in a unit path", U"\u0141", U"", true, true, false},
        {"outside 1252 in a unit path", U"\u674e", U"", true, false, false},
        {"a lone surrogate in a comment", U"A", U"x" + lone, false, false, false},
        {"a lone surrogate in a unit path", U"A" + lone, U"", true, true, true},
        // Characters, but none that XML allows.
        {"U+FFFE in a comment", U"A", U"x\ufffe", false, false, false},
        {"U+FFFE in a unit path", U"A\ufffe", U"", true, true, true},
        {"U+FFFF in a unit path", U"\uffffA", U"", true, true, true},
    };
    const std::map<std::string, std::string> japanese = {{"LC_ALL", "ja_JP.UTF-8"}};
    for (const Case& c : cases) {
        for (const Form form : {Form::Utf16Little, Form::Utf32Big}) {
            for (const bool western : {true, false}) {
                SCOPED_TRACE(std::string(c.name) +
                             (form == Form::Utf16Little ? ", UTF-16" : ", UTF-32") +
                             (western ? ", western" : ", Japanese"));
                const std::u32string text = U"package X;\r\ncontains\r\n  U in 'src\\" + c.unit +
                                            U".pas'; // " + c.comment + U"\r\nend.\r\n";
                Scene scene(Encode(text, form));
                const std::string output = scene.Run("X", {}, western ? kWestern : japanese);
                const bool fails = !g_options.windows ? c.failsNative
                                   : western          ? c.fails1252
                                                      : c.fails932;
                if (fails) {
                    const char* codePage = !g_options.windows ? "65001" : western ? "1252" : "932";
                    EXPECT_EQ(output, std::string("Wait...\nError: Cannot convert file X.dpk to "
                                                  "code page ") +
                                          codePage + "\n");
                    EXPECT_FALSE(scene.Box().Exists("X.bpk"));
                    EXPECT_FALSE(scene.Box().Exists("X.cpp"));
                    continue;
                }
                EXPECT_EQ(output, kSuccess);
                // The project file is UTF-8 everywhere.
                std::string unit = "A";
                if (c.unit == U"\u0141")
                    unit = "\xC5\x81";
                else if (c.unit == U"\u674e")
                    unit = "\xE6\x9D\x8E";
                EXPECT_EQ(scene.Box().Read("X.bpk"),
                          Crlf({"A=X.bpl", "B=X.obj src\\" + unit + ".obj", "C=X.res", "D=rtl.bpi",
                                "E=X.cpp", "F=" + Entry("X.cpp", "X", "CCompiler"),
                                Entry("X.res", "X.res", "ResTool"),
                                Entry("src\\" + unit + ".pas", unit, "PascalCompiler"),
                                Entry("rtl.bpi", "rtl", "BpiTool"), ""}));
            }
        }
    }
}

/// The names in the sandbox's work folder, sorted.
std::vector<std::string> WorkNames(const Scene& scene)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scene.Box().Work()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Backups, ReplacedOutputIsKeptWhenItDiffers)
{
    const std::string project = MinimalProject("X.obj");
    const char* const kNone = nullptr;
    struct Case {
        const char* name;
        const char* project; // X.bpk before the run, or none
        const char* source; // X.cpp before: "stamp" for what the run writes but the stamp
        const char* projectBackup; // X.~bpk before
        bool readOnlyBackup;
        const char* error; // the run's error, or none
        const char* note;
        const char* keptProject; // X.~bpk after: "old" for what X.bpk held
        const char* keptSource; // X.~cpp after: "old" for what X.cpp held
    } const cases[] = {
        {"no old files", kNone, kNone, kNone, false, kNone, kNone, kNone, kNone},
        {"equal old files", "new", "stamp", kNone, false, kNone, kNone, kNone, kNone},
        {"a different project", "hand-edited\r\n", "stamp", kNone, false, kNone, kNone, "old",
         kNone},
        {"a different main source", "new", "// mine\r\n", kNone, false, kNone, kNone, kNone, "old"},
        {"an old backup is replaced", "hand-edited\r\n", "stamp", "older\r\n", false, kNone, kNone,
         "old", kNone},
        {"an old backup stays while the project is equal", "new", "stamp", "older\r\n", false,
         kNone, kNone, "older\r\n", kNone},
        {"a read-only backup", "hand-edited\r\n", "stamp", "older\r\n", true,
         "Cannot create file X.~bpk", "it is a read-only file", "older\r\n", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        std::string stamp;
        if (c.source && std::string(c.source) == "stamp") {
            // What the run writes, but for the time of its stamp.
            ASSERT_EQ(scene.Run(), kSuccess);
            stamp = scene.Box().Read("X.cpp");
            const std::size_t at = stamp.find("// Generated: ");
            ASSERT_NE(at, std::string::npos);
            stamp.replace(at + 14, 20, "01-01-2001  01:01:01");
            fs::remove(scene.Work("X.bpk"));
        }
        const std::string oldProject = !c.project                        ? ""
                                       : std::string(c.project) == "new" ? project
                                                                         : c.project;
        const std::string oldSource = !c.source ? "" : stamp.empty() ? c.source : stamp;
        if (c.project)
            scene.Box().Write("X.bpk", oldProject);
        if (c.source)
            scene.Box().Write("X.cpp", oldSource);
        if (c.projectBackup)
            scene.Box().Write("X.~bpk", c.projectBackup);
        if (c.readOnlyBackup)
            fs::permissions(scene.Work("X.~bpk"), fs::perms::owner_read);
        const std::string output = scene.Run();
        if (c.error) {
            EXPECT_EQ(output, std::string("Wait...\nError: ") + c.error + "\n");
            EXPECT_EQ(scene.Errors(), std::string("Note: ") + c.note + "\n");
            EXPECT_EQ(scene.Box().Read("X.bpk"), oldProject);
        } else {
            EXPECT_EQ(output, kSuccess);
            EXPECT_EQ(scene.Errors(), "");
            EXPECT_EQ(scene.Box().Read("X.bpk"), project);
        }
        const auto kept = [](const char* expected, const std::string& old) {
            return std::string(expected) == "old" ? old : std::string(expected);
        };
        std::vector<std::string> names = {"X.bpk", "X.cpp", "X.dpk"};
        if (c.keptProject) {
            EXPECT_EQ(scene.Box().Read("X.~bpk"), kept(c.keptProject, oldProject));
            names.push_back("X.~bpk");
        }
        if (c.keptSource) {
            EXPECT_EQ(scene.Box().Read("X.~cpp"), kept(c.keptSource, oldSource));
            names.push_back("X.~cpp");
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(WorkNames(scene), names);
    }
}

TEST(Backups, OutputPathNeverStandsEmpty)
{
    // Runs that each replace a different project and main source are stopped at ever
    // later moments (Ctrl-C under Wine), while the outputs' paths are watched throughout.
    std::string bigTemplate = kMinimalTemplate;
    bigTemplate += std::string(4 << 20, 'x') + "\n";
    Scene scene(kSource, bigTemplate);
    scene.Box().Write("X.bpk", "first project\r\n");
    scene.Box().Write("X.cpp", "first source\r\n");
    /// Counts the moments an output's path stands empty, until it ends.
    struct Watcher {
        explicit Watcher(const Scene& scene)
            : thread([this, &scene] {
                  while (watching) {
                      for (const char* name : {"X.bpk", "X.cpp"}) {
                          if (access(scene.Work(name).c_str(), F_OK) != 0)
                              ++missing;
                      }
                  }
              })
        {
        }
        ~Watcher()
        {
            watching = false;
            thread.join();
        }
        std::atomic<bool> watching{true};
        std::atomic<int> missing{0};
        std::thread thread;
    };
    Watcher watcher(scene);
    int stopped = 0;
    const int runs = g_options.windows ? 25 : 40;
    for (int i = 0; i < runs; ++i) {
        const std::string project = "project " + std::to_string(i) + "\r\n";
        const std::string source = "source " + std::to_string(i) + "\r\n";
        scene.Box().Write("X.bpk", project);
        scene.Box().Write("X.cpp", source);
        const StartedRun run = scene.Box().Start({"X"}, {}, RunOptions{0, 120, 0});
        // Not before the run has its standard output, which Finish reads.
        while (!fs::exists(run.outputPath))
            usleep(100);
        usleep(static_cast<useconds_t>(i * (g_options.windows ? 40000 : 1000)));
        kill(run.process, SIGINT);
        const RunResult result = scene.Box().Finish(run);
        // Wine ends a run stopped before the program could set its handler with status 0.
        const bool converted = result.output.find(" created.") != std::string::npos;
        stopped += !converted;
        // The old file or the new, and the old one kept exactly when it was replaced.
        const std::string now = scene.Box().Read("X.bpk");
        if (now == project) {
            EXPECT_FALSE(converted) << i;
        } else {
            EXPECT_EQ(now.compare(0, 9, "A=X.bpl\r\n"), 0) << i;
            EXPECT_EQ(scene.Box().Read("X.~bpk"), project) << i;
        }
        if (scene.Box().Read("X.cpp") != source) {
            EXPECT_EQ(scene.Box().Read("X.~cpp"), source) << i;
        }
        EXPECT_EQ(scene.LeftBehind(), std::vector<std::string>{}) << i;
    }
    EXPECT_EQ(watcher.missing, 0);
    EXPECT_GT(stopped, 0) << "no run was stopped";
}

TEST(Notes, EachFailureSaysWhy)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        std::function<void(const Scene&)> prepare;
        const char* argument;
        std::string error; // after "Error: "
        std::string note; // after "Note: "
        bool nativeOnly;
        bool unprivileged = false; // only where the user is not the superuser, who may
                                   // read and write it all the same
    } const cases[] = {
        {"no such source", [](const Scene&) {}, "Missing", "Cannot open file Missing.dpk",
         "there is no such file", false},
        {"a folder for the source", [](const Scene& s) { s.Box().MakeDir("D.dpk"); }, "D",
         "Cannot open file D.dpk", "it is a folder, not a file", false},
        {"a FIFO for the source", [](const Scene& s) { mkfifo(s.Work("F.dpk").c_str(), 0600); },
         "F", "Cannot open file F.dpk", "it is a FIFO, not a file", true},
        {"a device for the source",
         [](const Scene& s) { fs::create_symlink("/dev/null", s.Work("N.dpk")); }, "N",
         "Cannot open file N.dpk", "it is a device, not a file", true},
        {"a link loop for the source",
         [](const Scene& s) {
             fs::create_symlink("L2.dpk", s.Work("L.dpk"));
             fs::create_symlink("L.dpk", s.Work("L2.dpk"));
         },
         "L", "Cannot open file L.dpk", "too many levels of links", true},
        {"a source without permission",
         [](const Scene& s) {
             s.Box().Write("P.dpk", kSource);
             fs::permissions(s.Work("P.dpk"), fs::perms::none);
         },
         "P", "Cannot open file P.dpk", "no permission: the system denied access", true, true},
        {"a folder for the template",
         [](const Scene& s) {
             s.Box().RemoveTemplate();
             fs::create_directory(s.Box().Bin() + "/defpackage.bpt");
         },
         "X", "", "it is a folder, not a file", false},
        {"a folder for the project", [](const Scene& s) { s.Box().MakeDir("X.bpk"); }, "X",
         "Cannot create file X.bpk", "it is a folder, not a file", false},
        {"a FIFO for the main source",
         [](const Scene& s) { mkfifo(s.Work("X.cpp").c_str(), 0600); }, "X",
         "Cannot create file X.cpp", "it is a FIFO, not a file", true},
        {"a read-only project",
         [](const Scene& s) {
             s.Box().Write("X.bpk", "old");
             fs::permissions(s.Work("X.bpk"), fs::perms::owner_read);
         },
         "X", "Cannot create file X.bpk", "it is a read-only file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nativeOnly && g_options.windows)
            continue;
        if (c.unprivileged && root)
            continue;
        Scene scene;
        c.prepare(scene);
        const std::string error =
            c.error.empty() ? "Cannot open file " + TemplatePath(scene.Box()) : c.error;
        EXPECT_EQ(scene.Run(c.argument), "Wait...\nError: " + error + "\n");
        EXPECT_EQ(scene.Errors(), "Note: " + c.note + "\n");
    }
}

TEST(Notes, MissingTemplateSaysWhereItBelongs)
{
    Scene scene;
    scene.Box().RemoveTemplate();
    EXPECT_EQ(scene.Run(), "Wait...\nError: Cannot open file " + TemplatePath(scene.Box()) + "\n");
    EXPECT_EQ(scene.Errors(),
              "Note: there is no such file; the tool reads its template from its own folder "
              "only: copy defpackage.bpt there from the release archive or the source tree, or "
              "install the tool again\n");
}

/// The text with every placeholder replaced by its text.
std::string Replaced(std::string text, const std::map<std::string, std::string>& placeholders)
{
    for (const auto& [placeholder, value] : placeholders) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

TEST(PackageSource, ProjectFileIsTheSameUtf8OnEverySystem)
{
    // The same UTF-16 source, converted natively and on Windows in the code page that
    // holds its characters, gives the project of its ASCII twin with the characters in
    // UTF-8 where the twin has placeholders. U+8868 U+793A ends in the byte of '\' in
    // code page 932.
    struct Case {
        const char* name;
        std::map<std::string, std::string> locale;
        std::u32string description;
        std::u32string folder;
    } const cases[] = {
        {"western", kWestern, U"caf\u00e9", U"Biblioth\u00e8que"},
        {"Japanese", {{"LC_ALL", "ja_JP.UTF-8"}}, U"\u8868\u793a", U"\u8868\u793a"},
    };
    const bool xmllint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = [](const std::u32string& description, const std::u32string& folder) {
            return U"package X;\r\n{$DESCRIPTION '" + description +
                   U"'}\r\nrequires\r\n  rtl;\r\ncontains\r\n  Tabelle in '" + folder +
                   U"\\Tabelle.pas';\r\nend.\r\n";
        };
        const std::string defaultTemplate = ReadFileBytes(g_options.templateFile);
        Scene twin(Encode(source(U"@D@", U"@F@"), Form::Utf8), defaultTemplate);
        ASSERT_EQ(twin.Run("X", {}, c.locale), kSuccess);
        Scene scene(Encode(source(c.description, c.folder), Form::Utf16Little), defaultTemplate);
        ASSERT_EQ(scene.Run("X", {}, c.locale), kSuccess);
        EXPECT_EQ(scene.Box().Read("X.bpk"),
                  Replaced(twin.Box().Read("X.bpk"), {{"@D@", Encode(c.description, Form::Utf8)},
                                                      {"@F@", Encode(c.folder, Form::Utf8)}}));
        if (xmllint) {
            const std::string command = "xmllint --noout '" + scene.Work("X.bpk") + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
    if (!xmllint)
        GTEST_SKIP() << "xmllint is not installed; well-formedness not checked";
}

TEST(PackageSource, SourceInAWindowsCodePage)
{
    // Natively text is UTF-8, and a Latin-1 byte is a character that cannot be read; on
    // Windows in code page 1252 it is a character, written in UTF-8.
    struct Case {
        const char* name;
        std::string source;
        std::string templateText;
        bool templateFails; // natively
        bool sourceFails; // natively
        std::string written; // in the project where it converts
    } const cases[] = {
        {"in the description", "package X;\r\n{$DESCRIPTION 'caf\xE9'}\r\n", "%9$s\n", false, true,
         "caf\xC3\xA9\r\n"},
        {"in a comment", "package X;\r\n// Auteur: Ren\xE9\r\n{$DESCRIPTION 'x'}\r\n", "%9$s\n",
         false, false, "x\r\n"},
        {"in the description, which the template leaves out",
         "package X;\r\n{$DESCRIPTION 'caf\xE9'}\r\n", "%1$s\n", false, false, "X.bpl\r\n"},
        {"in the template", "package X;\r\n", "%1$s caf\xE9\n", true, false,
         "X.bpl caf\xC3\xA9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.source, c.templateText);
        const std::string output = scene.Run("X", {}, kWestern);
        const bool fails = !g_options.windows && (c.templateFails || c.sourceFails);
        if (!fails) {
            EXPECT_EQ(output, kSuccess);
            EXPECT_EQ(scene.Box().Read("X.bpk"), c.written);
            continue;
        }
        const std::string file = c.templateFails ? TemplatePath(scene.Box()) : "X.dpk";
        EXPECT_EQ(output, "Wait...\nError: Cannot convert file " + file + " to code page 65001\n");
        EXPECT_EQ(scene.Errors(),
                  c.templateFails
                      ? "Note: the template is not UTF-8: save it again as UTF-8 or as UTF-16 "
                        "with its byte-order mark\n"
                      : "Note: the source is not UTF-8: save it again as UTF-8 or as UTF-16 "
                        "with its byte-order mark; from the Windows code page it was saved in: "
                        "iconv -f CPnnnn -t UTF-8, where nnnn is 1252 for western European "
                        "text, 1250 central European, 1251 Cyrillic, 1253 Greek, 1254 Turkish, "
                        "1257 Baltic, 932 Japanese, 936 simplified Chinese, 949 Korean, 950 "
                        "traditional Chinese\n");
        EXPECT_FALSE(scene.Box().Exists("X.bpk"));
        EXPECT_FALSE(scene.Box().Exists("X.cpp"));
    }
}

} // namespace
