#pragma once

#include "core/LargeMemory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace quillmere {

// A growable array of trivially copyable values (the record store's two
// arrays): like std::vector, but grown through memory::resize, in place
// where it can (see core/LargeMemory.h).
template <typename T>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray &other) { append(other.data(), other.size()); }
    GrowingArray(GrowingArray &&other) noexcept
        : block_(std::exchange(other.block_, {})), size_(std::exchange(other.size_, 0))
    {
    }
    GrowingArray &operator=(GrowingArray other) noexcept
    {
        std::swap(block_, other.block_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~GrowingArray() { memory::release(block_); }

    T *data() { return static_cast<T *>(block_.data); }
    const T *data() const { return static_cast<const T *>(block_.data); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return block_.bytes / sizeof(T); }
    T &operator[](std::size_t i) { return data()[i]; }
    const T &operator[](std::size_t i) const { return data()[i]; }
    T *begin() { return data(); }
    T *end() { return data() + size_; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size_; }

    void reserve(std::size_t n)
    {
        if (n <= capacity())
            return;
        // n * sizeof(T) must not wrap round to a small block.
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        memory::resize(block_, n * sizeof(T), size_ * sizeof(T));
    }
    void push_back(const T &value)
    {
        if (size_ == capacity())
            grow(size_ + 1);
        data()[size_++] = value;
    }
    void append(const T *values, std::size_t n)
    {
        if (n == 0) // `values` may then be null, which memcpy does not allow
            return;
        if (size_ + n > capacity())
            grow(size_ + n);
        std::memcpy(data() + size_, values, n * sizeof(T));
        size_ += n;
    }
    // Room for `n` more values, written by the caller and then committed.
    T *room(std::size_t n)
    {
        if (size_ + n > capacity())
            grow(size_ + n);
        return data() + size_;
    }
    void commit(std::size_t n) { size_ += n; }
    // Shrinks to `n` values (growing is room and commit).
    void truncate(std::size_t n) { size_ = std::min(size_, n); }
    // Empties the array and gives its memory back.
    void reset() { *this = GrowingArray(); }

private:
    void grow(std::size_t atLeast) { reserve(std::max({atLeast, capacity() * 2, std::size_t(16)})); }

    memory::Block block_;
    std::size_t size_ = 0;
};

} // namespace quillmere
