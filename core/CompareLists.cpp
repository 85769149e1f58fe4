#include "CompareLists.h"

#include <functional>
#include <string_view>
#include <vector>

namespace {

std::uint64_t hashOf(QByteArrayView bytes)
{
    return std::hash<std::string_view>()(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

// The first record of a list for each distinct key (name or ID), as an open
// addressing table: a slot holds the upper half of the key's hash and the
// record's index + 1 (0 = empty). A node-based map costs an allocation per
// record and a cache miss per probe; this keeps a million keys in 16 MB.
class FirstIndex {
public:
    FirstIndex(const TPOIList &list, bool byId, const std::vector<std::uint64_t> &hashes) : list_(list), byId_(byId)
    {
        std::size_t capacity = 16;
        while (capacity < std::size_t(list.count()) * 2)
            capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
        for (qsizetype i = 0; i < list.count(); ++i) {
            const QByteArrayView key = keyOf(i);
            if (byId_ && key.isEmpty())
                continue; // records without ID are never found by ID
            insertFirst(hashes[std::size_t(i)], key, std::uint32_t(i));
        }
    }

    // Index of the first record whose key equals `key`, or -1.
    qsizetype find(std::uint64_t hash, QByteArrayView key) const
    {
        const std::uint64_t tag = hash >> 32;
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            const std::uint64_t slot = slots_[pos];
            if (slot == 0)
                return -1;
            const std::uint32_t index = std::uint32_t(slot) - 1;
            if ((slot >> 32) == tag && keyOf(index) == key)
                return index;
        }
    }

private:
    QByteArrayView keyOf(qsizetype i) const { return byId_ ? list_.at(i).id : list_.at(i).name; }

    void insertFirst(std::uint64_t hash, QByteArrayView key, std::uint32_t index)
    {
        const std::uint64_t tag = hash >> 32;
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            std::uint64_t &slot = slots_[pos];
            if (slot == 0) {
                slot = (tag << 32) | (std::uint64_t(index) + 1);
                return;
            }
            if ((slot >> 32) == tag && keyOf(std::uint32_t(slot) - 1) == key)
                return; // an earlier record has this key: the first one counts
        }
    }

    const TPOIList &list_;
    bool byId_;
    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
};

// The hashes of every record's name and ID, computed once per list: each
// serves to index its own list and to look up its partner in the other.
struct Hashes {
    std::vector<std::uint64_t> name;
    std::vector<std::uint64_t> id;

    explicit Hashes(const TPOIList &list)
    {
        name.reserve(std::size_t(list.count()));
        id.reserve(std::size_t(list.count()));
        for (const TPOIRef p : list) {
            name.push_back(hashOf(p.name));
            id.push_back(hashOf(p.id));
        }
    }
};

// One pass of the compare: every record of `from` looks for its partner in
// `to`, first by ID (when it has one), else by name, and on a find unchecks
// itself and that partner. Only `to` is indexed, so the two passes need one
// side's tables at a time.
void comparePass(const TPOIList &from, const Hashes &fromHashes, TRowList &fromRows, const TPOIList &to,
                 const Hashes &toHashes, TRowList &toRows)
{
    const FirstIndex byId(to, true, toHashes.id);
    const FirstIndex byName(to, false, toHashes.name);
    for (qsizetype i = 0; i < from.count(); ++i) {
        const TPOIRef p = from.at(i);
        qsizetype partner = -1;
        if (!p.id.isEmpty())
            partner = byId.find(fromHashes.id[std::size_t(i)], p.id);
        if (partner < 0)
            partner = byName.find(fromHashes.name[std::size_t(i)], p.name);
        if (partner >= 0) {
            fromRows.setRecordChecked(i, false);
            toRows.setRecordChecked(partner, false);
        }
    }
}

} // namespace

void CompareLists(TRowList &dumpRows, const TPOIList *dump, TRowList &poiRows, const TPOIList *pois)
{
    poiRows.setAllChecked(true);
    dumpRows.setAllChecked(true);
    if (dump && pois) {
        const Hashes dumpHashes(*dump);
        const Hashes poiHashes(*pois);
        comparePass(*pois, poiHashes, poiRows, *dump, dumpHashes, dumpRows);
        comparePass(*dump, dumpHashes, dumpRows, *pois, poiHashes, poiRows);
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
}
