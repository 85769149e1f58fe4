#pragma once

// Helpers shared by the tests: how a list of records is written down for a
// comparison, what a reader's rows must look like, small POI files made on
// the spot. Core only: no Qt Gui, no QtTest, so every test may link it.

#include "core/ListSide.h"
#include "core/LoadResult.h"
#include "core/PoiSide.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// "name|id|lon|lat", name and ID decoded from the ANSI code page.
QString describe(const TPOIData &poi);
QString describe(const quillmere::PoiRef &poi);
// One line per record, in list order.
QStringList describe(const quillmere::PoiList &list);
QStringList describe(const quillmere::LoadResult &result);

// The records' names decoded, in list order.
QStringList recordNames(const quillmere::PoiList &list);

// What the rows show, in display order.
QStringList rowTexts(const quillmere::RowList &rows, const quillmere::PoiList &list);
QStringList rowTexts(const quillmere::PoiSide &side);
QStringList rowTexts(const quillmere::LoadResult &result);
// The check marks in display order: 'x' checked, '-' not.
QString checkMarks(const quillmere::RowList &rows);
QString checkMarks(const quillmere::PoiSide &side);

// Rows as a reader makes them: one per record, in file order (each row's
// Tag its own position), every row checked.
bool inFileOrder(const quillmere::RowList &rows, const quillmere::PoiList &list);
bool inFileOrder(const quillmere::LoadResult &result);

// Rows still bound to their records after any command: the Tags are a
// permutation of the record indexes, and every row's text converts to its
// own record's name (a text kept beside a record follows that record).
bool rowsBound(const quillmere::RowList &rows, const quillmere::PoiList &list);
bool rowsBound(const quillmere::PoiSide &side);

// A POI as a test writes it down: texts, coordinates in 0.00001 degree.
struct Poi {
    QString name = {};
    QString id = {};
    qint32 lon = 0;
    qint32 lat = 0;
};

// The POIs as a reader would deliver them (appendPoi: trimmed, in the ANSI
// code page, every row checked).
quillmere::LoadResult resultOf(const QList<Poi> &pois);
// Writes the POIs in the format the name's extension chooses for saving
// (with the rows, so UTF-8 formats keep every character), as OV2 when no
// writer takes the name. Throws QuillmereError when it cannot be written.
void writePois(const QString &fileName, const QList<Poi> &pois);
// The extensions, as ".ov2", of every format that writePois writes and
// `side` reads, in the format table's order: the formats a test opens from
// files it wrote.
QStringList writableExtensionsReadOn(quillmere::ListSide side);

// The file's bytes, empty when it cannot be read.
QByteArray readFile(const QString &fileName);
// Replaces the file with `data`; false when that failed.
bool writeFile(const QString &fileName, const QByteArray &data);

// Reads a file as the window's left side reads it (every format, chosen by
// extension). Throws QuillmereError when it cannot be read, or when no
// format reads such a name.
quillmere::LoadResult loadPath(const QString &fileName);

} // namespace testsupport
