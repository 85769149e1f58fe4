/*
 * Copies chosen records out of a side and restores them when a change is undone. of() fills tags_
 * and records_ in step, while rowTexts_ points into them by index. putBack() overwrites records in
 * place when the list kept its length; insertBack() builds a new list when the records were
 * removed.
 */
#include "ui/undo/KeptRecords.h"

#include "core/AnsiCodec.h"

namespace quillmere {

KeptRecords KeptRecords::of(const PoiSide &side, std::vector<qint32> tags)
{
    KeptRecords kept;
    kept.tags_ = std::move(tags);
    const PoiList &list = side.records();
    const RowList &rows = side.rows();
    kept.records_.reserve(qsizetype(kept.tags_.size()));
    for (std::size_t i = 0; i < kept.tags_.size(); ++i) {
        const qsizetype tag = kept.tags_[i];
        const PoiRef r = list.at(tag);
        kept.records_.append(r.name, r.id, r.lon, r.lat);
        if (rows.hasOwnTexts(tag))
            kept.rowTexts_.push_back({i, rows.textOfRecord(tag, list), rows.detailOfRecord(tag, list)});
    }
    return kept;
}

std::vector<qint32> KeptRecords::checkedTags(const RowList &rows)
{
    // Walking by tag instead of display position gives the ascending order that insertBack()
    // relies on, however the rows are sorted.
    std::vector<qint32> tags;
    for (qsizetype tag = 0; tag < rows.count(); ++tag)
        if (rows.isRecordChecked(tag))
            tags.push_back(qint32(tag));
    return tags;
}

void KeptRecords::putBack(PoiSide &side) const
{
    PoiList &list = side.records();
    RowList &rows = side.rows();
    // One cursor is enough, because rowTexts_ ascends by index just as the loop does.
    auto own = rowTexts_.begin();
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        const qsizetype tag = tags_[i];
        const PoiRef r = records_.at(qsizetype(i));
        // The record is written before the texts, since setTexts() below is handed the restored
        // record.
        list.set(tag, r.name, r.id, r.lon, r.lat);
        if (own != rowTexts_.end() && own->index == i) {
            rows.setTexts(tag, own->text, own->detail, list.at(tag));
            ++own;
        } else if (rows.hasOwnTexts(tag)) {
            // The row shows its record again.
            rows.setTexts(tag, ansi::toUnicode(r.name), ansi::toUnicode(r.id), list.at(tag));
        }
    }
}

void KeptRecords::insertBack(PoiSide &side) const
{
    const PoiList &now = side.records();
    const RowList &nowRows = side.rows();
    // The side must hold exactly what was left after removing these tags. With tags 1 and 3 kept
    // and records A and B left, total is 4: A and B take tags 0 and 2, the kept ones 1 and 3.
    const qsizetype total = now.count() + count();
    LoadResult merged;
    merged.records.reserve(total, now.storeBytes() + records_.storeBytes());
    // k counts kept records used and from counts current ones, so k + from equals tag at the start
    // of each round.
    std::size_t k = 0;
    qsizetype from = 0;
    auto own = rowTexts_.begin();
    for (qsizetype tag = 0; tag < total; ++tag) {
        if (k < tags_.size() && tags_[k] == tag) {
            const PoiRef r = records_.at(qsizetype(k));
            merged.records.append(r.name, r.id, r.lon, r.lat);
            if (own != rowTexts_.end() && own->index == k) {
                merged.rows.appendRow(tag, true, own->text, own->detail, merged.records.at(tag));
                ++own;
            } else {
                merged.rows.appendPlainRow(tag, true);
            }
            ++k;
        } else {
            const PoiRef r = now.at(from);
            merged.records.append(r.name, r.id, r.lon, r.lat);
            if (nowRows.hasOwnTexts(from))
                merged.rows.appendRow(tag, true, nowRows.textOfRecord(from, now), nowRows.detailOfRecord(from, now),
                                      merged.records.at(tag));
            else
                merged.rows.appendPlainRow(tag, true);
            ++from;
        }
    }
    merged.usable = side.isLoaded();
    // The layers of the list's file stay with the list: with the records
    // back, they name the records as read once more.
    merged.layers = side.takeLayers();
    // now and nowRows refer into the side, so all reading from them has to be finished before this
    // call.
    side.replace(std::move(merged));
}

} // namespace quillmere
