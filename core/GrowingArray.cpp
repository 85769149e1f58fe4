#include "core/GrowingArray.h"

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quillmere::memory {

namespace {

#ifdef Q_OS_LINUX
// From this size on a block is pages of its own.
constexpr std::size_t kMapFrom = std::size_t(4) << 20;

std::size_t pageRounded(std::size_t bytes)
{
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void *mapPages(std::size_t bytes)
{
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // Filling a list touches its pages one after the other, and on a virtual
    // machine each first touch of a 4 KiB page costs more than the bytes it
    // holds: half the time of reading a large OV2 file. Huge pages (2 MiB)
    // take a 500th of the faults. Room that is never touched stays unbacked
    // as before, but for the rest of the last huge page touched (at most
    // 2 MiB an array). The advice survives mremap; where the system has
    // transparent huge pages off, small pages stay.
    ::madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}
#endif

} // namespace

void resize(Block &block, std::size_t bytes, std::size_t keep)
{
    // Arrays only grow (reserve), so a mapped block stays mapped.
    Q_ASSERT(bytes >= block.bytes);
    keep = std::min(keep, bytes);
#ifdef Q_OS_LINUX
    if (bytes >= kMapFrom) {
        bytes = pageRounded(bytes);
        if (block.mapped) {
            void *p = ::mremap(block.data, block.bytes, bytes, MREMAP_MAYMOVE);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            block.data = p;
        } else {
            void *p = mapPages(bytes);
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
