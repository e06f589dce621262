// What --check asks of each output: would a write leave other bytes than stand there.

#include "output/package_main_source.h"
#include "platform/pending_file.h"

#include "fake_reads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// One path's standing and bytes, as a system would report them.
struct OneFile : FakeReads {
    platform::Standing::Kind kind = platform::Standing::Nothing;
    std::string bytes;
    bool readable = true; // false: the read fails
    // May stay null, and then nothing is counted.
    int* reads = nullptr; // counts the reads
    FileFault fault = FileFault::Unknown;

    // Answers alike for whatever path is asked. The fault is filled in for every kind, though it
    // has a meaning for Refused.
    platform::Standing Inspect(const std::string&) const
    {
        platform::Standing standing;
        standing.kind = kind;
        standing.fault = FileFault::ReadOnlyFile;
        return standing;
    }
    // Counts the attempt before it can fail, so a refused open is a read as well.
    bool OpenRegular(const std::string&, platform::ReadFor, Handle& handle, platform::FileId& id)
    {
        if (reads)
            ++*reads;
        if (!readable)
            return false;
        // ReadPiece eats up unread, so each open starts from a fresh copy and bytes stays whole.
        unread = bytes;
        handle = 1;
        id = {1, 1};
        return true;
    }
    bool Close(Handle) const { return true; }
};

// What stands at the path decides first: with nothing or a link there, the answer is yes without a
// read. Only a regular file is opened, once, and compared with the new text.
TEST(WouldChange, ByWhatStandsAndByTheBackupsRule)
{
    using Kind = platform::Standing::Kind;
    // The first two texts differ only in the time of the stamp line and have the same size. The
    // third keeps the old stamp but changes the brace, which no stamp rule may excuse.
    const std::string stamped = "//-\r\n// Generated: 01-01-2025  10:00:00\r\n{\r\n";
    const std::string restamped = "//-\r\n// Generated: 02-01-2025  11:30:00\r\n{\r\n";
    const std::string edited = "//-\r\n// Generated: 01-01-2025  10:00:00\r\n}\r\n";
    struct Case {
        const char* name;
        Kind kind;
        const std::string& old;
        const std::string& now;
        // When false the backup carries no comparison, and a new stamp alone counts as a change.
        bool sourceRule; // compared as the package main source
        bool changes;
        int reads;
    };
    const std::string abc = "abc";
    const std::string abd = "abd";
    const std::string abcd = "abcd";
    const Case cases[] = {
        {"nothing there", Kind::Nothing, abc, abc, false, true, 0},
        {"a link, which a write replaces", Kind::Link, abc, abc, false, true, 0},
        {"the same bytes", Kind::File, abc, abc, false, false, 1},
        {"other bytes of that size", Kind::File, abd, abc, false, true, 1},
        {"another size", Kind::File, abcd, abc, false, true, 1},
        {"a new stamp only", Kind::File, stamped, restamped, true, false, 1},
        {"a new stamp, compared byte for byte", Kind::File, stamped, restamped, false, true, 1},
        {"more than the stamp", Kind::File, edited, restamped, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives outside the fake, which counts through a pointer.
        int reads = 0;
        OneFile file;
        file.kind = c.kind;
        file.bytes = c.old;
        file.reads = &reads;
        const platform::Backup backup = {"X.~cpp", c.sourceRule ? SamePackageMainSource : nullptr};
        EXPECT_EQ(platform::WouldChangeBy(file, "X.cpp", c.now, backup), c.changes);
        EXPECT_EQ(reads, c.reads);
    }
    // What a write could not replace or read fails as the write would.
    OneFile refused;
    // The standing alone is enough for the error; nothing has to be opened.
    refused.kind = Kind::Refused;
    EXPECT_THROW(platform::WouldChangeBy(refused, "X.bpk", abc, {}), EFCreateError);
    OneFile unreadable;
    unreadable.kind = Kind::File;
    unreadable.bytes = abc;
    unreadable.readable = false;
    // This path stands as a regular file, so the failure shows only on opening it, with another
    // exception than a refused one.
    EXPECT_THROW(platform::WouldChangeBy(unreadable, "X.bpk", abc, {}), EFOpenError);
}

} // namespace
