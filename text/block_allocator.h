#pragma once

#include <cstddef>
#include <new>
#include <utility>

/// Memory for the few large buffers of a run: the line list's text and its line starts.
/// A big package makes them tens of megabytes, and the time spent on them is mostly the
/// first touch of each page. Large blocks are therefore taken on huge-page boundaries
/// and the system is asked to back them with huge pages where it can.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

/// An allocator over AllocateBlock for std::vector. Growing a vector with resize()
/// leaves the new elements uninitialised instead of zeroing them: they are always
/// overwritten at once.
template <class T> struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }

    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const BlockAllocator<U>&) const noexcept { return false; }
};
