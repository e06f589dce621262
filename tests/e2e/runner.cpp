/*
 * Runs a command-line program in throwaway folders and holds its results to fixed expectations. A
 * Sandbox copies the executable and template named in g_options, so those must be set before one
 * is built; Start forks the program with its output redirected to files, and Finish reaps it and
 * turns the files into a RunResult. Scene adds a known source and template, then passes results
 * through AfterBanner and Warnings, which report mismatches as test failures and still return text
 * to compare. HeldFile runs a second program beside the sandbox and talks to it over two pipes.
 * Setup failures throw in the test process but become exit codes 126 or 127 in a forked child.
 */
#include "runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

E2eOptions g_options;

namespace {

/// Waits for a child to end and returns its wait status.
int WaitFor(pid_t child)
{
    int wstatus = 0;
    // A signal can interrupt the wait. Returning then would leave wstatus at 0, which reads as a
    // normal exit with status 0.
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    return wstatus;
}

} // namespace

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since writing to a stream that has already failed leaves
    // it failed.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool IsTemporaryName(const std::string& name)
{
    // Only lower-case letters and digits may follow the '~', and at least one must: "~1a" passes,
    // while "~", "~A" and "~a.tmp" do not.
    return name.size() > 1 && name[0] == '~' &&
           name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz", 1) == std::string::npos;
}

std::string MaskDates(const std::string& text)
{
    static const std::regex dates(
        R"(^([^\n]*\n[^\n]*, )[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}(, [^\n]*\n// Generated: ))"
        R"([0-3][0-9]-[01][0-9]-[0-9]{4}  [0-2][0-9]([[:punct:]])[0-5][0-9]\3[0-6][0-9]\r\n)");
    return std::regex_replace(text, dates, "$1Mmm dd yyyy$2dd-mm-yyyy  hh:nn:ss\r\n",
                              std::regex_constants::format_first_only);
}

const char kMinimalTemplate[] = "A=%s\nB=%s\nC=%s\nD=%s\nE=%s\nF=%s\n";
const char kSuccess[] = "Wait...\nFiles X.bpk && X.cpp created.\n";
const char kSource[] = "package X;\r\n";

std::string MinimalProject(const std::string& objectFiles, const std::vector<std::string>& units)
{
    // The value of F spans several lines, so the entries after the "F=" line continue it. Their
    // order counts, because the result is compared as text: X.cpp, X.res, the units in the order
    // given, then rtl.bpi.
    std::vector<std::string> lines = {"A=X.bpl",
                                      "B=" + objectFiles,
                                      "C=X.res",
                                      "D=rtl.bpi",
                                      "E=X.cpp",
                                      "F=" + Entry("X.cpp", "X", "CCompiler"),
                                      Entry("X.res", "X.res", "ResTool")};
    for (const std::string& unit : units)
        lines.push_back(Entry(unit + ".pas", unit, "PascalCompiler"));
    lines.push_back(Entry("rtl.bpi", "rtl", "BpiTool"));
    // Crlf turns this empty element into a bare CR LF, so the expected text ends with a blank
    // line.
    lines.push_back("");
    return Crlf(lines);
}

std::string TemplatePath(const Sandbox& box)
{
    return ReportedPath(box.Bin() + "/defpackage.bpt");
}

std::string Console(const std::string& output)
{
    std::string text;
    // Every CR goes, not only one before an LF, so the control-byte check in Warnings cannot
    // notice a stray CR.
    for (char c : output)
        if (c != '\r')
            text += c;
    return text;
}

std::string AfterBanner(const RunResult& run)
{
    static const char productLine[] = "Quillan File Converter Ver 2.1  for Borland C++ Builder 6.0";
    static const std::regex credit(
        R"(Copyright \(c\) the quillan authors, (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4})");
    const std::string output = Console(run.output);
    const std::string head = std::string("\n") + productLine + "\n";
    EXPECT_EQ(output.compare(0, head.size(), head), 0) << output;
    // When the output is shorter than the head, find starts past the end and gives npos, so the
    // branch below returns before substr could throw.
    const std::size_t creditEnd = output.find('\n', head.size());
    if (creditEnd == std::string::npos) {
        ADD_FAILURE() << "no credit line in: " << output;
        return "";
    }
    EXPECT_TRUE(std::regex_match(output.substr(head.size(), creditEnd - head.size()), credit))
        << output;
    return output.substr(creditEnd + 1);
}

std::string Warnings(const RunResult& run)
{
    const std::string errors = Console(run.errors);
    // A note may only follow an error, one for each at most; after the error that ended
    // a run, as the last line.
    const std::string output = Console(run.output);
    std::size_t errorLines = 0;
    // The leading line feed in the pattern counts "Error: " only at the start of a line, not
    // inside a message.
    for (std::size_t at = output.find("\nError: "); at != std::string::npos;
         at = output.find("\nError: ", at + 1))
        ++errorLines;
    // True when there is a single error line and its line feed is the last byte. In "\nError:
    // x\n", 10 bytes long, the search starts at 1, past the line feed that opens the match, and
    // finds 9, which is size - 1.
    const bool endedByError =
        errorLines == 1 && output.find('\n', output.find("\nError: ") + 1) == output.size() - 1;
    std::size_t notes = 0;
    std::size_t start = 0;
    while (start < errors.size()) {
        std::size_t end = errors.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "a last line without its end: " << errors;
        // Without this clamp an unfinished last line would leave end at npos, end + 1 would wrap
        // to 0, and the loop would start over for ever.
        end = std::min(end, errors.size());
        const std::string line = errors.substr(start, end - start);
        const bool note = line.compare(0, 6, "Note: ") == 0;
        if (note) {
            // The count is raised inside the check, so removing this expectation would also stop
            // the counting.
            EXPECT_LE(++notes, errorLines) << "a note without an error: " << line;
            if (endedByError) {
                EXPECT_GE(end + 1, errors.size()) << "a note before other lines: " << errors;
            }
        } else {
            EXPECT_EQ(line.compare(0, 9, "Warning: "), 0) << "not a warning: " << line;
        }
        // The cast matters where char is signed: bytes from 128 up would be negative there and
        // pass for control codes.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 32; }))
            << "a control byte in: " << line;
        start = end + 1;
    }
    return errors;
}

Sandbox::Sandbox()
{
    std::string pattern = (fs::temp_directory_path() / "quillan-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern must be a modifiable string and
    // holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // The executable reports its own resolved path, so the sandbox must be resolved too.
    root_ = fs::canonical(pattern).string();
    bin_ = root_ + "/bin";
    work_ = root_ + "/work";
    fs::create_directories(bin_);
    fs::create_directories(work_);
    exeName_ = fs::path(g_options.quillan).filename().string();
    fs::copy_file(g_options.quillan, bin_ + "/" + exeName_);
    fs::permissions(bin_ + "/" + exeName_, fs::perms::owner_all, fs::perm_options::add);
    fs::copy_file(g_options.templateFile, bin_ + "/defpackage.bpt");
}

Sandbox::~Sandbox()
{
    // The error_code overloads report failure without throwing; an exception leaving a destructor
    // would end the whole test program.
    std::error_code ignored;
    // Entries can only be deleted from a folder its owner may write to and search, so a test that
    // took those rights from the root gets them restored first.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

void Sandbox::SetTemplate(const std::string& bytes) const
{
    WriteFileBytes(bin_ + "/defpackage.bpt", bytes);
}

void Sandbox::RemoveTemplate() const
{
    fs::remove(bin_ + "/defpackage.bpt");
}

void Sandbox::Write(const std::string& relative, const std::string& bytes) const
{
    const fs::path path = fs::path(work_) / relative;
    fs::create_directories(path.parent_path());
    WriteFileBytes(path.string(), bytes);
}

std::string Sandbox::Read(const std::string& relative) const
{
    return ReadFileBytes(work_ + "/" + relative);
}

bool Sandbox::Exists(const std::string& relative) const
{
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    return fs::exists(fs::symlink_status(fs::path(work_) / relative, ignored));
}

void Sandbox::MakeDir(const std::string& relative) const
{
    fs::create_directories(fs::path(work_) / relative);
}

/// Replaces the forked child with the command; 127 when it cannot be started.
[[noreturn]] static void Exec(std::vector<std::string>& command)
{
    // The pointers refer to the strings in command, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // execv does not search PATH, so the first word has to be a path, and a relative one is
    // resolved from the work folder the child has already entered.
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output inherited from the test process, which
    // would otherwise run or be written a second time.
    _exit(127);
}

RunResult Sandbox::Run(const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment,
                       const RunOptions& options) const
{
    return Finish(Start(arguments, environment, options));
}

StartedRun Sandbox::Start(const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& environment,
                          const RunOptions& options) const
{
    // Both names use the same number and only the second line advances it, so their order matters.
    // The files lie in the root folder, outside work/, where LeftBehind does not look.
    const std::string outputPath = root_ + "/stdout-" + std::to_string(runs_) + ".txt";
    const std::string errorsPath = root_ + "/stderr-" + std::to_string(runs_++) + ".txt";
    std::vector<std::string> command;
    if (!g_options.launcher.empty())
        command.push_back(g_options.launcher);
    command.push_back(options.program.empty() ? bin_ + "/" + exeName_ : options.program);
    command.insert(command.end(), arguments.begin(), arguments.end());

    // Unread output goes to a pipe whose only reading end is closed before the run.
    int unread[2] = {-1, -1};
    // Both ends close on exec, but the copy dup2 makes on standard output does not carry that flag
    // and stays open in the program.
    if (options.unreadOutput && (pipe2(unread, O_CLOEXEC) != 0 || close(unread[0]) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) {
        if (options.unreadOutput)
            close(unread[1]);
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int out = options.unreadOutput
                            ? unread[1]
                            : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Status 126 marks a failed setup in the child, as distinct from 127 from Exec. An
        // exception here would unwind into a second copy of the running test.
        if (out < 0 || chdir(work_.c_str()) != 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(126);
        // The tool reads no input. Its standard error goes to a file, also so that Wine's
        // own background processes keep no pipe of the test open.
        const int none = open("/dev/null", O_RDWR);
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (none < 0 || errors < 0 || dup2(none, STDIN_FILENO) < 0 ||
            dup2(errors, STDERR_FILENO) < 0)
            _exit(126);
        // A write to a pipe nobody reads then raises SIGPIPE, as in a shell.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // Ignored signals and the signal mask both survive execv, so the test process's own
        // settings would otherwise reach the program.
        if (signal(SIGPIPE, SIG_DFL) == SIG_ERR ||
            sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr) != 0)
            _exit(126);
        // Set after the fork, the variables reach this run alone and leave the test process and
        // later runs as they were.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (options.addressSpace != 0) {
            const rlimit limit{options.addressSpace, options.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        if (options.fileSize != 0) {
            const rlimit limit{options.fileSize, options.fileSize};
            if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        // A run that a test ends with SIGQUIT leaves no core file.
        const rlimit noCore{0, 0};
        if (setrlimit(RLIMIT_CORE, &noCore) != 0)
            _exit(126);
        // A pending alarm survives execv, so a hang ends as a signal, not a stuck test.
        if (options.timeoutSeconds != 0)
            alarm(options.timeoutSeconds);
        Exec(command);
    }
    if (options.unreadOutput)
        close(unread[1]);
    // The empty path tells Finish that there is no output file to read.
    return {child, options.unreadOutput ? std::string() : outputPath, errorsPath};
}

RunResult Sandbox::Finish(const StartedRun& run) const
{
    const int wstatus = WaitFor(run.process);
    RunResult result;
    // A normal exit with 1 gives 1; a run ended by SIGALRM, signal 14 on Linux, gives 142.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (!run.outputPath.empty()) {
        result.output = ReadFileBytes(run.outputPath);
        fs::remove(run.outputPath);
    }
    std::error_code ignored;
    // A child that quit before opening its error file, say because chdir failed, leaves none, and
    // errors then stays empty.
    if (fs::exists(run.errorsPath, ignored)) {
        result.errors = ReadFileBytes(run.errorsPath);
        fs::remove(run.errorsPath, ignored);
    }
    return result;
}

HeldFile::HeldFile(const Sandbox& box, const std::string& mode, const std::string& path)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps release_ out of programs started later. A copy held by one of them would
    // keep the helper's input open after this object closes its own.
    if (pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> command = {g_options.launcher, g_options.holder, mode, path};
    child_ = fork();
    if (child_ == 0) {
        const int none = open("/dev/null", O_WRONLY);
        if (none < 0 || chdir(box.Work().c_str()) != 0 || dup2(input[0], STDIN_FILENO) < 0 ||
            dup2(output[1], STDOUT_FILENO) < 0 || dup2(none, STDERR_FILENO) < 0)
            _exit(126);
        Exec(command);
    }
    // The parent drops the child's ends. If it kept output[1], the read below would never see end
    // of file when the helper dies without answering.
    close(input[0]);
    close(output[1]);
    release_ = input[1];
    if (child_ < 0) {
        close(output[0]);
        close(release_);
        throw std::runtime_error("fork failed");
    }
    // The helper says "held" once it has the file open, or "failed".
    std::string answer;
    char c = 0;
    while (answer.size() < 100 && read(output[0], &c, 1) == 1 && c != '\n')
        answer += c;
    close(output[0]);
    answer.erase(std::remove(answer.begin(), answer.end(), '\r'), answer.end());
    // The destructor does not run when a constructor throws, so the pipe is closed and the child
    // reaped here.
    if (answer != "held") {
        close(release_);
        WaitFor(child_);
        throw std::runtime_error("the helper could not hold " + path + ": " + answer);
    }
}

HeldFile::~HeldFile()
{
    // The close has to come first: a helper that waits for the end of its input would otherwise
    // never exit, and WaitFor would block.
    close(release_);
    WaitFor(child_);
}

std::string ReportedPath(const std::string& path)
{
    if (!g_options.windows)
        return path;
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

Scene::Scene(std::string source, std::string templateText)
    : source_(std::move(source)), template_(std::move(templateText))
{
    box_.SetTemplate(template_);
    box_.Write("X.dpk", source_);
}

std::string Scene::Root() const
{
    return fs::path(box_.Bin()).parent_path().string();
}

std::string Scene::Run(const std::string& argument, RunOptions options,
                       const std::map<std::string, std::string>& environment) const
{
    if (options.timeoutSeconds == 0)
        options.timeoutSeconds = 60;
    return Check(box_.Run({argument}, environment, options));
}

std::string Scene::Check(const RunResult& run) const
{
    const std::string tail = AfterBanner(run);
    errors_ = Warnings(run);
    // The prefix is 15 bytes, 8 for "Wait...\n" and 7 for "Error: ". The text decides whether the
    // run failed, and the exit status must agree with it.
    const bool failed = tail.compare(0, 15, "Wait...\nError: ") == 0;
    EXPECT_EQ(run.status, failed ? 1 : 0) << tail;
    if (failed) {
        EXPECT_EQ(tail.find('\n', 15), tail.size() - 1) << "more than one error line: " << tail;
    }
    // A case that puts something else in place of an input leaves nothing to compare.
    const std::string source = Work("X.dpk");
    // A link in place of the source is not a regular file by its own status, so it is skipped.
    // EXPECT_TRUE on the comparison keeps the full contents out of the failure message.
    if (checkSource_ && fs::is_regular_file(fs::symlink_status(source))) {
        EXPECT_TRUE(ReadFileBytes(source) == source_) << "the source was changed";
    }
    const std::string templatePath = box_.Bin() + "/defpackage.bpt";
    if (fs::is_regular_file(fs::symlink_status(templatePath))) {
        EXPECT_TRUE(ReadFileBytes(templatePath) == template_) << "the template was changed";
    }
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
    return tail;
}

std::vector<std::string> Scene::LeftBehind() const
{
    std::vector<std::string> found;
    // The walk yields folders as well as files, so a folder with a temporary name is reported too.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box_.Work())) {
        if (IsTemporaryName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    }
    return found;
}
