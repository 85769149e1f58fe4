#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace quillmere {

// A growing output buffer written through a raw pointer: appending a
// million waypoints must not pay for a capacity check per character.
class OutputBuffer {
public:
    OutputBuffer() = default;
    explicit OutputBuffer(qsizetype capacity) : bytes_(capacity, Qt::Uninitialized) {}

    char *room(qsizetype n)
    {
        if (used_ + n > bytes_.size())
            bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        return bytes_.data() + used_;
    }
    void advance(qsizetype n) { used_ += n; }
    // Takes back what was written after `size`.
    void truncate(qsizetype size) { used_ = std::min(used_, size); }
    void put(const char *s, qsizetype n)
    {
        if (n == 0) // `s` may then be null, which memcpy does not allow
            return;
        std::memcpy(room(n), s, std::size_t(n));
        used_ += n;
    }
    void put(QByteArrayView s) { put(s.data(), s.size()); }
    qsizetype size() const { return used_; }
    QByteArrayView view() const { return QByteArrayView(bytes_.constData(), used_); }
    void clear() { used_ = 0; }
    QByteArray take()
    {
        bytes_.truncate(used_);
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

} // namespace quillmere
