#include "core/CompareLists.h"

#include "core/WorkProgress.h"
#include "core/geo/NearestPlace.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

using namespace quillmere;

namespace {

using quillmere::WorkPhase;
using quillmere::WorkProgress;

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
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (i % WorkProgress::RecordsPerReport == 0)
                WorkProgress::report(i, list.count());
            const PoiRef p = list.at(i);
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
    // Records flagged in `skip` (when given) are left out.
    FirstIndex(const PoiList &list, bool byId, const std::vector<std::uint32_t> &hashes,
               const std::vector<bool> *skip = nullptr)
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
            if (i % WorkProgress::RecordsPerReport == 0)
                WorkProgress::report(i, list.count());
            const QByteArrayView key = keyOf(i);
            if (byId_ && key.isEmpty())
                continue; // records without ID are never found by ID
            if (skip && (*skip)[std::size_t(i)])
                continue;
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

// Where a key (name or ID) of one list is looked up: the first record of
// each distinct byte string among the records that show their record, and,
// for the few rows with a text of their own, the first record of each byte
// string and of each own text. A record without its own text is found by
// its bytes among all records; one with its own text by its bytes among
// the records without, and by its text among those with.
class KeyIndex {
public:
    KeyIndex(const PoiList &list, const RowList &rows, bool byId, const std::vector<std::uint32_t> &hashes)
        : rows_(rows), byId_(byId), own_(ownFlags(list, rows, byId)), plain_(list, byId, hashes, own_.empty() ? nullptr : &own_)
    {
        for (qsizetype i = 0; i < qsizetype(own_.size()); ++i) {
            if (!own_[std::size_t(i)])
                continue;
            const PoiRef r = list.at(i);
            const QByteArrayView key = byId ? r.id : r.name;
            if (byId && key.isEmpty())
                continue;
            // The first record of each key counts.
            const QByteArray bytes = key.toByteArray();
            if (!ownBytes_.contains(bytes))
                ownBytes_.insert(bytes, i);
            const QString text = ownText(list, i);
            if (!ownTexts_.contains(text))
                ownTexts_.insert(text, i);
        }
    }

    bool hasOwn(qsizetype i) const { return !own_.empty() && own_[std::size_t(i)]; }

    // The first record that matches record `i` of `from` (whose key is
    // `key` with `hash`; `fromIndex` is its list's index of the same key),
    // or -1.
    qsizetype find(const PoiList &from, const KeyIndex &fromIndex, qsizetype i, std::uint32_t hash,
                   QByteArrayView key) const
    {
        qsizetype found = plain_.find(hash, key);
        if (own_.empty())
            return found;
        const auto earlier = [&found](qsizetype other) {
            if (other >= 0 && (found < 0 || other < found))
                found = other;
        };
        if (fromIndex.hasOwn(i))
            earlier(ownTexts_.value(fromIndex.ownText(from, i), -1));
        else
            earlier(ownBytes_.value(key.toByteArray(), -1));
        return found;
    }

private:
    static std::vector<bool> ownFlags(const PoiList &list, const RowList &rows, bool byId)
    {
        std::vector<bool> own;
        if (!rows.anyOwnTexts())
            return own;
        own.resize(std::size_t(list.count()));
        for (qsizetype i = 0; i < list.count(); ++i)
            own[std::size_t(i)] = byId ? rows.hasOwnDetail(i) : rows.hasOwnText(i);
        return own;
    }

    QString ownText(const PoiList &list, qsizetype i) const
    {
        return byId_ ? rows_.detailOfRecord(i, list) : rows_.textOfRecord(i, list);
    }

    const RowList &rows_;
    bool byId_;
    std::vector<bool> own_; // by record; empty when no row has its own text
    FirstIndex plain_;
    QHash<QByteArray, qsizetype> ownBytes_;
    QHash<QString, qsizetype> ownTexts_;
};

// What `make` returns, its progress reported as the phase from `from` to
// `to` (per mille) of the work around it.
template <typename Make>
auto inPhase(int from, int to, Make &&make)
{
    const WorkPhase phase(from, to);
    return make();
}

// One side of the compare: its records, rows, key hashes and key indexes.
struct CompareSide {
    const PoiList &list;
    RowList &rows;
    Hashes hashes;
    KeyIndex byId;
    KeyIndex byName;

    // Building the hashes and both indexes is a third of the work each.
    CompareSide(const PoiList &l, RowList &r)
        : list(l), rows(r), hashes(inPhase(0, 333, [&] { return Hashes(l); })),
          byId(inPhase(333, 667, [&] { return KeyIndex(l, r, true, hashes.id); })),
          byName(inPhase(667, 1000, [&] { return KeyIndex(l, r, false, hashes.name); }))
    {
    }
};

// One pass of the compare: every record of `from` looks for its partner in
// `to`, first by ID (when it has one), else by name, else (when `metres`
// > 0) the nearest place within that distance, and on a find unchecks
// itself and that partner. Returns how many records of `from` each step
// found. The distance step runs last, for all records that need it at
// once (NearestPlace::findEach). `doneBefore` and `total` place the pass in
// the whole compare for
// the progress reports.
CompareCounts comparePass(const CompareSide &from, const CompareSide &to, int metres, qint64 doneBefore, qint64 total)
{
    using quillmere::WorkProgress;
    CompareCounts counts;
    auto found = [&](qsizetype i, qsizetype partner) {
        from.rows.setRecordChecked(i, false);
        to.rows.setRecordChecked(partner, false);
    };
    std::vector<qint32> unmatched; // by neither ID nor name
    for (qsizetype i = 0; i < from.list.count(); ++i) {
        if (i % WorkProgress::RecordsPerReport == 0)
            WorkProgress::report(doneBefore + i, total);
        const PoiRef p = from.list.at(i);
        if (!p.id.isEmpty()) {
            const qsizetype partner = to.byId.find(from.list, from.byId, i, from.hashes.id[std::size_t(i)], p.id);
            if (partner >= 0) {
                ++counts.byId;
                found(i, partner);
                continue;
            }
        }
        const qsizetype partner = to.byName.find(from.list, from.byName, i, from.hashes.name[std::size_t(i)], p.name);
        if (partner >= 0) {
            ++counts.byName;
            found(i, partner);
        } else if (metres > 0) {
            unmatched.push_back(qint32(i));
        }
    }
    if (!unmatched.empty()) {
        const NearestPlace nearest(to.list, double(metres));
        const std::vector<qint32> partners = nearest.findEach(from.list, unmatched);
        for (std::size_t k = 0; k < unmatched.size(); ++k) {
            if (partners[k] >= 0) {
                ++counts.byDistance;
                found(unmatched[k], partners[k]);
            }
        }
    }
    return counts;
}

} // namespace

CompareCounts CompareLists(RowList &dumpRows, const PoiList *dump, RowList &poiRows, const PoiList *pois,
                           int withinMetres)
{
    CompareCounts counts;
    poiRows.setAllChecked(true);
    dumpRows.setAllChecked(true);
    if (dump && pois) {
        // Indexing both sides takes about as long as comparing them.
        const CompareSide dumpSide = inPhase(0, 250, [&] { return CompareSide(*dump, dumpRows); });
        const CompareSide poiSide = inPhase(250, 500, [&] { return CompareSide(*pois, poiRows); });
        const WorkPhase comparing(500, 1000);
        const qint64 total = qint64(pois->count()) + dump->count();
        comparePass(poiSide, dumpSide, withinMetres, 0, total);
        // Every favourite that the first pass found finds a partner of its
        // own here, by the same or an earlier step: this pass counts them.
        counts = comparePass(dumpSide, poiSide, withinMetres, pois->count(), total);
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
    return counts;
}
