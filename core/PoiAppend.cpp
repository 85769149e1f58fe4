#include "core/PoiAppend.h"

#include "core/AnsiCodec.h"
#include "core/PoiText.h"

#include <QStringDecoder>

namespace quillmere {

void appendRowAndRecord(RowList &rows, PoiList &list, const QString &text, const QString &detail, TPOIData record,
                        bool checked)
{
    const qsizetype tag = list.append(record);
    rows.appendRow(tag, checked, text, detail, list.at(tag));
}

void appendPoi(RowList &rows, PoiList &list, QStringView name, QStringView id, qint32 lon, qint32 lat)
{
    const QStringView text = poi::trimmed(name);
    const QStringView detail = poi::trimmed(id);
    TPOIData record{ansi::fromUnicode(text), ansi::fromUnicode(detail), lon, lat};
    if (ansi::roundTrips(text) && ansi::roundTrips(detail)) {
        // The usual case: the row shows exactly the decoded record.
        const qsizetype tag = list.append(record);
        rows.appendPlainRow(tag, true);
        return;
    }
    appendRowAndRecord(rows, list, text.toString(), detail.toString(), std::move(record));
}

void appendAnsiPoi(RowList &rows, PoiList &list, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat)
{
    // Bytes 0x00-0x20 decode to U+0000-U+0020 and every byte decodes to one
    // character that encodes back to it, so trimming the bytes is trimming
    // the text, and the row needs no text of its own.
    const qsizetype tag = list.append(poi::trimmed(name), poi::trimmed(id), lon, lat);
    rows.appendPlainRow(tag, true);
}

namespace {

// UTF-8 to text, a leading U+FEFF kept: QString::fromUtf8 drops it as a byte
// order mark, so a name would lose it or not depending on what precedes it.
QString textOfUtf8(QByteArrayView utf8)
{
    // Stateless: a sequence cut off at the end is a replacement character,
    // not held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace

void appendUtf8Poi(RowList &rows, PoiList &list, QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat)
{
    // Characters up to U+0020 are single bytes in UTF-8 and no byte of a
    // longer sequence is that small: trimming bytes is trimming characters.
    // Scratch buffers that keep their capacity: no allocation per POI.
    // Plain ASCII, the usual ID and many a name, needs no conversion at all.
    thread_local QByteArray nameScratch, idScratch;
    const auto toAnsi = [](QByteArrayView utf8, QByteArray &scratch, QByteArrayView &out) {
        if (ansi::isAscii(utf8)) {
            out = utf8;
            return true;
        }
        if (!ansi::fromUtf8Exact(utf8, scratch))
            return false;
        out = scratch;
        return true;
    };
    QByteArrayView ansiName, ansiId;
    if (toAnsi(poi::trimmed(name), nameScratch, ansiName) && toAnsi(poi::trimmed(id), idScratch, ansiId)) {
        const qsizetype tag = list.append(ansiName, ansiId, lon, lat);
        rows.appendPlainRow(tag, true);
        return;
    }
    appendPoi(rows, list, textOfUtf8(name), textOfUtf8(id), lon, lat);
}

namespace {

// Appends the records of `later` and their rows, record by record.
void appendRecordsAndRows(PoiList &records, RowList &rows, const LoadResult &later)
{
    records.reserve(later.records.count(), later.records.storeBytes());
    rows.reserve(rows.count() + later.records.count());
    for (qsizetype i = 0; i < later.records.count(); ++i) {
        const PoiRef poi = later.records.at(i);
        const qsizetype tag = records.append(poi.name, poi.id, poi.lon, poi.lat);
        const bool checked = later.rows.isRecordChecked(i);
        if (later.rows.hasOwnTexts(i))
            rows.appendRow(tag, checked, later.rows.textOfRecord(i, later.records),
                           later.rows.detailOfRecord(i, later.records), records.at(tag));
        else
            rows.appendPlainRow(tag, checked);
    }
}

} // namespace

void appendResult(LoadResult &into, LoadResult &&later)
{
    PoiList &records = into.records;
    RowList &rows = into.rows;
    if (later.rows.onlyPlainRows()) {
        // The usual case: the records move over in one piece.
        const qsizetype first = records.count();
        const qsizetype n = later.records.count();
        records.appendList(std::move(later.records));
        rows.reserve(rows.count() + n);
        for (qsizetype i = 0; i < n; ++i)
            rows.appendPlainRow(first + i, true);
    } else {
        appendRecordsAndRows(records, rows, later);
    }
    later.records.clear();
    later.rows.clear();
    into.usable = into.usable && later.usable;
    into.damaged = into.damaged || later.damaged;
    into.skippedEntries += later.skippedEntries;
    into.skippedWithoutCoordinates += later.skippedWithoutCoordinates;
}

void clearIds(RowList &rows, PoiList &list)
{
    list.clearIds();
    for (qsizetype tag = 0; tag < list.count(); ++tag)
        if (rows.hasOwnTexts(tag))
            rows.setTexts(tag, rows.textOfRecord(tag, list), QString(), list.at(tag));
}

} // namespace quillmere
