// Files made to hurt the readers: compression bombs, JSON nested beyond any
// parser's stack, GPX documents with entity bombs and external entities,
// malformed deleted records, huge names, names with characters XML forbids.
// Each has one clear outcome. (Random bytes are the fuzz targets' work.)
#include "core/AnsiCodec.h"
#include "core/formats/dump/DumpReader.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/PoiTestSupport.h"
#include "core/QuillmereError.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <zlib.h>

using namespace testsupport;
using namespace quillmere;

namespace {

const QString kHostile = QStringLiteral(QUILLMERE_TEST_DATA "/hostile/");
const QDateTime kTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC);

// gzip (windowBits 31) or zlib (15) data of `plain`; with `finish` false the
// stream is flushed but never ended, like a bomb cut off anywhere.
QByteArray deflate(const QByteArray &plain, int windowBits, bool finish = true)
{
    z_stream s{};
    if (deflateInit2(&s, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&s, uLong(plain.size()))) + 64, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    s.avail_in = uInt(plain.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = ::deflate(&s, finish ? Z_FINISH : Z_SYNC_FLUSH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return rc == (finish ? Z_STREAM_END : Z_OK) ? out : QByteArray();
}

// A JSON string literal of `s`.
QByteArray jsonString(const QString &s)
{
    QByteArray out = "\"";
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\')
            out += '\\';
        if (c.unicode() < 0x20)
            out += QByteArray("\\u00") + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
        else
            out += QString(c).toUtf8();
    }
    return out + "\"";
}

LoadResult parseGpx(const QByteArray &xml) { return readGpx(xml, QStringLiteral("hostile.gpx")); }

LoadResult load(const QString &path) { return loadFile(*formatForReading(path, ListSide::Pois), path); }

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

private slots:
    // ---- .gz: the inflated size is capped; the cap is checked while
    // inflating, so a bomb costs at most the cap in memory and time.
    void inflateStopsAtTheCap_data()
    {
        QTest::addColumn<QByteArray>("compressed");
        QTest::addColumn<qsizetype>("inflated"); // -1: must be refused
        const qsizetype mib = qsizetype(1) << 20;
        QTest::newRow("2 MiB of zeros, gzip") << deflate(QByteArray(2 * mib, '\0'), 31) << qsizetype(-1);
        QTest::newRow("2 MiB of zeros, zlib") << deflate(QByteArray(2 * mib, '\0'), 15) << qsizetype(-1);
        QTest::newRow("one byte over") << deflate(QByteArray(mib + 1, ' '), 31) << qsizetype(-1);
        QTest::newRow("exactly the cap") << deflate(QByteArray(mib, ' '), 31) << mib;
        // Never ending: the cap, not a "truncated" verdict, must stop it.
        QTest::newRow("endless stream") << deflate(QByteArray(4 * mib, '{'), 31, false) << qsizetype(-1);
    }
    void inflateStopsAtTheCap()
    {
        QFETCH(QByteArray, compressed);
        QFETCH(qsizetype, inflated);
        QVERIFY(!compressed.isEmpty());
        const qsizetype cap = qsizetype(1) << 20;
        try {
            const QByteArray out = inflateDump(compressed, QStringLiteral("bomb.gz"), cap);
            QCOMPARE(out.size(), inflated);
        } catch (const QuillmereError &e) {
            QVERIFY2(inflated < 0, qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"bomb.gz") && e.message().contains(u"larger than 1 MiB"),
                     qPrintable(e.message()));
        }
    }

    // ---- JSON nested 100,000 deep is no JSON to the reader: not usable,
    // no rows, no error, and above all no stack overflow.
    void deepJsonIsNoJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        const int depth = 100000;
        QTest::newRow("arrays") << QByteArray(depth, '[') + QByteArray(depth, ']');
        QByteArray objects = QByteArray("{\"a\":").repeated(depth) + "1" + QByteArray(depth, '}');
        QTest::newRow("objects") << objects;
        QTest::newRow("inside a favourite")
            << "{\"favorites\":{\"favorites\":[{\"removed\":false,\"favorite\":" + objects + "}]}}";
        QTest::newRow("never closed") << QByteArray(depth, '[');
        // Behind a value that simdjson refuses, the grammar pass decides:
        // the same limit, and no recursion either.
        QTest::newRow("arrays behind 1e400") << "[1e400," + QByteArray(depth, '[') + QByteArray(depth + 1, ']');
        QTest::newRow("objects behind a lone surrogate")
            << "{\"\\ud83d\":1,\"b\":" + objects + "}";
        QTest::newRow("never closed, behind an integer beyond 64 bits")
            << "[123456789012345678901234567890," + QByteArray(depth, '[');
        // Many prefixes of a clean-up and no comma after them, on one line:
        // the clean-up must stay linear.
        QTest::newRow("clean-up prefixes without comma")
            << "{\"a\":" + QByteArray(" com.tomtom.gor.services").repeated(depth);
    }
    void deepJsonIsNoJson()
    {
        QFETCH(QByteArray, json);
        const LoadResult r = readDump(json, QStringLiteral("deep.json"));
        QVERIFY(!r.usable);
        QCOMPARE(r.records.count(), 0);
        QCOMPARE(r.rows.count(), 0);
    }

    // ---- GPX: a DTD is never read, so neither the entity bomb nor the
    // external entities (a file, a URL, an external DTD) are expanded or
    // fetched; their references stay as literal text.
    // A DTD may declare entities that read local files, fetch from the
    // network or grow exponentially. The reader refuses any entity
    // declaration, before anything is expanded or fetched, with a clear error.
    void gpxEntityDeclarationsAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::newRow("external entities") << "external-entity.gpx" << 3;
        QTest::newRow("billion laughs") << "billion-laughs.gpx" << 3;
    }
    void gpxEntityDeclarationsAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString secret = dir.filePath(QStringLiteral("secret.txt"));
        QVERIFY(writeFile(secret, "SECRET-MARKER-7f3a"));
        QByteArray xml = readFile(kHostile + file);
        QVERIFY(!xml.isEmpty());
        xml.replace("@SECRET@", QUrl::fromLocalFile(secret).toEncoded());
        const QString path = dir.filePath(file);
        QVERIFY(writeFile(path, xml));
        try {
            load(path);
            QFAIL("the entity declaration was accepted");
        } catch (const QuillmereError &e) {
            QVERIFY2(e.message().contains(u"declares an entity"_qs), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"(line %1,"_qs.arg(line)), qPrintable(e.message()));
            QVERIFY(!e.message().contains(u"SECRET-MARKER"_qs));
        }
    }

    // Without a declaration an entity reference is an error too, also when
    // an external DTD might have declared it: that DTD is never read.
    void gpxUndeclaredEntityBehindExternalDtd()
    {
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx SYSTEM \"http://127.0.0.1:9/x.dtd\">\n"
                               "<gpx><wpt><name>&secret;</name></wpt></gpx>";
        QVERIFY_THROWS_EXCEPTION(QuillmereError, parseGpx(xml));
        const QByteArray plain = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx SYSTEM \"http://127.0.0.1:9/x.dtd\">\n"
                                 "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt></gpx>";
        QCOMPARE(describe(parseGpx(plain)), QStringList{"A||200000|100000"});
    }

    // ---- Deleted records whose L cannot be right: treated as damage, and
    // reading goes on at the next simple POI record.
    void malformedDeletedRecords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("pois");
        QTest::addColumn<bool>("damaged");
        const QStringList both{"Before|b-1|100|200", "After||300|400"};
        QTest::newRow("L = 0") << "deleted-l0.ov2" << both << true;
        QTest::newRow("L = 4") << "deleted-l4.ov2" << both << true;
        QTest::newRow("L = 2^32 - 1") << "deleted-lmax.ov2" << QStringList{"Before|b-1|100|200"} << false;
    }
    void malformedDeletedRecords()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, pois);
        QFETCH(bool, damaged);
        const LoadResult r = load(kHostile + file);
        QCOMPARE(describe(r), pois);
        QCOMPARE(r.damaged, damaged);
    }

    // ---- Names and IDs of 100,000 bytes come through every reader and
    // back through every writer whole.
    void hugeNames_data()
    {
        QTest::addColumn<QString>("format");
        for (const char *f : {"ov2", "gpx", "dump"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void hugeNames()
    {
        QFETCH(QString, format);
        QByteArray name(100000, Qt::Uninitialized);
        const QByteArray alphabet = "Caf\xE9 & <Bar> \x80\"'";
        for (qsizetype i = 0; i < name.size(); ++i)
            name[i] = alphabet[i % alphabet.size()];
        name.back() = 'z'; // nothing to trim
        const QByteArray id = QByteArray("id-").repeated(33333) + "z";
        PoiList written;
        written.append({name, id, -12574, 5251627});

        LoadResult read;
        if (format == u"ov2") {
            read = readOv2(formatOv2(written, poiBounds(written), false));
        } else if (format == u"gpx") {
            read = readGpx(formatGpx(QStringLiteral("huge.gpx"), written, poiBounds(written), kTime),
                           QStringLiteral("huge.gpx"));
            written.set(0, name, id, -12574, 5251630); // 6 significant digits
        } else {
            const QByteArray json = "{\"favorites\":{\"favorites\":[{\"removed\":false,\"favorite\":{\"name\":" +
                                    jsonString(ansi::toUnicode(name)) + ",\"id\":\"" + id +
                                    "\",\"location\":{\"longitude\":-125740,\"latitude\":52516270}}}]}}";
            read = readDump(json, QStringLiteral("huge.json"));
            QVERIFY(read.usable);
        }
        QCOMPARE(read.rows.count(), 1);
        QCOMPARE(read.records.count(), 1);
        QCOMPARE(read.records.at(0).name.size(), name.size());
        QVERIFY(read.records.at(0) == written.at(0));
    }

    // ---- Characters XML 1.0 forbids: the GPX writer drops them (C0
    // controls other than tab, LF and CR), keeps everything else, and its
    // output always reads back; line ends inside a name survive the XML
    // parser's line-end normalisation.
    void gpxNamesWithForbiddenCharacters_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        QByteArray c0;
        for (int c = 1; c < 0x20; ++c)
            c0 += char(c);
        QTest::newRow("all C0 controls") << "A" + c0 + "B" << QByteArray("A\t\n\rB");
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("ab");
        QTest::newRow("line ends") << QByteArray("a\rb\r\nc\nd\n\re") << QByteArray("a\rb\r\nc\nd\n\re");
        QTest::newRow("DEL and the C1 bytes") << QByteArray("x\x7F\x81\x8D\x8F\x90\x9Dy")
                                              << QByteArray("x\x7F\x81\x8D\x8F\x90\x9Dy");
        QTest::newRow("only controls") << QByteArray("\x01\x02\x1B") << QByteArray();
        QTest::newRow("controls before a blank") << QByteArray("\x01 a \x02") << QByteArray("a");
    }
    void gpxNamesWithForbiddenCharacters()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        PoiList written;
        written.append({name, name, 100000, 200000});
        const QByteArray doc = formatGpx(QStringLiteral("forbidden.gpx"), written, poiBounds(written), kTime);
        const LoadResult out = parseGpx(doc);
        QCOMPARE(out.rows.count(), 1);
        QCOMPARE(out.records.at(0).name, expected);
        QCOMPARE(out.records.at(0).id, expected);
    }
};

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_core_hostile.moc"
