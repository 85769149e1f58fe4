#include "core/CompareLists.h"

#include "core/HugePageAllocator.h"
#include "core/WorkProgress.h"
#include "core/geo/NearestPlace.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <new>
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

// How many records ahead a loop over records asks for the slot of a key.
constexpr qsizetype kPrefetchAhead = 16;

// What the key steps found for a record: a partner by ID, by name.
enum Found : quint8 { FoundById = 1, FoundByName = 2 };

// One side of the compare: its records, rows and what the key steps found
// for each record.
struct CompareSide {
    const PoiList &list;
    RowList &rows;
    std::vector<quint8> found; // by record: Found bits

    CompareSide(const PoiList &l, RowList &r) : list(l), rows(r), found(std::size_t(l.count()), 0) {}
};

// The progress of the whole compare: every loop over records adds its
// records to one count.
class CompareProgress {
public:
    explicit CompareProgress(qint64 total) : total_(total) {}
    // Record `i` of the loop over records that runs now.
    void at(qsizetype i) const
    {
        if (i % WorkProgress::RecordsPerReport == 0)
            WorkProgress::report(done_ + i, total_);
    }
    void add(qsizetype records) { done_ += records; }

private:
    qint64 done_ = 0;
    qint64 total_;
};

// One key (ID or name) of both sides: which records of each have a record
// with the same key on the other side. The records of one side (the
// smaller) go into a table of their distinct keys, the records of the
// other look their keys up in it and mark what they find, and then each
// record of the first side reads the mark of its key. A name or ID
// matches as bytes, except where both rows keep a text of their own
// (characters the code page lacks): then as those texts. Records without
// ID take no part in the ID step.
//
// So each step holds one table, and only while it runs, and the larger
// side is read once. The table is open addressing, at most half full, of
// 4-byte slots: the first record of the key (index + 1 in the low bits,
// 0 = empty), the mark, and in the bits left (11 for a million records)
// the top of the key's hash, so that a lookup compares the bytes of another
// key only when those bits agree. A million names take 8 MiB.
class KeyStep {
public:
    KeyStep(const CompareSide &indexed, const CompareSide &other, bool byId)
        : indexed_(indexed), other_(other), byId_(byId), indexedOwn_(ownFlags(indexed)), otherOwn_(ownFlags(other))
    {
    }

    // Fills the table with the keys of the indexed side.
    void index(CompareProgress &progress)
    {
        const PoiList &list = indexed_.list;
        if (list.count() > qsizetype(std::numeric_limits<qint32>::max()))
            throw std::bad_alloc(); // more records than a slot can name
        const qsizetype keys = byId_ ? std::count_if(list.begin(), list.end(), [](const PoiRef &p) {
            return !p.id.isEmpty();
        })
                                     : list.count();
        std::size_t capacity = 16;
        while (capacity < std::size_t(keys) * 2)
            capacity *= 2;
        slots_ = LargeVector<quint32>(capacity);
        mask_ = capacity - 1;
        // A slot: the record index + 1 in the low bits, then the mark, then
        // as many high bits of the hash as are left.
        const int indexBits = std::max(1, int(std::bit_width(quint32(list.count()))));
        indexMask_ = (quint32(1) << indexBits) - 1;
        markBit_ = quint32(1) << indexBits;
        tagMask_ = indexBits < 31 ? ~quint32(0) << (indexBits + 1) : 0;
        forEachKey(list, progress, [&](qsizetype i, std::uint32_t hash, QByteArrayView key) {
            if (!indexedOwn_.empty() && indexedOwn_[std::size_t(i)]) {
                ownBytes_.insert(key.toByteArray(), false);
                ownTexts_.insert(ownText(indexed_, i), false);
            } else {
                insert(hash, key, quint32(i));
            }
        });
    }

    // Looks up each record of the other side, notes the finds in `bit` of
    // its `found` and marks the keys found.
    void lookUp(std::vector<quint8> &found, quint8 bit, CompareProgress &progress)
    {
        forEachKey(other_.list, progress, [&](qsizetype i, std::uint32_t hash, QByteArrayView key) {
            bool hit = mark(hash, key);
            if (!ownBytes_.isEmpty() || !ownTexts_.isEmpty()) {
                if (!otherOwn_.empty() && otherOwn_[std::size_t(i)])
                    hit |= markOwn(ownTexts_, ownText(other_, i));
                else
                    hit |= markOwn(ownBytes_, key.toByteArray());
            }
            if (hit)
                found[std::size_t(i)] |= bit;
        });
    }

    // Notes in `bit` of `found` the records of the indexed side whose key
    // was marked.
    void readMarks(std::vector<quint8> &found, quint8 bit, CompareProgress &progress)
    {
        forEachKey(indexed_.list, progress, [&](qsizetype i, std::uint32_t hash, QByteArrayView key) {
            bool hit;
            if (!indexedOwn_.empty() && indexedOwn_[std::size_t(i)])
                hit = ownBytes_.value(key.toByteArray()) || ownTexts_.value(ownText(indexed_, i));
            else
                hit = (slots_[find(hash, key, quint32(i))] & markBit_) != 0;
            if (hit)
                found[std::size_t(i)] |= bit;
        });
    }

private:
    // The hashes of the keys of a list a few records ahead of a loop over
    // it, so that the loop can ask for the slot of a later key while it
    // works on the current one.
    class Lookahead {
    public:
        Lookahead(const PoiList &list, bool byId) : list_(list), byId_(byId)
        {
            for (qsizetype i = 0; i < kPrefetchAhead && i < list.count(); ++i)
                ring_[std::size_t(i)] = hashAt(i);
        }
        // Moves on to record i: the hash of record i + kPrefetchAhead, to
        // ask for its slot.
        std::uint32_t hashAhead(qsizetype i)
        {
            const std::size_t at = std::size_t(i % kPrefetchAhead);
            current_ = ring_[at];
            if (i + kPrefetchAhead < list_.count())
                ring_[at] = hashAt(i + kPrefetchAhead);
            return ring_[at];
        }
        // The hash of record i, after hashAhead(i).
        std::uint32_t hash(qsizetype) const { return current_; }

    private:
        std::uint32_t hashAt(qsizetype i) const
        {
            const PoiRef p = list_.at(i);
            return hashOf(byId_ ? p.id : p.name);
        }
        const PoiList &list_;
        bool byId_;
        std::uint32_t ring_[kPrefetchAhead] = {};
        std::uint32_t current_ = 0;
    };

    QByteArrayView keyOf(const PoiList &list, qsizetype i) const { return byId_ ? list.at(i).id : list.at(i).name; }

    // Calls f(record, hash, key) for each record of `list` that has the
    // key (every record has a name, not every one an ID), in order.
    template <typename F>
    void forEachKey(const PoiList &list, CompareProgress &progress, F &&f) const
    {
        Lookahead ahead(list, byId_);
        for (qsizetype i = 0; i < list.count(); ++i) {
            progress.at(i);
            prefetch(ahead.hashAhead(i));
            const QByteArrayView key = keyOf(list, i);
            if (!byId_ || !key.isEmpty())
                f(i, ahead.hash(i), key);
        }
        progress.add(list.count());
    }

    std::vector<bool> ownFlags(const CompareSide &side) const
    {
        std::vector<bool> own;
        if (!side.rows.anyOwnTexts())
            return own;
        own.resize(std::size_t(side.list.count()));
        for (qsizetype i = 0; i < side.list.count(); ++i)
            own[std::size_t(i)] = byId_ ? side.rows.hasOwnDetail(i) : side.rows.hasOwnText(i);
        return own;
    }

    QString ownText(const CompareSide &side, qsizetype i) const
    {
        return byId_ ? side.rows.detailOfRecord(i, side.list) : side.rows.textOfRecord(i, side.list);
    }

    void prefetch(std::uint32_t hash) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(slots_.data() + (hash & mask_));
#else
        Q_UNUSED(hash);
#endif
    }

    // The hash bits that a slot keeps, in their place.
    quint32 tagOf(std::uint32_t hash) const { return hash & tagMask_; }

    bool sameKey(quint32 slot, std::uint32_t hash, QByteArrayView key) const
    {
        return (slot & tagMask_) == tagOf(hash) &&
               keyOf(indexed_.list, qsizetype((slot & indexMask_) - 1)) == key;
    }

    // Puts `key` of record `index` into the table unless a record before
    // has it.
    void insert(std::uint32_t hash, QByteArrayView key, quint32 index)
    {
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            quint32 &slot = slots_[pos];
            if (slot == 0) {
                slot = tagOf(hash) | (index + 1);
                return;
            }
            if (sameKey(slot, hash, key))
                return;
        }
    }

    // The slot of the key of record `index` of the indexed side, which is in
    // the table.
    std::size_t find(std::uint32_t hash, QByteArrayView key, quint32 index) const
    {
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            const quint32 slot = slots_[pos];
            if ((slot & indexMask_) == index + 1 || sameKey(slot, hash, key))
                return pos;
        }
    }

    // Marks `key` if the table holds it; whether it does.
    bool mark(std::uint32_t hash, QByteArrayView key)
    {
        for (std::size_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            quint32 &slot = slots_[pos];
            if (slot == 0)
                return false;
            if (sameKey(slot, hash, key)) {
                slot |= markBit_;
                return true;
            }
        }
    }

    template <typename Key>
    static bool markOwn(QHash<Key, bool> &keys, const Key &key)
    {
        const auto it = keys.find(key);
        if (it == keys.end())
            return false;
        it.value() = true;
        return true;
    }

    const CompareSide &indexed_;
    const CompareSide &other_;
    bool byId_;
    std::vector<bool> indexedOwn_; // by record; empty when no row has its own text
    std::vector<bool> otherOwn_;
    LargeVector<quint32> slots_;
    std::size_t mask_ = 0;
    quint32 indexMask_ = 0;
    quint32 markBit_ = 0;
    quint32 tagMask_ = 0;
    // The keys of the indexed side's records that keep their own text, by
    // bytes and by text, each marked when the other side has it.
    QHash<QByteArray, bool> ownBytes_;
    QHash<QString, bool> ownTexts_;
};

// Both key steps, one after the other (the memory of one table at a time):
// fills in the `found` of both sides.
void matchByKeys(CompareSide &dumpSide, CompareSide &poiSide, CompareProgress &progress)
{
    const bool dumpIndexed = dumpSide.list.count() <= poiSide.list.count();
    CompareSide &indexed = dumpIndexed ? dumpSide : poiSide;
    CompareSide &other = dumpIndexed ? poiSide : dumpSide;
    for (const bool byId : {true, false}) {
        const quint8 bit = byId ? FoundById : FoundByName;
        KeyStep step(indexed, other, byId);
        step.index(progress);
        step.lookUp(other.found, bit, progress);
        step.readMarks(indexed.found, bit, progress);
    }
}

// Unchecks the records of a side that the key steps found a partner for
// and flags in `unmatched` (when given) the others, for the distance step.
void markFound(const CompareSide &side, std::vector<quint8> *unmatched, CompareProgress &progress)
{
    if (unmatched)
        unmatched->assign(side.found.size(), 0);
    for (std::size_t i = 0; i < side.found.size(); ++i) {
        progress.at(qsizetype(i));
        if (side.found[i])
            side.rows.setRecordChecked(qsizetype(i), false);
        else if (unmatched)
            (*unmatched)[i] = 1;
    }
    progress.add(qsizetype(side.found.size()));
}

// The last step of a pass: unchecks each record of `from` that found a
// partner within the distance (`partners`, by record index; -1: none) and
// that partner. Returns how many found one.
qsizetype markPartners(const CompareSide &from, const CompareSide &to, const std::vector<qint32> &partners)
{
    qsizetype count = 0;
    for (std::size_t i = 0; i < partners.size(); ++i) {
        if (partners[i] >= 0) {
            ++count;
            from.rows.setRecordChecked(qsizetype(i), false);
            to.rows.setRecordChecked(partners[i], false);
        }
    }
    return count;
}

} // namespace

CompareCounts CompareLists(RowList &dumpRows, const PoiList *dump, RowList &poiRows, const PoiList *pois,
                           int withinMetres)
{
    CompareCounts counts;
    poiRows.setAllChecked(true);
    dumpRows.setAllChecked(true);
    if (dump && pois) {
        const WorkPhase whole(0, int(WorkPhase::Whole));
        CompareSide dumpSide(*dump, dumpRows);
        CompareSide poiSide(*pois, poiRows);
        // Each key step reads the smaller side twice and the larger once;
        // then both sides are marked.
        const qint64 smaller = std::min(dump->count(), pois->count());
        CompareProgress progress(2 * (2 * smaller + std::max(dump->count(), pois->count())) + dump->count() +
                                 pois->count());
        const bool byDistance = withinMetres > 0;
        std::vector<quint8> poisUnmatched, dumpUnmatched;
        matchByKeys(dumpSide, poiSide, progress);
        markFound(poiSide, byDistance ? &poisUnmatched : nullptr, progress);
        markFound(dumpSide, byDistance ? &dumpUnmatched : nullptr, progress);
        for (const quint8 found : dumpSide.found) {
            if (found & FoundById)
                ++counts.byId;
            else if (found & FoundByName)
                ++counts.byName;
        }
        if (byDistance) {
            // Building these beside the key steps, on a second thread, was
            // measured and saved less than the run-to-run spread.
            const NearestPlace dumpPlaces(*dump, double(withinMetres));
            const NearestPlace poiPlaces(*pois, double(withinMetres));
            markPartners(poiSide, dumpSide, dumpPlaces.findEach(poiPlaces, poisUnmatched));
            counts.byDistance = markPartners(dumpSide, poiSide, poiPlaces.findEach(dumpPlaces, dumpUnmatched));
        }
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
    return counts;
}
