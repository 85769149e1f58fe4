#pragma once

#include "TPOIData.h"

#include <cstddef>
#include <vector>

// An owning, ordered list of POI records. The order is the order of
// appending ("appearance"); no command reorders it, sorting moves rows only.
class TPOIList {
public:
    // Appends a record and returns its index.
    qsizetype append(TPOIData poi)
    {
        items_.push_back(std::move(poi));
        return qsizetype(items_.size()) - 1;
    }
    void reserve(qsizetype n) { items_.reserve(std::size_t(n)); }
    qsizetype count() const { return qsizetype(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const TPOIData &at(qsizetype i) const { return items_[std::size_t(i)]; }
    TPOIData &operator[](qsizetype i) { return items_[std::size_t(i)]; }
    const TPOIData &operator[](qsizetype i) const { return items_[std::size_t(i)]; }
    void clear() { items_.clear(); }

    std::vector<TPOIData>::const_iterator begin() const { return items_.begin(); }
    std::vector<TPOIData>::const_iterator end() const { return items_.end(); }

    // Keeps the records whose flag in `keep` (indexed by record) is set, in
    // their order: O(n) however many go.
    void retain(const std::vector<bool> &keep);

private:
    std::vector<TPOIData> items_;
};
