#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace quillmere {

namespace memory {
// Memory for a large array that is filled soon after: where the system
// offers huge pages (Linux with transparent huge pages), blocks of 2 MiB and
// more are mapped on their own and asked to be backed by them, since filling
// millions of fresh 4 KiB pages one fault at a time can cost more than the
// work done on them. Elsewhere, and for small blocks, the ordinary heap.
void *allocateLarge(std::size_t bytes);
void freeLarge(void *p, std::size_t bytes) noexcept;
} // namespace memory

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
