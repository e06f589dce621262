// Hostile inputs and surroundings. Every run must end either in a correct result or in
// one "Error: " line with status 1, never in a crash, a hang or a success line after a
// failure, and no run may change the package source or the template.

#include "runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A case that removes an input, or puts something else in place of an input or an
/// output, before the run.
struct PathCase {
    const char* name;
    void (*prepare)(const Sandbox& box);
    std::string (*message)(const Sandbox& box);
    bool projectWritten;
};

void RunPathCases(const std::vector<PathCase>& cases)
{
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene("package X;\n");
        c.prepare(scene.Box());
        EXPECT_EQ(scene.Run(), "Wait...\nError: " + c.message(scene.Box()) + "\n");
        if (c.projectWritten)
            EXPECT_EQ(scene.Box().Read("X.bpk"), MinimalProject("X.obj"));
        else
            EXPECT_FALSE(fs::is_regular_file(scene.Work("X.bpk")));
        EXPECT_FALSE(fs::is_regular_file(scene.Work("X.cpp")));
    }
}

void RemoveSource(const Sandbox& box)
{
    fs::remove(box.Work() + "/X.dpk");
}

TEST(Hostile, PathsThatAreMissingOrNotFiles)
{
    RunPathCases({
        {"template is missing", [](const Sandbox& box) { box.RemoveTemplate(); },
         [](const Sandbox& box) { return "Cannot open file " + TemplatePath(box); }, false},
        // The source is looked for first.
        {"source and template are missing",
         [](const Sandbox& box) {
             RemoveSource(box);
             box.RemoveTemplate();
         },
         [](const Sandbox&) { return std::string("Cannot open file X.dpk"); }, false},
        {"source is a directory",
         [](const Sandbox& box) {
             RemoveSource(box);
             box.MakeDir("X.dpk");
         },
         [](const Sandbox&) { return std::string("Cannot open file X.dpk"); }, false},
        {"template is a directory",
         [](const Sandbox& box) {
             box.RemoveTemplate();
             fs::create_directory(box.Bin() + "/defpackage.bpt");
         },
         [](const Sandbox& box) { return "Cannot open file " + TemplatePath(box); }, false},
        {"project file path is a directory", [](const Sandbox& box) { box.MakeDir("X.bpk"); },
         [](const Sandbox&) { return std::string("Cannot create file X.bpk"); }, false},
        {"package main source path is a directory",
         [](const Sandbox& box) { box.MakeDir("X.cpp"); },
         [](const Sandbox&) { return std::string("Cannot create file X.cpp"); }, true},
    });
}

TEST(Hostile, OutputsOnAFullDevice)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "/dev/full is a device of the native system only";
    // A link in an output's place is replaced by the new file: the device is never
    // written, so the run succeeds.
    for (const char* output : {"X.bpk", "X.cpp"}) {
        SCOPED_TRACE(output);
        Scene scene("package X;\n");
        fs::create_symlink("/dev/full", scene.Work(output));
        EXPECT_EQ(scene.Run(), kSuccess);
        EXPECT_EQ(scene.Box().Read("X.bpk"), MinimalProject("X.obj", {}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scene.Work(output))));
    }
}

TEST(Hostile, FifosAndDevicesNeverHoldTheRunUp)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "FIFOs, /dev/zero and /proc are for the native executable";
    RunPathCases({
        {"source is a FIFO without a writer",
         [](const Sandbox& box) {
             RemoveSource(box);
             ASSERT_EQ(mkfifo((box.Work() + "/X.dpk").c_str(), 0600), 0);
         },
         [](const Sandbox&) { return std::string("Cannot open file X.dpk"); }, false},
        {"source is an endless device",
         [](const Sandbox& box) {
             RemoveSource(box);
             fs::create_symlink("/dev/zero", box.Work() + "/X.dpk");
         },
         [](const Sandbox&) { return std::string("Cannot open file X.dpk"); }, false},
        // Reading /proc/self/mem from its start fails: the first page is never mapped.
        {"source that cannot be read",
         [](const Sandbox& box) {
             RemoveSource(box);
             fs::create_symlink("/proc/self/mem", box.Work() + "/X.dpk");
         },
         [](const Sandbox&) { return std::string("Stream read error"); }, false},
        {"project file is a FIFO without a reader",
         [](const Sandbox& box) { ASSERT_EQ(mkfifo((box.Work() + "/X.bpk").c_str(), 0600), 0); },
         [](const Sandbox&) { return std::string("Cannot create file X.bpk"); }, false},
    });
}

TEST(Hostile, ByteSourcesConvert)
{
    // NULs end the text within a few hundred random bytes; without them the whole
    // megabyte is scanned.
    std::mt19937 random(20240601);
    std::string binary(1 << 20, '\0');
    for (char& c : binary)
        c = static_cast<char>(random() % 255 + 1);

    // Natively a byte sequence that is not UTF-8 is a character that cannot be read; on
    // Windows, in code page 1252 here, every byte is a character, written in UTF-8.
    const bool windows = g_options.windows;
    struct Case {
        const char* name;
        std::string source;
        std::string project; // "" when only the shape is checked
        bool fails = false; // "Cannot convert file X.dpk to code page 65001"
    } const cases[] = {
        {"NUL bytes", std::string(1 << 16, '\0'), MinimalProject(".obj")},
        {"NUL after the package line", std::string("package X;\n\0contains\nA;\nend.\n", 29),
         MinimalProject("X.obj")},
        {"not UTF-8",
         "package \xC3\x28\xFF;\ncontains\n  \xE2\x82 in '\xF0\x28\x8C\xBC.pas',\n  "
         "\xC0\xAF;\nend.\n",
         windows ? MinimalProject("\xC3\x83(\xC3\xBF.obj \xC3\xB0(\xC5\x92\xC2\xBC.obj "
                                  "\xC3\x80\xC2\xAF.obj",
                                  {"\xC3\xB0(\xC5\x92\xC2\xBC", "\xC3\x80\xC2\xAF"})
                 : "",
         !windows},
        {"not UTF-8 in a comment only", "package X; // \xC3\x28\xFF\n", MinimalProject("X.obj")},
        {"a single 20 MB line", "package " + std::string(20 << 20, 'A') + ";",
         MinimalProject(std::string(20 << 20, 'A') + ".obj", {})},
        {"random bytes", binary, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.source);
        const std::string output = scene.Run("X", {}, {{"LC_ALL", "C.UTF-8"}});
        if (c.fails) {
            EXPECT_EQ(output, "Wait...\nError: Cannot convert file X.dpk to code page 65001\n");
            EXPECT_FALSE(scene.Box().Exists("X.bpk"));
            continue;
        }
        EXPECT_EQ(output, kSuccess);
        const std::string project = scene.Box().Read("X.bpk");
        if (!c.project.empty()) {
            EXPECT_TRUE(project == c.project) << project.substr(0, 400);
        }
        EXPECT_EQ(project.compare(0, 9, "A=X.bpl\r\n"), 0);
        EXPECT_TRUE(scene.Box().Exists("X.cpp"));
    }
}

TEST(Hostile, MillionLineSource)
{
    // Half a million lines outside the sections, then a contains section of half a
    // million lines that holds a thousand units among blank ones, in all three breaks.
    std::string source = "package X;\r\n";
    for (int i = 0; i < 500000; ++i)
        source += i % 2 ? "{$DEFINE D" + std::to_string(i) + "}\n" : "{ note }\r";
    source += "contains\n";
    std::vector<std::string> units;
    std::string objectFiles = "X.obj";
    for (int i = 0; i < 499998; ++i) {
        if (i % 500 == 0) {
            units.push_back("U" + std::to_string(i));
            objectFiles += " " + units.back() + ".obj";
            source += "  " + units.back() + ",\r\n";
        } else {
            source += " \t \n";
        }
    }
    source += "end.\n";

    Scene scene(source);
    EXPECT_EQ(scene.Run(), kSuccess);
    EXPECT_TRUE(scene.Box().Read("X.bpk") == MinimalProject(objectFiles, units));
}

TEST(Hostile, OutOfMemoryIsReported)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "the address-space limit is for the native executable";
    if (g_options.sanitized)
        GTEST_SKIP() << "a sanitizer build reserves more address space than any limit allows";
    // The tool starts in about 6 MB; a source larger than the whole limit can never be
    // held, so the run must fail wherever the memory runs out.
    const unsigned long long limit = 32ull << 20;
    std::string block;
    for (int i = 0; i < 20000; ++i)
        block += "  Unit" + std::to_string(i) + " in 'src\\Unit" + std::to_string(i) + ".pas',\n";
    std::string source = "package Big;\ncontains\n";
    while (source.size() < limit + (8 << 20))
        source += block;
    source += "end.\n";

    Scene scene(source);
    EXPECT_EQ(scene.Run("X", RunOptions{limit, 60}), "Wait...\nError: Out of memory\n");
    EXPECT_FALSE(scene.Box().Exists("X.bpk"));
    EXPECT_FALSE(scene.Box().Exists("X.cpp"));
}

TEST(Hostile, MemoryRunningOutAnywhereIsReported)
{
    if (!g_options.launcher.empty())
        GTEST_SKIP() << "the address-space limit is for the native executable";
    if (g_options.sanitized)
        GTEST_SKIP() << "a sanitizer build reserves more address space than any limit allows";
    std::string source = "package Small;\n{$R 'a.res'}\nrequires\nrtl,\nvcl;\ncontains\n";
    for (int i = 0; i < 2000; ++i)
        source += "  Unit" + std::to_string(i) + " in 'src\\Unit" + std::to_string(i) + ".pas',\n";
    source += "end.\n";
    Scene scene(source);
    auto runWithin = [&](unsigned long long limit) {
        return scene.Box().Run({"X"}, {}, RunOptions{limit, 60});
    };
    // Under some limit the program never starts, and writes nothing: the kernel cannot
    // map it (SIGSEGV), the dynamic loader cannot load the libraries (status 127), or,
    // linked statically, the C library's own start-up finds no memory (either of them).
    // Find the least limit above that, where the program itself starts.
    auto started = [](const RunResult& result) {
        return !result.output.empty() || (result.status != 127 && result.status != 128 + SIGSEGV);
    };
    const unsigned long long step = 32 << 10;
    unsigned long long low = 1 << 20, high = 64 << 20;
    ASSERT_TRUE(started(runWithin(high)));
    while (high - low > step) {
        const unsigned long long middle = (low + high) / 2;
        (started(runWithin(middle)) ? high : low) = middle;
    }
    // From there up, in small steps, the runs fail at ever later allocations until one
    // has enough to succeed. Each must end in one "Error: Out of memory" line, also one
    // that fails before the banner.
    bool succeeded = false;
    for (unsigned long long limit = high; !succeeded && limit < high + (16 << 20); limit += step) {
        SCOPED_TRACE(limit);
        const RunResult result = runWithin(limit);
        if (result.status == 127 && result.output.empty())
            continue; // the loader, not the program
        succeeded = result.status == 0;
        if (result.output == "Error: Out of memory\n") {
            EXPECT_EQ(result.status, 1); // it failed before the banner
        } else {
            const std::string tail = scene.Check(result);
            if (!succeeded) {
                EXPECT_EQ(tail, "Wait...\nError: Out of memory\n");
            }
        }
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(succeeded);
}

} // namespace
