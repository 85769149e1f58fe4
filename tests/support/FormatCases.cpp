/*
 * Runs the test steps that the file formats share and supplies their sample data. Each
 * add...Columns function declares the columns that its check fetches again by name and type, so
 * the two must change together, and rows must stream their values in column order. Reads go
 * through the format's own reader or loadPath, saves through the table entry that formatForWriting
 * finds by extension. A failed QtTest macro returns from the check only, not from the test
 * function that called it.
 */
#include "tests/support/FormatCases.h"

#include "core/AnsiCodec.h"
#include "core/PoiAppend.h"
#include "core/PoiBounds.h"
#include "core/QuillmereError.h"
#include "core/formats/PoiFormats.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;

namespace testsupport {

// A fixed instant in UTC, so a file that holds the time has the same bytes on every run and in
// every time zone.
QDateTime writtenAt() { return QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC); }

QList<Poi> examplePois()
{
    return {{u"Brandenburger Tor"_qs, u"1234-abcd"_qs, 1337770, 5251627},
            {u"Café & Bar"_qs, {}, 1157549, 4813743},
            {u"Москва"_qs, u"ru-1"_qs, 3761756, 5575583},
            {u"Say \"hi\", then leave"_qs, {}, -12574, -3386785}};
}

// The rows get the name and id decoded from the record's ANSI bytes, while the record itself is
// handed on as it came.
LoadResult resultOfRecords(const QList<TPOIData> &records)
{
    LoadResult result;
    for (const TPOIData &record : records)
        appendRowAndRecord(result.rows, result.records, ansi::toUnicode(record.name), ansi::toUnicode(record.id),
                           record);
    return result;
}

QString dataFile(const QString &relative) { return QStringLiteral(QUILLMERE_TEST_DATA "/") + relative; }

void addReadColumns()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("pois");
    QTest::addColumn<int>("skipped");
}

void checkRead(const FormatUnderTest &format)
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, pois);
    QFETCH(int, skipped);
    const LoadResult r = format.read(text);
    QCOMPARE(describe(r), pois);
    QCOMPARE(r.skippedWithoutCoordinates, qsizetype(skipped));
    QVERIFY(r.usable && !r.damaged);
    QVERIFY(inFileOrder(r));
    for (const auto &[way, read] : format.sameReads) {
        const LoadResult again = read(text);
        // QVERIFY2 instead of QCOMPARE, so that a failure names the way of reading that differs.
        QVERIFY2(describe(again) == pois, qPrintable(way));
        QVERIFY2(again.skippedWithoutCoordinates == qsizetype(skipped), qPrintable(way));
    }
}

void addErrorColumns()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
}

// Only a QuillmereError becomes a message; another exception leaves this function. Bytes that read
// without error give "no error", which makes checkError fail against the expected message.
QString readError(const FormatUnderTest::Reader &read, const QByteArray &bytes)
{
    try {
        read(bytes);
    } catch (const QuillmereError &e) {
        return e.message();
    }
    return u"no error"_qs;
}

void checkError(const FormatUnderTest &format)
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(readError(format.read, text), message);
}

void addFixtureColumns()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("pois");
    QTest::addColumn<int>("skipped");
}

void checkFixture()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, pois);
    QFETCH(int, skipped);
    const LoadResult r = loadPath(dataFile(file));
    QCOMPARE(rowTexts(r), texts);
    QCOMPARE(describe(r), pois);
    QCOMPARE(r.skippedWithoutCoordinates, qsizetype(skipped));
    QVERIFY(inFileOrder(r));
}

void addWriteColumns()
{
    QTest::addColumn<LoadResult>("list");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QByteArray>("bytes");
}

void checkWrite(const FormatUnderTest &format)
{
    QFETCH(LoadResult, list);
    QFETCH(bool, withRows);
    QFETCH(QByteArray, bytes);
    const RowList *rows = withRows ? &list.rows : nullptr;
    // The folder does not exist and need not, as the name is only passed along. Its base name
    // matches the file saved below, so a format that writes the name into its document gives the
    // same bytes both times.
    QCOMPARE(format.format(u"/some/folder/favourites"_qs + format.extension, list.records, rows), bytes);

    // Saved through the format table over an existing, longer file: the
    // same bytes, the old ones gone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"favourites"_qs + format.extension);
    // The old content is 20000 bytes longer than the expected file: for 300 expected bytes, 20300
    // are on disk first. A writer that overwrote without truncating would leave a tail of x and
    // fail the comparison.
    QVERIFY(writeFile(path, QByteArray(bytes.size() + 20000, 'x')));
    const PoiFormat *table = formatForWriting(path);
    // Ends the check here when the extension has no writer, before the pointer is used.
    QVERIFY(table && table->writable());
    table->write(path, list.records, {poiBounds(list.records), false, writtenAt(), rows});
    QCOMPARE(readFile(path), bytes);
}

void addRoundTripColumns()
{
    QTest::addColumn<LoadResult>("list");
    QTest::addColumn<QStringList>("pois");
    QTest::addColumn<QStringList>("texts");
}

// Takes the expectation from the list itself, so it suits formats that keep everything in it; the
// longer form is for lists that come back changed.
void addRoundTripRow(const char *name, const LoadResult &list)
{
    addRoundTripRow(name, list, describe(list), rowTexts(list));
}

void addRoundTripRow(const char *name, const LoadResult &list, const QStringList &pois, const QStringList &texts)
{
    QTest::newRow(name) << list << pois << texts;
}

// Rows always go to the writer here, unlike in checkWrite. Both skip counts must be zero, so an
// entry that the reader drops from a file just written shows up even apart from the list
// comparison.
void checkRoundTrip(const FormatUnderTest &format)
{
    QFETCH(LoadResult, list);
    QFETCH(QStringList, pois);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"round"_qs + format.extension);
    const PoiFormat *table = formatForWriting(path);
    QVERIFY(table && table->writable());
    table->write(path, list.records, {poiBounds(list.records), false, writtenAt(), &list.rows});
    const LoadResult back = loadPath(path);
    QCOMPARE(describe(back), pois);
    QCOMPARE(rowTexts(back), texts);
    QVERIFY(back.usable && !back.damaged);
    QCOMPARE(back.skippedWithoutCoordinates, qsizetype(0));
    QCOMPARE(back.skippedEntries, qsizetype(0));
    QVERIFY(inFileOrder(back));
}

} // namespace testsupport
