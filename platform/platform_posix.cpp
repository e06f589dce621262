#include "platform/platform.h"

#include "platform/pending_file.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/text_reader.h"
#include "text/time_separator.h"
#include "text/utf8.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

/// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

/// The signals that ask the tool to stop: from the terminal (Ctrl-C, Ctrl-Backslash, a
/// hang-up) and from other programs (kill, timeout, a shutdown).
constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

/// The temporary file being written, for the signal handler to remove; nullptr when
/// there is none. It only changes while the stop signals are held back, so the handler
/// never sees a name whose file is yet to be created or already renamed.
std::atomic<const char*> g_pendingFile{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read in a signal handler");

extern "C" void RemovePendingFileAndStop(int signal)
{
    // Only what is safe in a signal handler: unlink, signal and raise. The signal is held
    // back while its handler runs, so the raised one is delivered as the handler returns,
    // with its default action.
    if (const char* path = g_pendingFile.load())
        unlink(path);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

/// Holds the stop signals back while it exists; one that comes meanwhile is delivered
/// at its end.
class StopSignalsHeld {
public:
    StopSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kStopSignals)
            sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

/// The POSIX calls of a temporary file (PendingFile); the signal handler removes the
/// registered one.
struct PosixFiles {
    using Handle = int;
    static constexpr Handle kNoHandle = -1;
    using StopHeld = StopSignalsHeld;
    LeadByteTest isLeadByte = IsLeadByte;

    unsigned long long Seed() const
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<unsigned long long>(getpid()) << 40 ^
               static_cast<unsigned long long>(now.tv_nsec) ^
               static_cast<unsigned long long>(now.tv_sec) << 30;
    }
    CreateResult Create(const std::string& name, Handle& handle) const
    {
        handle = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0)
            return CreateResult::Created;
        return errno == EEXIST ? CreateResult::NameTaken : CreateResult::Failed;
    }
    bool Usable(Handle) const { return true; }
    bool Close(Handle handle) const { return close(handle) == 0; }
    void Remove(const std::string& name) const { unlink(name.c_str()); }
    bool Rename(const std::string& from, const std::string& to) const
    {
        return rename(from.c_str(), to.c_str()) == 0;
    }
    bool TryRenameAgain() const { return false; }
    static const char* Registered() { return g_pendingFile.load(); }
    static void Register(const char* path) { g_pendingFile = path; }
};

/// False for a file that is read-only: no write permission in its mode, or none for
/// this user. The first keeps even a superuser off a file marked read-only, which a
/// rename would otherwise replace without asking.
bool Writable(const std::string& path, mode_t mode)
{
    return (mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

/// The locale the environment names for LC_TIME, as the C library finds it: LC_ALL,
/// else LC_TIME, else LANG, the first that is set and not empty; "" for none.
std::string_view TimeLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "";
}

char ReadTimeSeparator()
{
    // Loading locale data is a noticeable part of a small run; the C locales need none.
    if (IsCLocaleName(TimeLocaleName()))
        return ':';
    // Only LC_TIME of the user's environment is read; the process stays in the C locale,
    // so its own formatting and upper-casing never change with the user. The user's
    // locale is this thread's for the one query only: a statically linked C library
    // answers nl_langinfo_l from the thread's locale, whatever locale it is given.
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return ':';
    const locale_t previous = uselocale(user);
    const char* format = nl_langinfo(T_FMT);
    const char separator = format ? TimeSeparatorOfFormat(format) : ':';
    uselocale(previous);
    freelocale(user);
    return separator;
}

/// The running executable's full path with links resolved: what /proc/self/exe leads to,
/// or where /proc is not mounted (a chroot, some containers) the path the kernel was
/// asked to run, resolved against the working folder, which the tool never changes.
std::string OwnPath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            break;
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
    const auto executed = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (executed == nullptr)
        throw EProgramPathError();
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(executed, nullptr),
                                                               &std::free);
    if (!resolved)
        throw EProgramPathError();
    return resolved.get();
}

} // namespace

void PrepareProcess()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // A stop signal removes the temporary file being written, then ends the run as it
    // would have. One that the run was started with ignored (nohup, a background job)
    // stays ignored.
    struct sigaction stop {};
    stop.sa_handler = RemovePendingFileAndStop;
    sigemptyset(&stop.sa_mask);
    for (const int signal : kStopSignals)
        sigaddset(&stop.sa_mask, signal);
    for (const int signal : kStopSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &stop, nullptr);
    }
}

std::string ProgramDirectory()
{
    std::string path = OwnPath();
    // Only '/' separates folders here: ':' and '\' are ordinary in a POSIX path.
    path.erase(path.rfind('/') + 1);
    return path;
}

std::string FullPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    if (!folder)
        throw Exception("Cannot find the working folder");
    return std::string(folder.get()) + "/" + path;
}

LocalTime Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

char TimeSeparator()
{
    static const char separator = ReadTimeSeparator();
    return separator;
}

unsigned char UpperChar(unsigned char c)
{
    // The process stays in the C locale, whose mapping is plain ASCII.
    return AsciiUpper(c);
}

bool IsLeadByte(unsigned char)
{
    return false;
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

FileText ReadFile(const std::string& path)
{
    // Only a regular file is read: a FIFO would block the run until some writer came
    // and a device such as /dev/zero would never end. O_NONBLOCK keeps the open itself
    // from waiting on a FIFO; it changes nothing for a regular file.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError(path);
    // The text grows with what is read, never from the file's nominal size. Unicode text
    // becomes UTF-8, the tool's own.
    TextReader reader;
    char chunk[65536];
    for (;;) {
        // After the end of the text, a hole reads as NULs: it is skipped, not read.
        if (reader.Ended()) {
            const off_t at = lseek(file.Get(), 0, SEEK_CUR);
            const off_t data = at < 0 ? at : lseek(file.Get(), at, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break;
        }
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0)
            throw EReadError();
        if (reader.Add(std::string_view(chunk, static_cast<std::size_t>(got))) || got == 0)
            break;
    }
    FileText read = reader.Finish();
    // Other text is taken as UTF-8 too; what is not (a file saved in a Windows code page)
    // cannot be read.
    if (!reader.IsUnicode())
        MarkIllFormedUtf8(read.text);
    return read;
}

unsigned CodePageNumber()
{
    return kUtf8CodePage;
}

std::string SystemTextToUtf8(std::string text)
{
    return text;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    // What stands at path decides: a link is replaced, never followed; a regular file is
    // replaced only when it may be written, and keeps its permissions; a folder, a FIFO
    // or a device is left alone.
    struct stat target {};
    const bool exists = lstat(path.c_str(), &target) == 0;
    const bool regular = exists && S_ISREG(target.st_mode);
    if (exists && !S_ISLNK(target.st_mode) && (!regular || !Writable(path, target.st_mode)))
        throw EFCreateError(path);

    PendingFile<PosixFiles> file(path, PosixFiles{});
    if (!file.Open())
        throw EFCreateError(path);
    if (regular && fchmod(file.Get(), target.st_mode & 0777) != 0)
        throw EFCreateError(path);
    // A megabyte at a time: a stop signal waits for the write under way, and a write to a
    // file is not cut short by one.
    bool complete = true;
    for (std::size_t done = 0; complete && done < bytes.size();) {
        const std::size_t part = std::min<std::size_t>(bytes.size() - done, 1u << 20);
        const ssize_t wrote = write(file.Get(), bytes.data() + done, part);
        complete = wrote > 0;
        done += complete ? static_cast<std::size_t>(wrote) : 0;
    }
    if (!file.Close() || !complete)
        throw EWriteError();
    if (!file.Commit())
        throw EFCreateError(path);
}

} // namespace platform
