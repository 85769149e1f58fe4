/*
 * Lets a std::vector keep its elements in blocks from memory::allocateLarge. The allocator holds
 * no state, so blocks may pass between instances that all compare equal.
 */
#pragma once

#include "core/LargeMemory.h"

#include <cstddef>
#include <new>
#include <vector>

namespace quillmere {

// The allocator of vectors whose blocks come from memory::allocateLarge.
template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(memory::allocateLarge(n * sizeof(T)));
    }
    // freeLarge picks munmap or free by size, so `n` must be the count given to allocate.
    void deallocate(T *p, std::size_t n) noexcept { memory::freeLarge(p, n * sizeof(T)); }

    template <typename U>
    friend bool operator==(const HugePageAllocator &, const HugePageAllocator<U> &) noexcept
    {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, HugePageAllocator<T>>;

} // namespace quillmere
