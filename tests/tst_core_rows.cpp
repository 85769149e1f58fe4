// Rows, records and the list commands that need no file: the binding of rows
// to records, ANSI conversion, coordinates, compare, copy, delete, sorting
// and renaming.
#include "AnsiCodec.h"
#include "ListCommands.h"
#include "PoiAppend.h"
#include "PoiBounds.h"
#include "PoiFormats.h"
#include "PoiText.h"

#include <QTest>

namespace {

struct Side {
    TPOIList list;
    TRowList rows;
    void add(const QString &name, const QString &id = {}, qint32 lon = 0, qint32 lat = 0)
    {
        appendPoi(rows, list, name, id, lon, lat);
    }
    QStringList texts() const
    {
        QStringList out;
        for (qsizetype i = 0; i < rows.count(); ++i)
            out << rows.text(i, list);
        return out;
    }
    QString checks() const
    {
        QString out;
        for (qsizetype i = 0; i < rows.count(); ++i)
            out += rows.checked(i) ? u'x' : u'-';
        return out;
    }
    // Every row's Tag is its record's index and shows that record.
    bool bound() const
    {
        if (rows.count() != list.count())
            return false;
        std::vector<bool> seen(std::size_t(list.count()), false);
        for (qsizetype i = 0; i < rows.count(); ++i) {
            const qsizetype t = rows.tag(i);
            if (t < 0 || t >= list.count() || seen[std::size_t(t)])
                return false;
            seen[std::size_t(t)] = true;
        }
        return true;
    }
};

} // namespace

class TestRows : public QObject {
    Q_OBJECT

private slots:
    void ansiConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("umlaut") << u"Müller"_qs << QByteArray("M\xFCller") << u"Müller"_qs;
        QTest::newRow("euro") << u"5 €"_qs << QByteArray("5 \x80") << u"5 €"_qs;
        QTest::newRow("best fit") << u"Łódź"_qs << QByteArray("L\xF3" "dz") << u"Lódz"_qs;
        QTest::newRow("no fit") << u"中"_qs << QByteArray("?") << u"?"_qs;
        QTest::newRow("beyond BMP") << u"a😀b"_qs << QByteArray("a?b") << u"a?b"_qs;
    }
    void ansiConversion()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ansi::fromUnicode(text), bytes);
        QCOMPARE(ansi::toUnicode(bytes), shown);
    }

    void utf8Exact_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("Home") << true << QByteArray("Home");
        QTest::newRow("umlaut and euro") << QByteArray("M\xC3\xBCller \xE2\x82\xAC") << true
                                         << QByteArray("M\xFCller \x80");
        QTest::newRow("best fit needs the row's own text") << QByteArray("\xC5\x81") << false << QByteArray();
        QTest::newRow("beyond BMP") << QByteArray("\xF0\x9F\x98\x80") << false << QByteArray();
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false << QByteArray();
        QTest::newRow("cut sequence") << QByteArray("a\xE2\x82") << false << QByteArray();
    }
    void utf8Exact()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(bool, exact);
        QByteArray out;
        QCOMPARE(ansi::fromUtf8Exact(utf8, out), exact);
        if (exact)
            QTEST(out, "bytes");
        // Either way the row and record equal those of the general append.
        Side fast, general;
        appendUtf8Poi(fast.rows, fast.list, utf8, " 1 ", 0, 0);
        appendPoi(general.rows, general.list, QString::fromUtf8(utf8), u" 1 ", 0, 0);
        QCOMPARE(fast.list.at(0), general.list.at(0));
        QCOMPARE(fast.texts(), general.texts());
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QCOMPARE(ansi::fromUnicode(ansi::toUnicode(all)), all);
    }

    void coordinates_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("units");
        QTest::newRow("tie to even down") << 13.000025 << 1300002;
        QTest::newRow("tie to even up") << 52.123455 << 5212346;
        QTest::newRow("negative tie") << -4.000025 << -400002;
        QTest::newRow("not truncated") << 4.89 << 489000;
        QTest::newRow("10.000015") << 10.000015 << 1000002;
        QTest::newRow("saturates") << 1e30 << 2147483647;
    }
    void coordinates()
    {
        QFETCH(double, degrees);
        QFETCH(int, units);
        QCOMPARE(poi::fromDegrees(degrees), units);
        QCOMPARE(poi::fromMillionths(-1234567), -123456);
    }

    void appendTrimsAndKeepsUnicodeText()
    {
        Side s;
        s.add(u"  Łódź \t"_qs, u" 7 "_qs);
        QCOMPARE(s.rows.text(0, s.list), u"Łódź"_qs);
        QCOMPARE(s.rows.detail(0, s.list), u"7"_qs);
        QCOMPARE(s.list.at(0).name, QByteArray("L\xF3" "dz"));
        QCOMPARE(s.list.at(0).id, QByteArray("7"));
        QVERIFY(s.rows.checked(0));
    }

    void compareThreeRecords()
    {
        // A and B share P's name: all three end unchecked.
        Side dump, pois;
        dump.add("Home", "1");
        dump.add("Home", "2");
        pois.add("Home");
        CompareLists(dump.rows, &dump.list, pois.rows, &pois.list);
        QCOMPARE(dump.checks(), u"--"_qs);
        QCOMPARE(pois.checks(), u"-"_qs);
    }

    void compareRules_data()
    {
        QTest::addColumn<QStringList>("dumpNames");
        QTest::addColumn<QStringList>("dumpIds");
        QTest::addColumn<QStringList>("poiNames");
        QTest::addColumn<QStringList>("poiIds");
        QTest::addColumn<QString>("dumpChecks");
        QTest::addColumn<QString>("poiChecks");
        QTest::newRow("id wins over name") << QStringList{"A", "B"} << QStringList{"1", "2"} << QStringList{"B"}
                                           << QStringList{"1"} << "--" << "-";
        QTest::newRow("name counts when id unknown") << QStringList{"Home"} << QStringList{"9"}
                                                     << QStringList{"Home"} << QStringList{"5"} << "-" << "-";
        QTest::newRow("case matters") << QStringList{"home"} << QStringList{""} << QStringList{"Home"}
                                      << QStringList{""} << "x" << "x";
        QTest::newRow("missing stays checked") << QStringList{"A", "B", "C"} << QStringList{"", "", ""}
                                               << QStringList{"B"} << QStringList{""} << "x-x" << "-";
    }
    void compareRules()
    {
        QFETCH(QStringList, dumpNames);
        QFETCH(QStringList, dumpIds);
        QFETCH(QStringList, poiNames);
        QFETCH(QStringList, poiIds);
        Side dump, pois;
        for (int i = 0; i < dumpNames.size(); ++i)
            dump.add(dumpNames[i], dumpIds[i]);
        for (int i = 0; i < poiNames.size(); ++i)
            pois.add(poiNames[i], poiIds[i]);
        CompareLists(dump.rows, &dump.list, pois.rows, &pois.list);
        QTEST(dump.checks(), "dumpChecks");
        QTEST(pois.checks(), "poiChecks");
    }

    void compareWithoutPoiListChecksAll()
    {
        Side dump, pois;
        dump.add("A");
        dump.rows.setAllChecked(false);
        CompareLists(dump.rows, &dump.list, pois.rows, nullptr);
        QCOMPARE(dump.checks(), u"x"_qs);
    }

    void copyAppendsCheckedInDisplayOrder()
    {
        Side dump, pois;
        dump.add("b", "1", 10, 20);
        dump.add("a", "2", 30, 40);
        dump.add("c", "3");
        dump.rows.setChecked(2, false);
        SortByName(dump.rows, dump.list);
        pois.add("x");
        QCOMPARE(CopyChecked(dump.rows, dump.list, pois.rows, pois.list), qsizetype(2));
        QCOMPARE(pois.texts(), (QStringList{"x", "a", "b"}));
        QCOMPARE(pois.list.at(1), (TPOIData{"a", "2", 30, 40}));
        QCOMPARE(pois.checks(), u"x--"_qs);
        QCOMPARE(dump.checks(), u"---"_qs);
        QVERIFY(pois.bound());
    }

    void deleteKeepsBinding()
    {
        Side s;
        for (const char *n : {"A", "B", "C", "D", "E"})
            s.add(n);
        s.rows.setAllChecked(false);
        s.rows.setChecked(1, true);
        s.rows.setChecked(3, true);
        QCOMPARE(DeleteChecked(s.rows, s.list), qsizetype(2));
        QCOMPARE(s.texts(), (QStringList{"A", "C", "E"}));
        QVERIFY(s.bound());
        QCOMPARE(s.rows.tag(2), qsizetype(2));
    }

    void deleteWhileSortedByName()
    {
        Side s;
        for (const char *n : {"d", "b", "e", "a", "c"})
            s.add(n);
        SortByName(s.rows, s.list);
        s.rows.setAllChecked(false);
        s.rows.setChecked(0, true); // a
        s.rows.setChecked(3, true); // d
        DeleteChecked(s.rows, s.list);
        QCOMPARE(s.texts(), (QStringList{"b", "c", "e"}));
        QVERIFY(s.bound());
        SortByAppearance(s.rows);
        QCOMPARE(s.texts(), (QStringList{"b", "e", "c"}));
    }

    void sortByName()
    {
        Side s;
        for (const QString &n : {u"b"_qs, u"A"_qs, u"_x"_qs, u"Ä"_qs, u"a"_qs})
            s.add(n);
        SortByName(s.rows, s.list);
        QStringList t = s.texts();
        QVERIFY(t.mid(0, 2) == (QStringList{"A", "a"}) || t.mid(0, 2) == (QStringList{"a", "A"}));
        QCOMPARE(t.mid(2), (QStringList{"b", "_x", "Ä"}));
        QVERIFY(CompareNames(u"ab", u"abc") < 0);
        QCOMPARE(CompareNames(u"abc", u"ABC"), 0);
    }

    void sortByNameAgreesWithTheComparison()
    {
        // Short names over an alphabet with folded pairs, characters between
        // Z and a, non-ASCII letters with and without a place in the code
        // page, and a NUL: every neighbour pair must be in order.
        const QString alphabet = QString::fromUtf8("aAbB_\xC3\x84\xC5\x81 ") + QChar(0);
        Side s;
        quint32 seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            seed = seed * 1103515245u + 12345u;
            const int length = int(seed >> 16) % 7;
            for (int k = 0; k < length; ++k) {
                seed = seed * 1103515245u + 12345u;
                name += alphabet.at(int(seed >> 16) % alphabet.size());
            }
            // appendRowAndRecord keeps the text untrimmed, as a rename does.
            appendRowAndRecord(s.rows, s.list, name, {}, TPOIData{ansi::fromUnicode(name), {}, 0, 0});
        }
        SortByName(s.rows, s.list);
        QVERIFY(s.bound());
        const QStringList t = s.texts();
        for (int i = 1; i < t.size(); ++i)
            QVERIFY2(CompareNames(t[i - 1], t[i]) <= 0, qPrintable(t[i - 1] + QStringLiteral(" > ") + t[i]));
    }

    void nameTemplate_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("prefix") << "Fav: *" << "Home" << "Fav: Home";
        QTest::newRow("twice") << "* (*)" << "Home" << "Home (Home)";
        QTest::newRow("star in name") << "*!" << "a*b" << "a*b!";
        QTest::newRow("no star") << "Fixed" << "Home" << "Fixed";
        QTest::newRow("empty") << "" << "Home" << "";
    }
    void nameTemplate()
    {
        QFETCH(QString, templ);
        QFETCH(QString, name);
        QTEST(ApplyNameTemplate(templ, name), "result");
    }

    void renameKeepsBlanksAndResorts()
    {
        Side s;
        s.add("b");
        s.add("a");
        s.rows.Tag = 1;
        s.rows.setChecked(1, false);
        RenameChecked(s.rows, s.list, u" * Ł");
        QCOMPARE(s.texts(), (QStringList{" b Ł", "a"}));
        QCOMPARE(s.list.at(0).name, QByteArray(" b L"));
    }

    void editRecordTrimsAndRounds()
    {
        Side s;
        s.add("x");
        EditRecord(s.rows, s.list, 0, u"  Name  "_qs, 12.34567, -12.34567, u" id "_qs);
        QCOMPARE(s.list.at(0), (TPOIData{"Name", "id", 1234567, -1234567}));
        QCOMPARE(s.rows.text(0, s.list), u"Name"_qs);
    }

    void bounds()
    {
        Side s;
        s.add("a", {}, -500000, 10);
        s.add("b", {}, 300000, -20);
        QCOMPARE(PoiBounds(s.list), (TPOIBounds{-500000, 300000, -20, 10}));
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("dumpSide");
        QTest::addColumn<int>("poiSide");
        QTest::newRow("ov2") << "/a/b.OV2" << int(TFileKind::Ov2) << int(TFileKind::Ov2);
        QTest::newRow("json") << "/a/b.JSON" << int(TFileKind::Dump) << int(TFileKind::Unknown);
        QTest::newRow("gz") << "/a/b.tar.gz" << int(TFileKind::Dump) << int(TFileKind::Unknown);
        QTest::newRow("gpx") << "b.Gpx" << int(TFileKind::Gpx) << int(TFileKind::Gpx);
        QTest::newRow("dot in folder") << "/a.ov2/b" << int(TFileKind::Unknown) << int(TFileKind::Unknown);
        QTest::newRow("csv") << "b.csv" << int(TFileKind::Unknown) << int(TFileKind::Unknown);
    }
    void extensions()
    {
        QFETCH(QString, file);
        QTEST(int(DumpSideKind(file)), "dumpSide");
        QTEST(int(PoiSideKind(file)), "poiSide");
    }
};

QTEST_GUILESS_MAIN(TestRows)
#include "tst_core_rows.moc"
