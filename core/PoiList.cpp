/*
 * Keeps POIs as small fixed-size entries that point by offset into one shared byte store. Changed
 * or dropped texts leave their bytes behind, counted in garbage_, until compactIfWasteful packs
 * the store. Growing and packing can both move the bytes, so a view into the store must not be
 * used after either.
 */
#include "core/PoiList.h"

#include "core/WorkProgress.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace quillmere {

namespace {
// The byte store is addressed with 32-bit offsets: 4 GiB of names and IDs,
// some 80 million POIs, far beyond any file the readers accept.
constexpr std::size_t kMaxStore = std::numeric_limits<quint32>::max();
} // namespace

// Puts the ID directly behind the name, so one offset and two sizes locate both. The caller has to
// record the returned offset in an entry, as packing keeps only bytes that an entry points to.
quint32 PoiList::store(QByteArrayView name, QByteArrayView id)
{
    // Bytes of this very store would move when it grows: copy them first.
    const auto inside = [this](QByteArrayView v) {
        return !v.isEmpty() && !bytes_.empty() && v.data() >= bytes_.data() &&
               v.data() < bytes_.data() + bytes_.size();
    };
    if (inside(name) || inside(id)) {
        const QByteArray copy = name.toByteArray() + id.toByteArray();
        // These views lie in the copy, outside the store, so the second call does not come back
        // here.
        return store(QByteArrayView(copy).first(name.size()), QByteArrayView(copy).sliced(name.size()));
    }
    const std::size_t size = std::size_t(name.size()) + std::size_t(id.size());
    if (bytes_.size() + size > kMaxStore) {
        // Packing does nothing below its threshold, so the limit is tested again afterwards.
        compactIfWasteful();
        if (bytes_.size() + size > kMaxStore)
            throw std::bad_alloc();
    }
    // Taken only now, because packing may just have shortened the store.
    const auto offset = quint32(bytes_.size());
    char *to = bytes_.room(size);
    if (!name.isEmpty())
        std::memcpy(to, name.data(), std::size_t(name.size()));
    if (!id.isEmpty())
        std::memcpy(to + name.size(), id.data(), std::size_t(id.size()));
    bytes_.commit(size);
    return offset;
}

// The bytes go in first: when the store is full, the exception comes before an entry is added.
qsizetype PoiList::append(QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat)
{
    const quint32 offset = store(name, id);
    entries_.push_back({offset, quint32(name.size()), quint32(id.size()), lon, lat});
    return qsizetype(entries_.size()) - 1;
}

// Both numbers come on top of what the list already holds.
void PoiList::reserve(qsizetype records, qsizetype bytes)
{
    entries_.reserve(entries_.size() + std::size_t(records));
    if (bytes > 0)
        bytes_.reserve(std::min(kMaxStore, bytes_.size() + std::size_t(bytes)));
}

void PoiList::appendList(PoiList &&other)
{
    if (entries_.empty() && garbage_ == 0) {
        *this = std::move(other);
        // Leaves the source empty whatever the move left in it, garbage_ included.
        other.clear();
        return;
    }
    if (bytes_.size() + other.bytes_.size() > kMaxStore) {
        compactIfWasteful();
        other.compactIfWasteful();
        if (bytes_.size() + other.bytes_.size() > kMaxStore)
            throw std::bad_alloc();
    }
    // A split read joins halves of a million records here: the copy goes in
    // slices with a progress report after each, every one leaving the list
    // whole (the bytes first, then the records that point into them).
    const auto shift = quint32(bytes_.size());
    constexpr std::size_t kBytesPerReport = std::size_t(8) << 20;
    const std::size_t bytes = other.bytes_.size();
    const std::size_t records = other.entries_.size();
    // One unit of progress is 16 bytes of text or one record: 32 MiB and 1,000,000 records make
    // 2,097,152 + 1,000,000 = 3,097,152 units.
    const qint64 total = qint64(bytes / 16 + records);
    bytes_.reserve(bytes_.size() + bytes);
    for (std::size_t from = 0; from < bytes; from += kBytesPerReport) {
        bytes_.append(other.bytes_.data() + from, std::min(kBytesPerReport, bytes - from));
        WorkProgress::report(qint64(from / 16), total);
    }
    entries_.reserve(entries_.size() + records);
    const auto perReport = std::size_t(WorkProgress::RecordsPerReport);
    for (std::size_t from = 0; from < records; from += perReport) {
        const std::size_t n = std::min(perReport, records - from);
        Entry *to = entries_.room(n);
        for (std::size_t i = from; i < from + n; ++i, ++to) {
            *to = other.entries_[i];
            // Offsets counted from the start of the other store: with 5000 bytes already here, 100
            // becomes 5100. The limit tested above keeps the sum within 32 bits.
            to->offset += shift;
        }
        entries_.commit(n);
        WorkProgress::report(qint64(bytes / 16 + from + n), total);
    }
    // The other store was copied whole, its unused bytes too.
    garbage_ += other.garbage_;
    other.clear();
}

void PoiList::set(qsizetype i, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat)
{
    Entry &e = entries_[std::size_t(i)];
    const PoiRef old = at(i);
    // With the same texts only the coordinates change, and no garbage arises.
    if (old.name == name && old.id == id) {
        e.lon = lon;
        e.lat = lat;
        return;
    }
    garbage_ += std::size_t(e.nameSize) + e.idSize;
    const quint32 offset = store(name, id);
    Entry &now = entries_[std::size_t(i)];
    now = {offset, quint32(name.size()), quint32(id.size()), lon, lat};
    compactIfWasteful();
}

void PoiList::clearIds()
{
    for (Entry &e : entries_) {
        garbage_ += e.idSize;
        // The ID lies behind the name, so the offset stays right for the name alone.
        e.idSize = 0;
    }
    compactIfWasteful();
}

void PoiList::clear()
{
    entries_.reset();
    bytes_.reset();
    garbage_ = 0;
}

// Moves the kept entries forward in place, in their order; out never passes i, so no unread entry
// is overwritten. `keep` needs a flag for every entry. Later indices shift: flags 1, 0, 1 turn
// entry 2 into entry 1.
void PoiList::retain(const std::vector<bool> &keep)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (keep[i])
            entries_[out++] = entries_[i];
        else
            garbage_ += std::size_t(entries_[i].nameSize) + entries_[i].idSize;
    }
    entries_.truncate(out);
    compactIfWasteful();
}

void PoiList::compactIfWasteful()
{
    // Half the store and at least 1 MiB: an edit or two never copies a list.
    if (garbage_ < (std::size_t(1) << 20) || garbage_ * 2 < bytes_.size())
        return;
    // Entries keep their indices and only their offsets change. A 10 MiB store gets here with 5
    // MiB of garbage, a 1.5 MiB store only with 1 MiB.
    GrowingArray<char> packed;
    packed.reserve(bytes_.size() - garbage_);
    for (Entry &e : entries_) {
        const auto offset = quint32(packed.size());
        packed.append(bytes_.data() + e.offset, std::size_t(e.nameSize) + e.idSize);
        e.offset = offset;
    }
    bytes_ = std::move(packed);
    garbage_ = 0;
}

} // namespace quillmere
