#include "text/platform.h"

#include "text/exceptions.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            throw Exception("Cannot find the program's own path");
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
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

namespace {

/// Finds the separator between the hour and the minute conversions of a strftime
/// time format such as "%H:%M:%S" or "%H.%M.%S".
char SeparatorOfTimeFormat(const char* format)
{
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' ||
               *p == 'O')
            ++p;
        const char conversion = *p;
        if (conversion == '\0')
            break;
        ++p;
        if (conversion == 'T' || conversion == 'R' || conversion == 'r')
            return ':';
        if (conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l') {
            // The first character after the hour, unless the minute follows at once.
            if (*p != '\0' && *p != '%')
                return *p;
            return ':';
        }
    }
    return ':';
}

char ReadTimeSeparator()
{
    // Only LC_TIME of the user's environment is read; the process itself stays in the
    // C locale, so its own formatting and upper-casing never change with the user.
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return ':';
    const char* format = nl_langinfo_l(T_FMT, user);
    const char separator = format ? SeparatorOfTimeFormat(format) : ':';
    freelocale(user);
    return separator;
}

} // namespace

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

std::FILE* OpenForReading(const std::string& path)
{
    // Only a regular file is read: a FIFO would block the run until some writer came
    // and a device such as /dev/zero would never end. O_NONBLOCK keeps the open itself
    // from waiting on a FIFO; it changes nothing for a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    std::FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

std::FILE* OpenForWriting(const std::string& path)
{
    // A FIFO without a reader fails at once instead of blocking the run; once open,
    // writes wait as usual, so the flag is cleared again.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "wb");
    if (!file)
        close(fd);
    return file;
}

void AdviseHugePages(void* block, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace platform
