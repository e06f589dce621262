#include "runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

E2eOptions g_options;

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
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

Sandbox::Sandbox()
{
    std::string pattern = (fs::temp_directory_path() / "quillan-e2e-XXXXXX").string();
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
    std::error_code ignored;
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
    return fs::exists(fs::symlink_status(fs::path(work_) / relative, ignored));
}

void Sandbox::MakeDir(const std::string& relative) const
{
    fs::create_directories(fs::path(work_) / relative);
}

RunResult Sandbox::Run(const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment,
                       const RunLimits& limits) const
{
    const std::string outputPath = root_ + "/stdout.txt";
    std::vector<std::string> command;
    if (!g_options.launcher.empty())
        command.push_back(g_options.launcher);
    command.push_back(bin_ + "/" + exeName_);
    command.insert(command.end(), arguments.begin(), arguments.end());

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || chdir(work_.c_str()) != 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(126);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (limits.addressSpace != 0) {
            const rlimit limit{limits.addressSpace, limits.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        // A pending alarm survives execv, so a hang ends as a signal, not a stuck test.
        if (limits.timeoutSeconds != 0)
            alarm(limits.timeoutSeconds);
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    RunResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.output = ReadFileBytes(outputPath);
    return result;
}
