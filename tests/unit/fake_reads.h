#pragma once

// The read calls of a fake System (platform/pending_file.h) whose files are strings.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

/// Hands out the bytes of the file a fake opened, in pieces of the size asked for.
struct FakeReads {
    using Handle = int;
    static constexpr Handle kNoHandle = -1;
    std::string unread; // what is left of the file open

    long long ReadPiece(Handle, char* piece, std::size_t size)
    {
        const std::size_t got = std::min(size, unread.size());
        std::memcpy(piece, unread.data(), got);
        unread.erase(0, got);
        return static_cast<long long>(got);
    }
    bool OnlyHoleLeft(Handle) const { return false; }
};
