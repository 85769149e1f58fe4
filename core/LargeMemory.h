#pragma once

#include <cstddef>

namespace quillmere::memory {

// Memory for large arrays that are filled soon after they are made. Where
// the system offers huge pages (Linux with transparent huge pages), a block
// of kLargeBlockBytes or more is mapped as pages of its own, starting on a
// huge-page boundary and advised to be backed by huge pages: filling
// millions of fresh 4 KiB pages one fault at a time can cost more than the
// work done on them. Elsewhere, and for smaller blocks, the ordinary heap.
// Every function throws std::bad_alloc when out of memory.
constexpr std::size_t kLargeBlockBytes = std::size_t(2) << 20;

// A block that is not resized (the temporary arrays of a large write).
void *allocateLarge(std::size_t bytes);
void freeLarge(void *p, std::size_t bytes) noexcept;

// A block of bytes that grows in place where it can: a large block grows by
// remapping its pages, so nothing is copied and no page is touched a second
// time, which a vector's doubling would do for the tens of megabytes of a
// large list.
struct Block {
    void *data = nullptr;
    std::size_t bytes = 0; // usable
    bool mapped = false;
};
// Grows `block` to at least `bytes`, keeping its first `keep` bytes.
void resize(Block &block, std::size_t bytes, std::size_t keep);
void release(Block &block) noexcept;

} // namespace quillmere::memory
