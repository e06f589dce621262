#include "platform/platform.h"

#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/time_separator.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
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

/// A new file beside a target, which takes the target's place on Commit and is
/// removed if it never does.
class PendingFile {
public:
    explicit PendingFile(const std::string& target) : target_(target) {}
    ~PendingFile()
    {
        if (fd_ >= 0)
            close(fd_);
        if (!name_.empty())
            unlink(name_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Creates the file under a name nobody uses yet; false when it cannot.
    bool Open()
    {
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::string name =
                TemporaryFileName(target_, static_cast<unsigned long>(getpid()), attempt);
            fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
    int Get() const { return fd_; }
    /// False when closing fails: a write may have been lost.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }
    /// Renames the closed file over the target.
    bool Commit()
    {
        if (rename(name_.c_str(), target_.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    std::string target_;
    std::string name_; // empty until the file exists, and again once it has been renamed
    int fd_ = -1;
};

/// False for a file that is read-only: no write permission in its mode, or none for
/// this user. The first keeps even a superuser off a file marked read-only, which a
/// rename would otherwise replace without asking.
bool Writable(const std::string& path, mode_t mode)
{
    return (mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

char ReadTimeSeparator()
{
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

} // namespace

void PrepareProcess()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

std::string ProgramDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            throw Exception("Cannot find the program's own path");
        if (static_cast<std::size_t>(length) < buffer.size()) {
            // Only '/' separates folders here: ':' and '\' are ordinary in a POSIX path.
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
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
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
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

std::string ReadFile(const std::string& path)
{
    // Only a regular file is read: a FIFO would block the run until some writer came
    // and a device such as /dev/zero would never end. O_NONBLOCK keeps the open itself
    // from waiting on a FIFO; it changes nothing for a regular file.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError("Cannot open file " + path);
    // The text grows with what is read, never from the file's nominal size, and the
    // reading stops at the NUL that ends it.
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0)
            throw EReadError("Stream read error");
        if (AppendUntilNul(text, std::string_view(chunk, static_cast<std::size_t>(got))) ||
            got == 0)
            return text;
    }
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    const auto cannotCreate = [&] { return EFCreateError("Cannot create file " + path); };
    // What stands at path decides: a link is replaced, never followed; a regular file is
    // replaced only when it may be written, and keeps its permissions; a folder, a FIFO
    // or a device is left alone.
    struct stat target {};
    const bool exists = lstat(path.c_str(), &target) == 0;
    const bool regular = exists && S_ISREG(target.st_mode);
    if (exists && !S_ISLNK(target.st_mode) && (!regular || !Writable(path, target.st_mode)))
        throw cannotCreate();

    PendingFile file(path);
    if (!file.Open())
        throw cannotCreate();
    if (regular && fchmod(file.Get(), target.st_mode & 0777) != 0)
        throw cannotCreate();
    bool complete = true;
    for (std::size_t done = 0; complete && done < bytes.size();) {
        const ssize_t wrote = write(file.Get(), bytes.data() + done, bytes.size() - done);
        complete = wrote > 0;
        done += complete ? static_cast<std::size_t>(wrote) : 0;
    }
    if (!file.Close() || !complete)
        throw EWriteError("Stream write error");
    if (!file.Commit())
        throw cannotCreate();
}

} // namespace platform
