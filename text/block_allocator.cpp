#include "text/block_allocator.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t(2) << 20;

bool IsLarge(std::size_t bytes)
{
    return bytes >= 2 * kHugePage;
}
#endif

} // namespace

void* AllocateBlock(std::size_t bytes)
{
#if defined(__linux__)
    if (IsLarge(bytes)) {
        void* block = ::operator new(bytes, std::align_val_t(kHugePage));
        // Only a hint: where huge pages are off or used up, the block works as it is.
        madvise(block, bytes, MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes);
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__)
    if (IsLarge(bytes)) {
        ::operator delete(block, std::align_val_t(kHugePage));
        return;
    }
#endif
    (void)bytes;
    ::operator delete(block);
}
