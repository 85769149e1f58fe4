#pragma once

#include "core/GrowingArray.h"
#include "core/TPOIData.h"

#include <QByteArrayView>

#include <cstddef>
#include <iterator>
#include <vector>

namespace quillmere {

// A record as a list holds it: its name and ID are views into the list's
// byte store, valid until the list next changes.
struct PoiRef {
    QByteArrayView name;
    QByteArrayView id;
    qint32 lon = 0;
    qint32 lat = 0;

    // An owning copy.
    TPOIData toData() const { return {name.toByteArray(), id.toByteArray(), lon, lat}; }

    friend bool operator==(const PoiRef &a, const PoiRef &b)
    {
        return a.lon == b.lon && a.lat == b.lat && a.name == b.name && a.id == b.id;
    }
    friend bool operator==(const PoiRef &a, const TPOIData &b)
    {
        return a.lon == b.lon && a.lat == b.lat && a.name == QByteArrayView(b.name) && a.id == QByteArrayView(b.id);
    }
};

// An owning, ordered list of POI records. The order is the order of
// appending ("appearance"); no command reorders it, sorting moves rows only.
//
// Compact: the names and IDs of all records live back to back in one byte
// store, and a record is an offset, two lengths and two coordinates (20
// bytes), so a million POIs cost tens of bytes each, with no allocation per
// record. Changing a record's name or ID appends the new bytes and leaves
// the old ones as garbage, which is compacted once it outweighs the rest.
class PoiList {
public:
    // Appends a record and returns its index.
    qsizetype append(QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat);
    qsizetype append(const TPOIData &poi) { return append(poi.name, poi.id, poi.lon, poi.lat); }
    // Room for `records` more records and `bytes` more bytes of names and IDs.
    void reserve(qsizetype records, qsizetype bytes = 0);
    // Appends every record of `other`, in its order, and empties it.
    void appendList(PoiList &&other);

    qsizetype count() const { return qsizetype(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    PoiRef at(qsizetype i) const
    {
        const Entry &e = entries_[std::size_t(i)];
        const char *base = bytes_.data() + e.offset;
        return {QByteArrayView(base, e.nameSize), QByteArrayView(base + e.nameSize, e.idSize), e.lon, e.lat};
    }
    PoiRef operator[](qsizetype i) const { return at(i); }
    // Replaces one record's values.
    void set(qsizetype i, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat);
    void setName(qsizetype i, QByteArrayView name) { set(i, name, at(i).id, at(i).lon, at(i).lat); }
    void clearIds();
    void clear();

    // Keeps the records whose flag in `keep` (indexed by record) is set, in
    // their order: O(n) however many go.
    void retain(const std::vector<bool> &keep);

    // Bytes held for names and IDs, garbage included (for tests and figures).
    qsizetype storeBytes() const { return qsizetype(bytes_.size()); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PoiRef;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PoiRef;
        const_iterator(const PoiList *list, qsizetype i) : list_(list), i_(i) {}
        PoiRef operator*() const { return list_->at(i_); }
        const_iterator &operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.i_ == b.i_; }

    private:
        const PoiList *list_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count()}; }

private:
    struct Entry {
        quint32 offset;   // of the name in bytes_; the ID follows it
        quint32 nameSize;
        quint32 idSize;
        qint32 lon;
        qint32 lat;
    };
    quint32 store(QByteArrayView name, QByteArrayView id);
    void compactIfWasteful();

    GrowingArray<Entry> entries_;
    GrowingArray<char> bytes_;
    std::size_t garbage_ = 0; // bytes in bytes_ that no record uses
};

} // namespace quillmere
