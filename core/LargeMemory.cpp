#include "core/LargeMemory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace quillmere::memory {

namespace {

#ifdef Q_OS_LINUX
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t hugeRounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Pages of their own for `bytes` (a whole number of huge pages), starting
// on a huge-page boundary, which a huge page must: one more is mapped and
// what lies outside the aligned part given back. Only advice: where the
// system has transparent huge pages off, small pages stay. Room that is
// never touched stays unbacked, but for the rest of the last huge page
// touched (at most 2 MiB a block). The advice survives mremap.
void *mapHugePages(std::size_t bytes)
{
    void *raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::uintptr_t end = start + bytes + kHugePage; end > aligned + bytes)
        ::munmap(reinterpret_cast<void *>(aligned + bytes), end - aligned - bytes);
    ::madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}
#endif

} // namespace

void *allocateLarge(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlockBytes)
        return mapHugePages(hugeRounded(bytes));
#endif
    void *p = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeLarge(void *p, std::size_t bytes) noexcept
{
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlockBytes) {
        ::munmap(p, hugeRounded(bytes));
        return;
    }
#endif
    std::free(p);
}

void resize(Block &block, std::size_t bytes, std::size_t keep)
{
    // Arrays only grow (reserve), so a mapped block stays mapped.
    Q_ASSERT(bytes >= block.bytes);
    keep = std::min(keep, bytes);
#ifdef Q_OS_LINUX
    if (bytes >= kLargeBlockBytes) {
        bytes = hugeRounded(bytes);
        if (block.mapped) {
            void *p = ::mremap(block.data, block.bytes, bytes, MREMAP_MAYMOVE);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            block.data = p;
        } else {
            void *p = mapHugePages(bytes);
            if (keep > 0)
                std::memcpy(p, block.data, keep);
            std::free(block.data);
            block.data = p;
            block.mapped = true;
        }
        block.bytes = bytes;
        return;
    }
#endif
    void *p = std::realloc(block.data, std::max<std::size_t>(bytes, 1));
    if (!p)
        throw std::bad_alloc();
    block.data = p;
    block.bytes = bytes;
}

void release(Block &block) noexcept
{
#ifdef Q_OS_LINUX
    if (block.mapped) {
        ::munmap(block.data, block.bytes);
        block = {};
        return;
    }
#endif
    std::free(block.data);
    block = {};
}

} // namespace quillmere::memory
