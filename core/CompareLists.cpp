#include "core/CompareLists.h"

#include "core/WorkProgress.h"
#include "core/geo/NearestPlace.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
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

// How many records ahead a loop over records asks for the slot of a key.
constexpr qsizetype kPrefetchAhead = 16;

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
            if (i + kPrefetchAhead < list.count())
                prefetch(hashes[std::size_t(i + kPrefetchAhead)]);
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

    // Asks the memory for the slot where find() of `hash` starts: called
    // some records ahead, it spares find() the wait for a random place in a
    // table of megabytes.
    void prefetch(std::uint32_t hash) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(slots_.data() + (hash & mask_));
#else
        Q_UNUSED(hash);
#endif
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
    void prefetch(std::uint32_t hash) const { plain_.prefetch(hash); }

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

// The first steps of one pass of the compare: every record of `from` looks
// for its partner in `to`, first by ID (when it has one), else by name, and
// on a find unchecks itself and that partner. Returns how many records of
// `from` each step found; flags in `unmatched` (when given) the records
// found by neither, for the distance step. `doneBefore` and `total` place
// the pass in the whole compare for the progress reports.
CompareCounts matchByKeys(const CompareSide &from, const CompareSide &to, std::vector<quint8> *unmatched,
                          qint64 doneBefore, qint64 total)
{
    using quillmere::WorkProgress;
    CompareCounts counts;
    auto found = [&](qsizetype i, qsizetype partner) {
        from.rows.setRecordChecked(i, false);
        to.rows.setRecordChecked(partner, false);
    };
    if (unmatched)
        unmatched->assign(std::size_t(from.list.count()), 0);
    for (qsizetype i = 0; i < from.list.count(); ++i) {
        if (i % WorkProgress::RecordsPerReport == 0)
            WorkProgress::report(doneBefore + i, total);
        if (i + kPrefetchAhead < from.list.count()) {
            to.byId.prefetch(from.hashes.id[std::size_t(i + kPrefetchAhead)]);
            to.byName.prefetch(from.hashes.name[std::size_t(i + kPrefetchAhead)]);
        }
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
        } else if (unmatched) {
            (*unmatched)[std::size_t(i)] = 1;
        }
    }
    return counts;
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

// The distance step, as far as it can run on a second thread beside the ID
// and name steps: it sorts both sides' places (they depend on the places
// alone), then, once the first pass's ID and name steps are done, finds the
// partners of the POIs they left. Rows are marked on the calling thread.
class DistanceStep {
public:
    DistanceStep(const PoiList &dump, const PoiList &pois, int metres)
    {
        std::future<void> firstPass = firstPass_.get_future();
        thread_ = std::jthread([this, &dump, &pois, metres, firstPass = std::move(firstPass)]() mutable {
            try {
                dump_.emplace(dump, double(metres));
                pois_.emplace(pois, double(metres));
                firstPass.get(); // throws when the compare failed before
                poiPartners_ = dump_->findEach(*pois_, poisUnmatched_);
            } catch (...) {
                failed_ = std::current_exception();
            }
        });
    }
    DistanceStep(const DistanceStep &) = delete;
    DistanceStep &operator=(const DistanceStep &) = delete;

    // The POIs that the first pass's ID and name steps left, by record index.
    void startFirstPass(std::vector<quint8> poisUnmatched)
    {
        poisUnmatched_ = std::move(poisUnmatched);
        firstPass_.set_value();
    }
    // Waits for the thread; rethrows what failed there (out of memory).
    void wait()
    {
        thread_.join();
        if (failed_)
            std::rethrow_exception(failed_);
    }
    const NearestPlace &dump() const { return *dump_; }
    const NearestPlace &pois() const { return *pois_; }
    // The first pass's partners in the dump, by POI record index.
    const std::vector<qint32> &poiPartners() const { return poiPartners_; }

private:
    std::optional<NearestPlace> dump_;
    std::optional<NearestPlace> pois_;
    std::vector<quint8> poisUnmatched_;
    std::vector<qint32> poiPartners_;
    std::exception_ptr failed_;
    std::jthread thread_;
    // Last, so that it goes first: a compare that fails before the first
    // pass is done breaks it, which ends the thread before it is joined.
    std::promise<void> firstPass_;
};

} // namespace

CompareCounts CompareLists(RowList &dumpRows, const PoiList *dump, RowList &poiRows, const PoiList *pois,
                           int withinMetres)
{
    CompareCounts counts;
    poiRows.setAllChecked(true);
    dumpRows.setAllChecked(true);
    if (dump && pois) {
        std::optional<DistanceStep> distance;
        if (withinMetres > 0)
            distance.emplace(*dump, *pois, withinMetres);
        // Indexing both sides takes about as long as comparing them.
        const CompareSide dumpSide = inPhase(0, 250, [&] { return CompareSide(*dump, dumpRows); });
        const CompareSide poiSide = inPhase(250, 500, [&] { return CompareSide(*pois, poiRows); });
        const WorkPhase comparing(500, 1000);
        const qint64 total = qint64(pois->count()) + dump->count();
        std::vector<quint8> poisUnmatched, dumpUnmatched;
        matchByKeys(poiSide, dumpSide, distance ? &poisUnmatched : nullptr, 0, total);
        if (distance)
            distance->startFirstPass(std::move(poisUnmatched));
        // Every favourite that the first pass found finds a partner of its
        // own in the second, by the same or an earlier step: this pass counts
        // them.
        counts = matchByKeys(dumpSide, poiSide, distance ? &dumpUnmatched : nullptr, pois->count(), total);
        if (distance) {
            distance->wait();
            markPartners(poiSide, dumpSide, distance->poiPartners());
            counts.byDistance =
                markPartners(dumpSide, poiSide, distance->pois().findEach(distance->dump(), dumpUnmatched));
        }
    }
    poiRows.notifyDataChanged();
    dumpRows.notifyDataChanged();
    return counts;
}
