#include "platform/platform.h"

#include "platform/pending_file.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/letter_case.h"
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
#include <dirent.h>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

/// What errno values say is wrong with a file.
constexpr ErrorFault kErrorFaults[] = {
    {ENOENT, FileFault::NoSuchFile},  {ENOTDIR, FileFault::NoSuchFolder},
    {EISDIR, FileFault::Folder},      {ENXIO, FileFault::Device},
    {ENODEV, FileFault::Device},      {EACCES, FileFault::NoPermission},
    {EPERM, FileFault::NoPermission}, {EROFS, FileFault::ReadOnlyFileSystem},
    {ENOSPC, FileFault::NoSpace},     {EDQUOT, FileFault::NoSpace},
    {EFBIG, FileFault::TooLarge},     {ENAMETOOLONG, FileFault::NameTooLong},
    {ETXTBSY, FileFault::InUse},      {ELOOP, FileFault::LinkLoop},
};

/// The fault for the errno of a call that makes a new name: as the name is new, a missing
/// one is a missing folder.
FileFault FaultOfNewName(int error)
{
    return error == ENOENT ? FileFault::NoSuchFolder : FaultOf(error);
}

/// The fault for what is not a regular file.
FileFault FaultOfKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileFault::Folder;
    return S_ISFIFO(mode) ? FileFault::Fifo : FileFault::Device;
}

/// Which file the information is of: its device and its number there.
FileId IdOf(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino)};
}

/// Which file path names: with followLinks what it leads to (stat), else the name itself
/// when it is a link (lstat). False when the system will not tell.
bool IdOfPath(const std::string& path, bool followLinks, FileId& id)
{
    struct stat info {};
    if ((followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0)
        return false;
    id = IdOf(info);
    return true;
}

/// The POSIX calls of reading and writing a file (pending_file.h); the signal handler
/// removes the registered temporary file.
struct PosixFiles {
    using Handle = int;
    static constexpr Handle kNoHandle = -1;
    using StopHeld = StopSignalsHeld;
    LeadByteTest isLeadByte = IsLeadByte;
    FileFault fault = FileFault::Unknown;

    unsigned long long Seed() const
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<unsigned long long>(getpid()) << 40 ^
               static_cast<unsigned long long>(now.tv_nsec) ^
               static_cast<unsigned long long>(now.tv_sec) << 30;
    }
    /// A regular file is replaced only when it may be written. Write permission in the mode
    /// is asked for too: it keeps even a superuser off a file marked read-only, which a
    /// rename would otherwise replace without asking.
    Standing Inspect(const std::string& path) const
    {
        Standing standing;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            return standing;
        // A file of several names is a file: one of them may be another run's, which is
        // keeping it as its backup.
        if (S_ISLNK(info.st_mode)) {
            standing.kind = Standing::Link;
        } else if (!S_ISREG(info.st_mode)) {
            standing.kind = Standing::Refused;
            standing.fault = FaultOfKind(info.st_mode);
        } else if ((info.st_mode & 0222) == 0) {
            standing.kind = Standing::Refused;
            standing.fault = FileFault::ReadOnlyFile;
        } else if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            standing.kind = Standing::Refused;
            standing.fault = errno == EACCES ? FileFault::ReadOnlyFile : FaultOf(errno);
        } else {
            standing.kind = Standing::File;
            standing.mode = static_cast<unsigned>(info.st_mode & 0777);
        }
        return standing;
    }
    /// Only a regular file is read: a FIFO would block the run until some writer came and
    /// a device such as /dev/zero would never end. O_NONBLOCK keeps the open itself from
    /// waiting on a FIFO; it changes nothing for a regular file.
    bool OpenRegular(const std::string& path, ReadFor why, Handle& handle, FileId& id)
    {
        const int flags = why == ReadFor::Text ? O_NONBLOCK : O_NOFOLLOW;
        handle = open(path.c_str(), O_RDONLY | flags | O_CLOEXEC);
        if (!Succeeded(handle >= 0))
            return false;
        struct stat info {};
        const bool stated = Succeeded(fstat(handle, &info) == 0);
        if (stated && S_ISREG(info.st_mode)) {
            id = IdOf(info);
            return true;
        }
        if (stated)
            fault = FaultOfKind(info.st_mode);
        close(handle);
        handle = kNoHandle;
        return false;
    }
    long long ReadPiece(Handle handle, char* piece, std::size_t size)
    {
        const ssize_t got = read(handle, piece, size);
        Succeeded(got >= 0);
        return got;
    }
    /// True when the rest of the file is one hole: after the end of the text, a hole is
    /// skipped, not read.
    bool OnlyHoleLeft(Handle handle) const
    {
        const off_t at = lseek(handle, 0, SEEK_CUR);
        const off_t data = at < 0 ? at : lseek(handle, at, SEEK_DATA);
        return data < 0 && errno == ENXIO;
    }
    /// Unicode text is UTF-8 already, the tool's own. Other text is taken as UTF-8 too; what
    /// is not (a file saved in a Windows code page) cannot be read.
    std::string ToolText(std::string text, bool unicode) const
    {
        if (!unicode)
            MarkIllFormedUtf8(text);
        return text;
    }
    bool Identify(const std::string& name, FileId& id) const { return IdOfPath(name, false, id); }
    CreateResult Create(const std::string& name, Handle& handle)
    {
        handle = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const CreateResult result = Made(handle >= 0);
        if (result == CreateResult::Failed)
            fault = FaultOfNewName(errno);
        return result;
    }
    bool Usable(Handle) const { return true; }
    bool KeepMode(Handle handle, const Standing& old)
    {
        return Succeeded(fchmod(handle, static_cast<mode_t>(old.mode)) == 0);
    }
    long long Write(Handle handle, std::string_view part)
    {
        const ssize_t wrote = write(handle, part.data(), part.size());
        Succeeded(wrote >= 0);
        return wrote;
    }
    bool Close(Handle handle) { return Succeeded(close(handle) == 0); }
    void Remove(const std::string& name) const { unlink(name.c_str()); }
    RenameResult Rename(const std::string& from, const std::string& to)
    {
        return Succeeded(rename(from.c_str(), to.c_str()) == 0) ? RenameResult::Renamed
                                                                : RenameResult::Failed;
    }
    CreateResult Link(const std::string& file, const std::string& name)
    {
        return Made(link(file.c_str(), name.c_str()) == 0);
    }
    bool WaitToRetry() const { return false; }
    static const char* Registered() { return g_pendingFile.load(); }
    static void Register(const char* path) { g_pendingFile = path; }

private:
    /// What a call that makes a new name did, by errno when it failed.
    CreateResult Made(bool made)
    {
        if (made)
            return CreateResult::Created;
        if (NameTaken(errno))
            return CreateResult::NameTaken;
        fault = FaultOf(errno);
        return CreateResult::Failed;
    }
    /// Takes the fault of a call that failed, as errno says, and passes its result on.
    bool Succeeded(bool succeeded)
    {
        if (!succeeded)
            fault = FaultOf(errno);
        return succeeded;
    }
};

} // namespace

char ReadTimeSeparator()
{
    // Loading locale data is a noticeable part of a small run; the C locales need none.
    if (IsCLocaleName(TimeLocaleName([](const char* name) { return std::getenv(name); })))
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

namespace {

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

FileFault FaultOf(SystemError error)
{
    return FaultIn(kErrorFaults, error);
}

bool NameTaken(SystemError error)
{
    return error == EEXIST;
}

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

namespace {

/// The working folder, asked for once: the tool never changes it, and a group asks for
/// the full paths of each package's files.
const std::string& WorkingFolder()
{
    // A failure is not kept: the next call asks again.
    static const std::string folder = [] {
        const std::unique_ptr<char, decltype(&std::free)> found(getcwd(nullptr, 0), &std::free);
        if (!found)
            throw Exception("Cannot find the working folder");
        return std::string(found.get());
    }();
    return folder;
}

} // namespace

std::string FullPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return WorkingFolder() + "/" + path;
}

std::string RealPath(const std::string& path)
{
    // Only '/' separates folders here. Each folder is resolved once in a run, as the
    // packages of a group mostly share a few.
    static std::unordered_map<std::string, std::string> resolved; // by folder as given
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    auto known = resolved.find(folder);
    if (known == resolved.end()) {
        const std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr),
                                                               &std::free);
        if (!real)
            return FullPath(path);
        known = resolved.emplace(folder, real.get()).first;
    }
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string& realFolder = known->second;
    return realFolder + (realFolder == "/" ? "" : "/") + name;
}

std::optional<FileId> FileIdOf(const std::string& path)
{
    FileId id;
    if (!IdOfPath(path, true, id))
        return std::nullopt;
    return id;
}

void CheckWritable(const std::string& path)
{
    InspectWritable(PosixFiles{}, path);
    const std::size_t slash = path.rfind('/');
    struct stat folder {};
    if (slash != std::string::npos && stat(path.substr(0, slash + 1).c_str(), &folder) != 0)
        throw EFCreateError(path, FaultOfNewName(errno));
}

LocalTime Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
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
    return ReadFileBy(PosixFiles{}, path);
}

bool IsPresent(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

namespace {

/// Adds to names the names of the entries of folder ("" for the working folder), "." and
/// ".." left out, in the system's order; with filesOnly only those that stat finds (a
/// link by what it leads to) and that are no folder. 0 when folder was read, else the
/// errno of opening it.
int ListFolder(const std::string& folder, bool filesOnly, std::vector<std::string>& names)
{
    const std::string path = folder.empty() ? "." : folder;
    DIR* const listing = opendir(path.c_str());
    if (!listing)
        return errno;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name != "." && name != ".." &&
            (!filesOnly ||
             (stat((path + "/" + name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode))))
            names.push_back(name);
    }
    closedir(listing);
    return 0;
}

} // namespace

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    ListFolder(folder, false, entries);
    return entries;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (const int error = ListFolder(folder, true, names))
        throw EFOpenError(folder, FaultOf(error));
    return names;
}

unsigned CodePageNumber()
{
    return kUtf8CodePage;
}

std::string SystemTextToUtf8(std::string text)
{
    return text;
}

void WriteFile(const std::string& path, std::string_view bytes, const Backup& backup)
{
    WriteFileBy(PosixFiles{}, path, bytes, backup);
}

bool WouldChange(const std::string& path, std::string_view bytes, const Backup& backup)
{
    return WouldChangeBy(PosixFiles{}, path, bytes, backup);
}

void MakeFolder(const std::string& path)
{
    // Each folder from the top down; only whether the last one stands tells.
    int error = 0;
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        if (mkdir(path.substr(0, at).c_str(), 0777) != 0 && errno != EEXIST)
            error = errno;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw EFileError("Cannot create folder " + path, FaultOf(error != 0 ? error : ENOTDIR));
    }
}

} // namespace platform
