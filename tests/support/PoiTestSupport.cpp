/*
 * Turns POI records and their display rows into plain strings a test can compare, checks how rows
 * and records belong together, and writes and reads small POI files. Overloads that take a side or
 * a load result unpack it and pass its lists on, so each text or check is worked out in one place.
 * Test data goes from Poi values through resultOf into records and rows, and writePois hands these
 * to a writer; loadPath goes the other way, from a file to a LoadResult.
 */
#include "tests/support/PoiTestSupport.h"

#include "core/AnsiCodec.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiAppend.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "core/QuillmereError.h"

#include <QFile>

#include <vector>

using namespace quillmere;

namespace testsupport {

using quillmere::LoadResult;
using quillmere::PoiSide;

QString describe(const TPOIData &poi) { return describe(PoiRef{poi.name, poi.id, poi.lon, poi.lat}); }

QString describe(const PoiRef &poi)
{
    // Coordinates stay whole numbers, so Zoo without an ID at 1333000, 5250800 gives
    // "Zoo||1333000|5250800".
    return ansi::toUnicode(poi.name) + u'|' + ansi::toUnicode(poi.id) + u'|' + QString::number(poi.lon) + u'|' +
           QString::number(poi.lat);
}

QStringList describe(const PoiList &list)
{
    QStringList out;
    for (const PoiRef poi : list)
        out << describe(poi);
    return out;
}

QStringList describe(const LoadResult &result) { return describe(result.records); }

QStringList recordNames(const PoiList &list)
{
    QStringList out;
    for (const PoiRef poi : list)
        out << ansi::toUnicode(poi.name);
    return out;
}

QStringList rowTexts(const RowList &rows, const PoiList &list)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.count(); ++i)
        out << rows.text(i, list);
    return out;
}

QStringList rowTexts(const PoiSide &side) { return rowTexts(side.rows(), side.records()); }

QStringList rowTexts(const LoadResult &result) { return rowTexts(result.rows, result.records); }

QString checkMarks(const RowList &rows)
{
    QString out;
    for (qsizetype i = 0; i < rows.count(); ++i)
        out += rows.checked(i) ? u'x' : u'-';
    return out;
}

QString checkMarks(const PoiSide &side) { return checkMarks(side.rows()); }

bool inFileOrder(const RowList &rows, const PoiList &list)
{
    // With equal counts and tag i on row i, no record can be left without a row.
    if (rows.count() != list.count())
        return false;
    for (qsizetype i = 0; i < rows.count(); ++i)
        if (rows.tag(i) != i || !rows.checked(i))
            return false;
    return true;
}

bool inFileOrder(const LoadResult &result) { return inFileOrder(result.rows, result.records); }

bool rowsBound(const RowList &rows, const PoiList &list)
{
    if (rows.count() != list.count())
        return false;
    // Marks the records already claimed by a row. Tags 2, 0, 1 over three records pass; 2, 0, 2
    // fail at the third row.
    std::vector<bool> seen(std::size_t(list.count()), false);
    for (qsizetype i = 0; i < rows.count(); ++i) {
        const qsizetype tag = rows.tag(i);
        // The range tests come first because they guard the index into seen.
        if (tag < 0 || tag >= list.count() || seen[std::size_t(tag)])
            return false;
        seen[std::size_t(tag)] = true;
        // Compared as ANSI bytes, since a row's text may hold characters that the record's name
        // cannot.
        if (ansi::fromUnicode(rows.text(i, list)) != list.at(tag).name)
            return false;
    }
    // As many distinct, in-range tags as records means that each record has exactly one row.
    return true;
}

bool rowsBound(const PoiSide &side) { return rowsBound(side.rows(), side.records()); }

LoadResult resultOf(const QList<Poi> &pois)
{
    LoadResult result;
    for (const Poi &p : pois)
        appendPoi(result.rows, result.records, p.name, p.id, p.lon, p.lat);
    return result;
}

void writePois(const QString &fileName, const QList<Poi> &pois)
{
    const LoadResult result = resultOf(pois);
    // Refers into result, which must therefore outlive the write.
    const PoiList &list = result.records;
    if (const quillmere::PoiFormat *format = quillmere::formatForWriting(fileName))
        saveList(*format, fileName, list, &result.rows, TOptions{});
    else
        SaveOV2(fileName, list, poiBounds(list), false);
}

QStringList writableExtensionsReadOn(quillmere::ListSide side)
{
    QStringList out;
    // A format with several extensions adds each of them, so a test looping over the list covers
    // every spelling.
    for (const quillmere::PoiFormat &format : quillmere::poiFormats())
        if (format.writable() && format.readableOn(side))
            for (const char *e : format.extensions)
                out << QLatin1StringView(e);
    return out;
}

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    // An empty file and one that cannot be opened give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile f(fileName);
    // A short write counts as failure too, not just a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

LoadResult loadPath(const QString &fileName)
{
    const quillmere::PoiFormat *format = quillmere::formatForReading(fileName, quillmere::ListSide::Favourites);
    if (!format)
        throw QuillmereError(QStringLiteral("No format reads \"%1\"").arg(fileName));
    return quillmere::loadFile(*format, fileName);
}

} // namespace testsupport
