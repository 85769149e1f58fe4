/*
 * Carries out copying, saving, deleting, sorting, renaming and editing on a RowList and its
 * PoiList. A tag is a record's index in the list and a position is a row's place in the display
 * order; commands walk one or the other depending on the order their result needs. Copying and
 * saving share appendCopy, while renaming and editing change the record first, then the row's
 * texts, and sort last.
 */
#include "core/ListCommands.h"

#include "core/AnsiCodec.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/WorkProgress.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillmere {

namespace {

// Appends a copy of record `tag` of `from` and its row's texts.
void appendCopy(RowList &toRows, PoiList &to, const RowList &fromRows, const PoiList &from, qsizetype tag,
                bool checked)
{
    // Texts the row holds itself may differ from the record's, so they travel along; otherwise the
    // record's bytes are enough and the new row stays plain.
    if (fromRows.hasOwnTexts(tag)) {
        appendRowAndRecord(toRows, to, fromRows.textOfRecord(tag, from), fromRows.detailOfRecord(tag, from),
                           from.at(tag).toData(), checked);
    } else {
        const PoiRef r = from.at(tag);
        toRows.appendPlainRow(to.append(r.name, r.id, r.lon, r.lat), checked);
    }
}

} // namespace

qsizetype copyChecked(RowList &fromRows, const PoiList &from, RowList &toRows, PoiList &to)
{
    RowUpdate update(toRows);
    qsizetype copied = 0;
    const qsizetype n = fromRows.count();
    for (qsizetype pos = 0; pos < n; ++pos) {
        if (!fromRows.checked(pos))
            continue;
        fromRows.setChecked(pos, false);
        const qsizetype tag = fromRows.tag(pos);
        appendCopy(toRows, to, fromRows, from, tag, false);
        ++copied;
    }
    fromRows.notifyDataChanged();
    return copied;
}

LoadResult checkedRecords(const RowList &rows, const PoiList &list)
{
    LoadResult picked;
    // Walking tags instead of positions gives list order however the rows are sorted.
    for (qsizetype tag = 0; tag < list.count(); ++tag) {
        if (!rows.isRecordChecked(tag))
            continue;
        appendCopy(picked.rows, picked.records, rows, list, tag, true);
    }
    return picked;
}

qsizetype saveChecked(const PoiFormat &format, const QString &fileName, const RowList &rows, const PoiList &list,
                      const TOptions &options)
{
    const LoadResult picked = checkedRecords(rows, list);
    // Returning before saveList leaves an existing file of that name untouched.
    if (picked.records.isEmpty())
        return 0;
    saveList(format, fileName, picked.records, &picked.rows, options);
    return picked.records.count();
}

qsizetype deleteChecked(RowList &rows, PoiList &list)
{
    RowUpdate update(rows);
    // One choice in two opposite masks, since removeRecords takes what goes and retain what stays:
    // with only tag 1 of 3 checked, remove is 0,1,0 and keep is 1,0,1. Both are indexed by the old
    // tags, so they are complete before rows or records change.
    std::vector<bool> remove(std::size_t(list.count()), false);
    std::vector<bool> keep(std::size_t(list.count()), true);
    qsizetype removed = 0;
    for (qsizetype tag = 0; tag < list.count(); ++tag) {
        if (rows.isRecordChecked(tag)) {
            remove[std::size_t(tag)] = true;
            keep[std::size_t(tag)] = false;
            ++removed;
        }
    }
    if (removed == 0)
        return 0;
    rows.removeRecords(remove);
    list.retain(keep);
    return removed;
}

namespace {

char16_t foldUnit(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// The folded UTF-16 unit of every code page byte.
const std::array<char16_t, 256> &foldedByteUnits()
{
    // Built on the first call and kept, so sorting looks up each name byte instead of converting
    // it.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = foldUnit(ansi::toUnicode(QByteArray(1, char(b))).at(0).unicode());
        return t;
    }();
    return table;
}

} // namespace

void SortByName(RowList &rows, const PoiList &list)
{
    RowUpdate update(rows);
    auto &order = rows.displayOrder();
    const auto &table = foldedByteUnits();
    // Every name folded once into one buffer (no allocation per row); then
    // the name comparison is an ordinal comparison of the folded units.
    std::vector<qsizetype> start(std::size_t(list.count()) + 1, 0);
    std::vector<char16_t> units;
    qsizetype total = 0;
    for (const PoiRef p : list)
        total += p.name.size();
    // Only an estimate, as a row's own text may differ in length from the record's name. The
    // buffer may still move while it fills, so offsets are stored, not pointers.
    units.reserve(std::size_t(total));
    for (qsizetype tag = 0; tag < list.count(); ++tag) {
        start[std::size_t(tag)] = qsizetype(units.size());
        if (rows.hasOwnTexts(tag)) {
            for (QChar c : rows.textOfRecord(tag, list))
                units.push_back(foldUnit(c.unicode()));
        } else {
            for (char b : list.at(tag).name)
                units.push_back(table[static_cast<unsigned char>(b)]);
        }
    }
    // The extra entry closes the last name. For "ab" and "C" the units are "ABC" and start is 0,
    // 2, 3, so key(1) spans 2 to 3, which is "C".
    start[std::size_t(list.count())] = qsizetype(units.size());
    const auto key = [&](qint32 tag) {
        const qsizetype from = start[std::size_t(tag)];
        return QStringView(units.data() + from, start[std::size_t(tag) + 1] - from);
    };
    std::sort(order.begin(), order.end(),
              [&](qint32 a, qint32 b) { return key(a).compare(key(b), Qt::CaseSensitive) < 0; });
}

void SortByAppearance(RowList &rows)
{
    RowUpdate update(rows);
    auto &order = rows.displayOrder();
    // Tags are 0..n-1: the appearance order is the identity.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
}

void Sort(RowList &rows, const PoiList &list)
{
    if (rows.Tag != 0)
        SortByName(rows, list);
    else
        SortByAppearance(rows);
}

QString applyNameTemplate(QStringView templ, QStringView name)
{
    QString out;
    out.reserve(templ.size() + name.size());
    // A "*" that comes from the name is not expanded again: template "*-1" with name "a*b" gives
    // "a*b-1".
    for (QChar c : templ) {
        if (c == u'*')
            out += name;
        else
            out += c;
    }
    return out;
}

void renameChecked(RowList &rows, PoiList &list, QStringView templ)
{
    {
        RowUpdate update(rows);
        using quillmere::WorkProgress;
        for (qsizetype pos = 0; pos < rows.count(); ++pos) {
            if (pos % WorkProgress::RecordsPerReport == 0)
                WorkProgress::report(pos, rows.count());
            if (!rows.checked(pos))
                continue;
            // Both texts are fetched before setName changes the record they may be read from.
            const qsizetype tag = rows.tag(pos);
            const QString newName = applyNameTemplate(templ, rows.textOfRecord(tag, list));
            const QString detail = rows.detailOfRecord(tag, list);
            list.setName(tag, ansi::fromUnicode(newName));
            rows.setTexts(tag, newName, detail, list.at(tag));
        }
        // Sorting waits until the loop ends, because it reorders the positions the loop walks; a
        // row could otherwise be skipped or renamed twice.
        Sort(rows, list);
    }
}

void editRecord(RowList &rows, PoiList &list, qsizetype tag, const QString &name, double lonDegrees,
                double latDegrees, const QString &id)
{
    RowUpdate update(rows);
    // The views passed to trimmed do not own their bytes, so these arrays must outlive the call to
    // set.
    const QByteArray ansiName = ansi::fromUnicode(name);
    const QByteArray ansiId = ansi::fromUnicode(id);
    list.set(tag, poi::trimmed(QByteArrayView(ansiName)), poi::trimmed(QByteArrayView(ansiId)),
             poi::fromDegrees(lonDegrees), poi::fromDegrees(latDegrees));
    // Read back from the record, so the row shows the name and ID after conversion and trimming,
    // not as typed.
    const PoiRef r = list.at(tag);
    rows.setTexts(tag, ansi::toUnicode(r.name), ansi::toUnicode(r.id), r);
    Sort(rows, list);
}

} // namespace quillmere
