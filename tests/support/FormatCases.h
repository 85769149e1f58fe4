#pragma once

// The tests every file format shares, as tables: reading bytes to records,
// the messages of files that cannot be read, reading the fixtures under
// tests/data, the written file to the byte, and write-then-read. A format's
// test program supplies its cases as QtTest _data rows after the columns set
// up here, and its test function calls the matching check:
//
//     void reads_data() { addReadColumns(); QTest::newRow("…") << bytes << pois << skipped; }
//     void reads() { checkRead(csvFormat); }
//
// The checks fetch the row's columns and report through QtTest.

#include "tests/support/PoiTestSupport.h"

#include "core/LoadResult.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(quillmere::LoadResult)

namespace testsupport {

// A format as the shared checks reach it.
struct FormatUnderTest {
    using Reader = std::function<quillmere::LoadResult(const QByteArray &bytes)>;
    // ".csv": the extension of the files the checks write.
    QString extension = {};
    // Reads a whole file's bytes; errors name the file "t" + extension.
    Reader read = {};
    // Further ways the same bytes reach the reader (streamed, under another
    // name), each of which must give the same records and skipped count.
    std::vector<std::pair<QString, Reader>> sameReads = {};
    // The written file's bytes for a list, as if saved as `fileName` (GPX and
    // KML name the document after it); `rows` null writes the records alone.
    std::function<QByteArray(const QString &fileName, const quillmere::PoiList &records,
                             const quillmere::RowList *rows)>
        format = {};
};

// When the checks write: the GPX writer puts it into the file.
QDateTime writtenAt();

// The list of the golden files: characters to escape or quote, a name the
// code page lacks (kept by its row), coordinates of every sign. OV2 and GPX
// hold the first two.
QList<Poi> examplePois();

// A list of records taken byte for byte, untrimmed (what OV2 and GPX write),
// with rows as a reader makes them.
quillmere::LoadResult resultOfRecords(const QList<TPOIData> &records);

// A file under tests/data.
QString dataFile(const QString &relative);

// Reading: "text" (QByteArray), "pois" (QStringList, name|id|lon|lat with
// the records decoded), "skipped" (int, entries without usable
// coordinates). The rows come in file order, all checked.
void addReadColumns();
void checkRead(const FormatUnderTest &format);

// Files that cannot be read: "text" (QByteArray), "message" (QString, the
// whole message of the error reading them raises).
void addErrorColumns();
void checkError(const FormatUnderTest &format);
// The message of the error reading `bytes` raises, "no error" when it reads.
QString readError(const FormatUnderTest::Reader &read, const QByteArray &bytes);

// The fixtures, read as the window reads a file: "file" (QString, under
// tests/data), "texts" (QStringList, what the rows show), "pois", "skipped".
void addFixtureColumns();
void checkFixture();

// Writing: "list" (LoadResult), "withRows" (bool: the rows passed to the
// writer), "bytes" (QByteArray, the whole file). The formatter's bytes and
// the file saved through the format table over a longer one must be these.
void addWriteColumns();
void checkWrite(const FormatUnderTest &format);

// Write-then-read through the format table: "list" (LoadResult), "pois"
// and "texts" (QStringList, what reading the file back gives). The first
// form expects the list back as it was written.
void addRoundTripColumns();
void addRoundTripRow(const char *name, const quillmere::LoadResult &list);
void addRoundTripRow(const char *name, const quillmere::LoadResult &list, const QStringList &pois,
                     const QStringList &texts);
void checkRoundTrip(const FormatUnderTest &format);

} // namespace testsupport
