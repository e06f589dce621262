/*
 * Takes blocks of 4 MiB or more on 2 MiB boundaries and smaller ones from plain operator new.
 * FreeBlock must get the byte count given to AllocateBlock, since the size alone tells which
 * delete matches.
 */
#include "text/block_allocator.h"

#include "text/platform.h"

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

bool IsLarge(std::size_t bytes)
{
    return bytes >= 2 * kHugePage;
}

} // namespace

void* AllocateBlock(std::size_t bytes)
{
    if (IsLarge(bytes)) {
        void* block = ::operator new(bytes, std::align_val_t(kHugePage));
        platform::AdviseHugePages(block, bytes);
        return block;
    }
    return ::operator new(bytes);
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
    if (IsLarge(bytes)) {
        ::operator delete(block, std::align_val_t(kHugePage));
        return;
    }
    ::operator delete(block);
}
