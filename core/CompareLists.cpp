#include "CompareLists.h"

#include <functional>
#include <string_view>
#include <vector>

namespace {

std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// Hashes of every record's name and ID, computed once and used both to build
// the list's own index and to probe the other list's index.
struct Hashes {
    std::vector<std::uint64_t> name;
    std::vector<std::uint64_t> id;

    explicit Hashes(const TPOIList &list)
    {
        name.reserve(std::size_t(list.count()));
        id.reserve(std::size_t(list.count()));
        const std::hash<std::string_view> hash;
        for (const TPOIData &p : list) {
            name.push_back(hash(view(p.name)));
            id.push_back(hash(view(p.id)));
        }
    }
};

// The first record of a list for each distinct key (name or ID), as an open
// addressing table: a slot holds the upper half of the key's hash and the
// record's index + 1 (0 = empty). A node-based map costs an allocation per
// record and a cache miss per probe; this keeps a million keys in 16 MB.
class FirstIndex {
public:
    FirstIndex(const TPOIList &list, const std::vector<std::uint64_t> &hashes, QByteArray TPOIData::*field)
        : list_(list), field_(field)
    {
        std::size_t capacity = 16;
        while (capacity < hashes.size() * 2)
            capacity *= 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            const QByteArray &key = list.at(qsizetype(i)).*field;
            if (field == &TPOIData::id && key.isEmpty())
                continue; // records without ID are never found by ID
            insertFirst(hashes[i], key, std::uint32_t(i));
        }
    }

    // Index of the first record whose key equals `key`, or -1.
    qsizetype find(std::uint64_t hash, const QByteArray &key) const
    {
        const std::uint64_t tag = hash >> 32;
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            const std::uint64_t slot = slots_[pos];
            if (slot == 0)
                return -1;
            const std::uint32_t index = std::uint32_t(slot) - 1;
            if ((slot >> 32) == tag && list_.at(index).*field_ == key)
                return index;
        }
    }

private:
    void insertFirst(std::uint64_t hash, const QByteArray &key, std::uint32_t index)
    {
        const std::uint64_t tag = hash >> 32;
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            std::uint64_t &slot = slots_[pos];
            if (slot == 0) {
                slot = (tag << 32) | (std::uint64_t(index) + 1);
                return;
            }
            if ((slot >> 32) == tag && list_.at(std::uint32_t(slot) - 1).*field_ == key)
                return; // an earlier record has this key: the first one counts
        }
    }

    const TPOIList &list_;
    QByteArray TPOIData::*field_;
    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
};

struct SideIndex {
    Hashes hashes;
    FirstIndex byId;
    FirstIndex byName;

    explicit SideIndex(const TPOIList &list)
        : hashes(list), byId(list, hashes.id, &TPOIData::id), byName(list, hashes.name, &TPOIData::name)
    {
    }
};

// One pass of the compare: every record of `from` looks for its partner in
// `to`, first by ID (when it has one), else by name, and on a find unchecks
// itself and that partner.
void comparePass(const TPOIList &from, const Hashes &fromHashes, TRowList &fromRows, const SideIndex &to,
                 TRowList &toRows)
{
    for (qsizetype i = 0; i < from.count(); ++i) {
        const TPOIData &p = from.at(i);
        qsizetype partner = -1;
        if (!p.id.isEmpty())
            partner = to.byId.find(fromHashes.id[std::size_t(i)], p.id);
        if (partner < 0)
            partner = to.byName.find(fromHashes.name[std::size_t(i)], p.name);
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
        const SideIndex dumpIndex(*dump);
        const SideIndex poiIndex(*pois);
        comparePass(*pois, poiIndex.hashes, poiRows, dumpIndex, dumpRows);
        comparePass(*dump, dumpIndex.hashes, dumpRows, poiIndex, poiRows);
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
}
