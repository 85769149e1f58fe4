#include "core/CompareLists.h"

#include "core/WorkProgress.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

using namespace quillmere;

namespace {

std::uint32_t hashOf(QByteArrayView bytes)
{
    const std::size_t h = std::hash<std::string_view>()(std::string_view(bytes.data(), std::size_t(bytes.size())));
    return std::uint32_t(h ^ (std::uint64_t(h) >> 32));
}

// The hashes of every record's name and ID, computed once per list: each
// serves to index its own list and to look up partners in the other.
struct Hashes {
    std::vector<std::uint32_t> name;
    std::vector<std::uint32_t> id;

    explicit Hashes(const PoiList &list)
    {
        name.reserve(std::size_t(list.count()));
        id.reserve(std::size_t(list.count()));
        for (const PoiRef p : list) {
            name.push_back(hashOf(p.name));
            id.push_back(hashOf(p.id));
        }
    }
};

// The first record of a list for each distinct key (name or ID), as an open
// addressing table of record indexes + 1 (0 = empty), at most half full. A
// slot is 4 bytes: the key's hash is looked up in the list's hashes, and
// only an equal hash leads to the bytes themselves. A million names take
// 8 MB, a node-based map would take an allocation per record.
class FirstIndex {
public:
    FirstIndex(const PoiList &list, bool byId, const std::vector<std::uint32_t> &hashes)
        : list_(list), byId_(byId), hashes_(hashes)
    {
        qsizetype keys = list.count();
        if (byId)
            keys = std::count_if(list.begin(), list.end(), [](const PoiRef &p) { return !p.id.isEmpty(); });
        std::size_t capacity = 16;
        while (capacity < std::size_t(keys) * 2)
            capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
        for (qsizetype i = 0; i < list.count(); ++i) {
            const QByteArrayView key = keyOf(i);
            if (byId_ && key.isEmpty())
                continue; // records without ID are never found by ID
            insertFirst(key, std::uint32_t(i));
        }
    }

    // Index of the first record whose key equals `key`, or -1.
    qsizetype find(std::uint32_t hash, QByteArrayView key) const
    {
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            const std::uint32_t slot = slots_[pos];
            if (slot == 0)
                return -1;
            const std::uint32_t index = slot - 1;
            if (hashes_[index] == hash && keyOf(index) == key)
                return index;
        }
    }

private:
    QByteArrayView keyOf(qsizetype i) const { return byId_ ? list_.at(i).id : list_.at(i).name; }

    void insertFirst(QByteArrayView key, std::uint32_t index)
    {
        const std::uint32_t hash = hashes_[index];
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            std::uint32_t &slot = slots_[pos];
            if (slot == 0) {
                slot = index + 1;
                return;
            }
            if (hashes_[slot - 1] == hash && keyOf(slot - 1) == key)
                return; // an earlier record has this key: the first one counts
        }
    }

    const PoiList &list_;
    bool byId_;
    const std::vector<std::uint32_t> &hashes_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

// One pass of the compare: every record of `from` looks for its partner in
// `to`, first by ID (when it has one), else by name, and on a find unchecks
// itself and that partner. Only `to` is indexed, so the two passes need one
// side's tables at a time.
// `doneBefore` and `total` place the pass in the whole compare for the
// progress reports.
void comparePass(const PoiList &from, const Hashes &fromHashes, RowList &fromRows, const PoiList &to,
                 const Hashes &toHashes, RowList &toRows, qint64 doneBefore, qint64 total)
{
    using quillmere::WorkProgress;
    const FirstIndex byId(to, true, toHashes.id);
    const FirstIndex byName(to, false, toHashes.name);
    for (qsizetype i = 0; i < from.count(); ++i) {
        if (i % WorkProgress::RecordsPerReport == 0)
            WorkProgress::report(doneBefore + i, total);
        const PoiRef p = from.at(i);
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

void CompareLists(RowList &dumpRows, const PoiList *dump, RowList &poiRows, const PoiList *pois)
{
    poiRows.setAllChecked(true);
    dumpRows.setAllChecked(true);
    if (dump && pois) {
        const Hashes dumpHashes(*dump);
        const Hashes poiHashes(*pois);
        const qint64 total = qint64(pois->count()) + dump->count();
        comparePass(*pois, poiHashes, poiRows, *dump, dumpHashes, dumpRows, 0, total);
        comparePass(*dump, dumpHashes, dumpRows, *pois, poiHashes, poiRows, pois->count(), total);
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
}
