#include "platform/platform.h"
#include "platform/system.h"
#include "text/exceptions.h"

#include "temp_dir_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

#ifndef _WIN32
// On POSIX the process stays in the C locale; the Windows table has tests of its own.
TEST(Platform, UpperCharMapsAsciiLettersOnly)
{
    for (int c = 0; c < 256; ++c) {
        const int expected = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        EXPECT_EQ(platform::UpperChar(static_cast<unsigned char>(c)), expected) << c;
    }
}
#endif

namespace {

TEST(SystemErrors, EachGivesTheNoteTheReadmePromises)
{
    struct Case {
        platform::SystemError error;
        const char* note;
        bool nameTaken;
    } const cases[] = {
#ifdef _WIN32
        {ERROR_FILE_NOT_FOUND, "there is no such file", false},
        {ERROR_PATH_NOT_FOUND, "there is no such folder", false},
        {ERROR_INVALID_DRIVE, "there is no such folder", false},
        {ERROR_ACCESS_DENIED, "no permission: the system denied access", false},
        {ERROR_WRITE_PROTECT, "the file system is read-only", false},
        {ERROR_DISK_FULL, "no space left on the device", false},
        {ERROR_HANDLE_DISK_FULL, "no space left on the device", false},
        {ERROR_FILENAME_EXCED_RANGE, "the name is too long for the system", false},
        {ERROR_SHARING_VIOLATION, "another program has the file open", false},
        {ERROR_LOCK_VIOLATION, "another program has the file open", false},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, "another program has the file open", false},
        {ERROR_CANT_RESOLVE_FILENAME, "too many levels of links", false},
        {ERROR_FILE_EXISTS, "", true},
        {ERROR_ALREADY_EXISTS, "", true},
        {ERROR_INVALID_PARAMETER, "", false},
#else
        {ENOENT, "there is no such file", false},
        {ENOTDIR, "there is no such folder", false},
        {EISDIR, "it is a folder, not a file", false},
        {ENXIO, "it is a device, not a file", false},
        {ENODEV, "it is a device, not a file", false},
        {EACCES, "no permission: the system denied access", false},
        {EPERM, "no permission: the system denied access", false},
        {EROFS, "the file system is read-only", false},
        {ENOSPC, "no space left on the device", false},
        {EDQUOT, "no space left on the device", false},
        {EFBIG, "the file would exceed the size limit set for the process", false},
        {ENAMETOOLONG, "the name is too long for the system", false},
        {ETXTBSY, "another program has the file open", false},
        {ELOOP, "too many levels of links", false},
        {EEXIST, "", true},
        {EINVAL, "", false},
        {EIO, "", false},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FaultText(platform::FaultOf(c.error)), c.note);
        EXPECT_EQ(platform::NameTaken(c.error), c.nameTaken);
    }
}

using ReadFileTest = TempDirTest;

TEST_F(ReadFileTest, TextEndsAtTheFirstNulOrTheEnd)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        std::uint64_t end;
        bool textAfterEnd;
    } const cases[] = {
        {"line breaks kept", "one\r\ntwo\nthree\r", "one\r\ntwo\nthree\r", 15, false},
        {"a NUL byte", std::string("one\r\ntwo\0three", 13), "one\r\ntwo", 8, true},
        {"empty", "", "", 0, false},
        // Longer than one read, with the NUL far into it, and text further still.
        {"long", std::string(200000, 'x') + '\0' + std::string(200000, '\0') + "tail",
         std::string(200000, 'x'), 200000, true},
        {"long, only NULs after the text", std::string(200000, 'x') + std::string(200000, '\0'),
         std::string(200000, 'x'), 200000, false},
        // UTF-16 by its byte-order mark; these characters have the same form in UTF-8
        // and in every ANSI code page.
        {"UTF-16 little-endian", std::string("\xFF\xFEp\0;\0\r\0\n\0\0\0z\0", 14), "p;\r\n", 10,
         true},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0p\0;\0\r\0\n\0\0\0z", 14), "p;\r\n", 10, true},
        {"UTF-32 little-endian", std::string("\xFF\xFE\0\0p\0\0\0", 8), "p", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("f"), c.bytes);
        const FileText read = platform::ReadFile(Path("f"));
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.end, c.end);
        EXPECT_EQ(read.textAfterEnd, c.textAfterEnd);
    }
}

TEST_F(ReadFileTest, TextIsInTheToolsCodePage)
{
    // A Latin-1 byte is no UTF-8: natively a character that cannot be read, on Windows a
    // character of the ANSI code page (in 932 the lead byte of a character cut short).
    const std::string latin1 = "{$DESCRIPTION 'caf\xE9'}";
    const bool utf8 = platform::CodePageNumber() == 65001;
    WriteBytes(Path("f"), latin1);
    EXPECT_EQ(platform::ReadFile(Path("f")).text,
              utf8 ? "{$DESCRIPTION 'caf" + std::string(1, kUnreadable) + "'}" : latin1);
    // The text is returned in UTF-8 as it is, and so is all of it when it is UTF-8.
    const std::string text = "{$DESCRIPTION 'caf\xC3\xA9'}";
    WriteBytes(Path("f"), text);
    EXPECT_EQ(platform::ReadFile(Path("f")).text, text);
    if (utf8) {
        EXPECT_EQ(platform::SystemTextToUtf8(text), text);
    }
}

#ifndef _WIN32
TEST_F(ReadFileTest, HolesAfterTheTextAreSkipped)
{
    // 64 GB by their size: read through, each would take far longer than the test.
    for (const bool textAtTheEnd : {false, true}) {
        SCOPED_TRACE(textAtTheEnd ? "text after the hole" : "only the hole");
        const std::string path = Path("sparse");
        WriteBytes(path, std::string("package P;\0", 11));
        const off_t size = static_cast<off_t>(64ll << 30);
        if (truncate(path.c_str(), size) != 0)
            GTEST_SKIP() << "the file system refuses a 64 GB file";
        if (textAtTheEnd) {
            std::FILE* file = std::fopen(path.c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(fseeko(file, size, SEEK_SET), 0);
            std::fputs("x", file);
            std::fclose(file);
        }
        const FileText read = platform::ReadFile(path);
        EXPECT_EQ(read.text, "package P;");
        EXPECT_EQ(read.end, 10u);
        EXPECT_EQ(read.textAfterEnd, textAtTheEnd);
    }
}
#endif

TEST_F(ReadFileTest, OnlyFilesAreRead)
{
    std::vector<std::string> paths = {Path("missing.txt"), dir_.string()};
#ifdef _WIN32
    // A device name is refused before anything is opened: opening it may wait forever.
    for (const char* name : {"NUL.dpk", "con.cpp", "Aux", "COM1.bpk", "lpt9.cpp"})
        paths.push_back(Path(name));
    paths.push_back("COM1");
    // A named pipe opens like a file, but it is no disk file: reading it would wait.
    const char* pipeName = "\\\\.\\pipe\\quillan-unit-test";
    const HANDLE server = CreateNamedPipeA(pipeName, PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    paths.push_back(pipeName);
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        try {
            platform::ReadFile(path);
            ADD_FAILURE() << "read";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
        }
    }
#ifdef _WIN32
    CloseHandle(server);
#endif
}

} // namespace

namespace {

using MakeFolderTest = TempDirTest;

TEST_F(MakeFolderTest, MakesEveryMissingFolderAndKeepsOneThatStands)
{
    const std::string deep = Path("a") + "/b/c";
    platform::MakeFolder(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    WriteBytes(deep + "/kept", "x");
    platform::MakeFolder(deep);
    EXPECT_EQ(ReadBytes(deep + "/kept"), "x");

    // A file where the folder, or a folder above it, would be.
    WriteBytes(Path("file"), "x");
    for (const std::string& blocked : {Path("file"), Path("file") + "/sub"}) {
        SCOPED_TRACE(blocked);
        try {
            platform::MakeFolder(blocked);
            ADD_FAILURE() << "made";
        } catch (const EFileError& e) {
            EXPECT_EQ(e.what(), "Cannot create folder " + blocked);
            EXPECT_NE(e.Fault(), FileFault::Unknown);
        }
    }
    EXPECT_EQ(ReadBytes(Path("file")), "x");
}

} // namespace
