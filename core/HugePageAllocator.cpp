#include "core/HugePageAllocator.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace quillmere::memory {

namespace {

#ifdef Q_OS_LINUX
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t hugeRounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
#endif

} // namespace

void *allocateLarge(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= kHugePage) {
        // A huge page must start on a 2 MiB boundary: map one more and
        // give back what lies outside the aligned part.
        const std::size_t size = hugeRounded(bytes);
        void *raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            ::munmap(raw, aligned - start);
        if (const std::uintptr_t end = start + size + kHugePage; end > aligned + size)
            ::munmap(reinterpret_cast<void *>(aligned + size), end - aligned - size);
        // Only advice: without huge pages the block is ordinary pages.
        ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void *>(aligned);
    }
#endif
    void *p = std::malloc(bytes > 0 ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeLarge(void *p, std::size_t bytes) noexcept
{
#ifdef Q_OS_LINUX
    if (bytes >= kHugePage) {
        ::munmap(p, hugeRounded(bytes));
        return;
    }
#endif
    std::free(p);
}

} // namespace quillmere::memory
