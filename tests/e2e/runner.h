#pragma once

#include "shared/expected_text.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

/// Where the executable under test and its companions are; set from the command line.
struct E2eOptions {
    std::string quillan; // the built executable
    std::string launcher; // empty, or a program that runs it (wine64 for Quillan.exe)
    std::string templateFile; // the default template shipped beside the executable
    std::string examples; // the repository's examples folder
    bool windows = false; // the executable is the Windows build
    std::string holder; // Windows only: the hold_file helper, run by the launcher
    bool sanitized = false; // the executable is a sanitizer build: no address-space limit
};
extern E2eOptions g_options;

/// How one run goes: its limits (0 leaves a limit unset), the program run and where its
/// standard output goes. SIGPIPE has its default action in every run, as in a shell.
struct RunOptions {
    unsigned long long addressSpace = 0; // bytes of address space (RLIMIT_AS)
    unsigned timeoutSeconds = 0; // wall-clock time, after which SIGALRM ends it
    unsigned long long fileSize = 0; // bytes a file may grow to (RLIMIT_FSIZE), SIGXFSZ default
    std::string program{}; // empty: the sandbox's executable; else this one, run the same way
    bool unreadOutput = false; // standard output goes to a pipe nobody reads; output stays empty
};

struct RunResult {
    int status = -1; // exit status, or 128 + signal number when killed
    std::string output; // everything written to standard output
    std::string errors; // everything written to standard error
};

/// A run started by Sandbox::Start, to be ended by Sandbox::Finish.
struct StartedRun {
    pid_t process = -1;
    std::string outputPath; // where its standard output goes; empty when nobody reads it
    std::string errorsPath; // where its standard error goes
};

/// A fresh temporary folder holding bin/ (the executable and a template beside it) and
/// work/ (the working directory of each run). Removed when the test ends.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// Absolute paths of the two folders, without a trailing '/'.
    const std::string& Bin() const { return bin_; }
    const std::string& Work() const { return work_; }
    /// The executable's file name inside Bin().
    const std::string& ExeName() const { return exeName_; }

    /// Replaces the template beside the executable.
    void SetTemplate(const std::string& bytes) const;
    void RemoveTemplate() const;

    /// Files relative to Work(); Write creates missing folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeDir(const std::string& relative) const;

    /// Runs the executable (or options.program), under the launcher if there is one, with
    /// the arguments, in Work(), with extra environment variables set and as the options
    /// say; standard output is captured whole unless it goes unread.
    RunResult Run(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {},
                  const RunOptions& options = {}) const;
    /// Run in two halves, for runs that go on side by side or that the test signals:
    /// Start returns at once, Finish waits for the run to end.
    StartedRun Start(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment = {},
                     const RunOptions& options = {}) const;
    RunResult Finish(const StartedRun& run) const;

private:
    std::string root_;
    std::string bin_;
    std::string work_;
    std::string exeName_;
    mutable unsigned runs_ = 0; // each run's standard output has a file of its own
};

/// Another program that keeps a file open while the tool runs: the hold_file helper,
/// started with the launcher in the sandbox's work folder. mode is "read" or "write";
/// path is as the helper is to open it. The file is released when this ends.
class HeldFile {
public:
    HeldFile(const Sandbox& box, const std::string& mode, const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    pid_t child_ = -1;
    int release_ = -1; // closing it ends the helper's standard input
};

/// A full path of the sandbox as the executable under test names it: the Windows
/// build under Wine sees "/tmp/x/bin" as "Z:\tmp\x\bin".
std::string ReportedPath(const std::string& path);

/// A template that asks for each of the six values once, one to a line.
extern const char kMinimalTemplate[];

/// What a successful run on X.dpk prints after the banner.
extern const char kSuccess[];

/// The package source a Scene starts with unless told otherwise.
extern const char kSource[];

/// The project file of X.dpk made with kMinimalTemplate: the object files as the second
/// value and a PascalCompiler entry for each unit, named as its own .pas file.
std::string MinimalProject(const std::string& objectFiles,
                           const std::vector<std::string>& units = {});

/// The sandbox's template as the tool names it in messages: a full path, built from the
/// executable's own.
std::string TemplatePath(const Sandbox& box);

/// The console output of a run as a user reads it: a Windows console run writes CR LF.
std::string Console(const std::string& output);

/// Checks that every line of a run's standard error is a warning, "Warning: " and text
/// without control bytes, but for one note, "Note: ", as the last line of a run that
/// failed; returns the lines as a user reads them.
std::string Warnings(const RunResult& run);

/// Checks the three banner lines of a run (an empty line, the product, the credit) and
/// returns what the run printed after them.
std::string AfterBanner(const RunResult& run);

/// True for the name of a temporary file of the tool: '~' and letters and digits.
bool IsTemporaryName(const std::string& name);

/// The package main source with its two dates replaced by their formats, as the expected
/// files hold it: the build date in line 2 by "Mmm dd yyyy" and the generation stamp in
/// line 3 by "dd-mm-yyyy  hh:nn:ss", whatever time separator the user's locale gives.
/// Text whose dates are not in these formats is returned unchanged, so that it differs.
std::string MaskDates(const std::string& text);

/// Reads a whole file as bytes; throws std::runtime_error when it cannot.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

/// A sandbox with the package source X.dpk and a template, whose Check() holds every run
/// to what any run promises: success with status 0, or one "Error: " line with status 1,
/// after the banner; the source and the template keep their bytes; no temporary file is
/// left in the work folder (LeftBehind).
class Scene {
public:
    explicit Scene(std::string source = kSource, std::string templateText = kMinimalTemplate);

    const Sandbox& Box() const { return box_; }
    /// A full path inside the work folder.
    std::string Work(const std::string& relative) const { return box_.Work() + "/" + relative; }
    /// The sandbox's own folder, which holds bin/ and work/.
    std::string Root() const;
    /// For a source too large to compare: Check() leaves it to the test.
    void SkipSourceCheck() { checkSource_ = false; }

    /// Runs with the one argument, bounded in time (60 seconds unless the options set a
    /// time), checks the run and returns what it printed after the banner.
    std::string Run(const std::string& argument = "X", RunOptions options = {},
                    const std::map<std::string, std::string>& environment = {}) const;

    /// Checks a finished run and returns what it printed after the banner. Standard error
    /// may only hold "Warning: " lines, and a "Note: " line last after an error; Errors()
    /// gives them.
    std::string Check(const RunResult& run) const;

    /// What the last run checked printed on standard error, as a user reads it.
    const std::string& Errors() const { return errors_; }

    /// The temporary files of the tool anywhere in the work folder.
    std::vector<std::string> LeftBehind() const;

private:
    Sandbox box_;
    std::string source_;
    std::string template_;
    bool checkSource_ = true;
    mutable std::string errors_;
};
