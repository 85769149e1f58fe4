// Rows, records and the list commands that need no file: the binding of rows
// to records, ANSI conversion, coordinates, compare, copy, delete, sorting
// and renaming.
#include "core/AnsiCodec.h"
#include "core/CompareLists.h"
#include "core/ListCommands.h"
#include "core/PoiAppend.h"
#include "core/PoiBounds.h"
#include "core/PoiSide.h"
#include "tests/support/PoiTestSupport.h"
#include "core/PoiText.h"

#include <QTest>

using namespace quillmere;

using namespace testsupport;
using quillmere::LoadResult;
using quillmere::PoiSide;

namespace {

// The name order written down independently of the core: ASCII a-z folded
// to A-Z (nothing else), then UTF-16 code units, a shorter text first.
int referenceOrder(const QString &a, const QString &b)
{
    // The parameter is a copy, so the loop changes it in place and leaves the caller's text alone.
    // Subtracting 32 turns 'b' (98) into 'B' (66).
    const auto fold = [](QString s) {
        for (QChar &c : s)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        return s;
    };
    // The case-sensitive compare works on UTF-16 code units. After folding, "a" and "A" give 0,
    // while "_" (0x5F) comes after "Z" (0x5A).
    return QString::compare(fold(a), fold(b), Qt::CaseSensitive);
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds, and a slot without one runs once. The
// list tests build their input with resultOf and judge the outcome by what the rows show, by their
// check marks and by whether each row still belongs to its record.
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
        // Ł has no place in the code page and becomes a plain L, whereas ó survives as 0xF3. The
        // literal is split because "\xF3dz" would take the d as a further hex digit.
        QTest::newRow("best fit") << u"Łódź"_qs << QByteArray("L\xF3" "dz") << u"Lódz"_qs;
        QTest::newRow("no fit") << u"中"_qs << QByteArray("?") << u"?"_qs;
        // The emoji is two UTF-16 units, a surrogate pair, yet must give one question mark and not
        // two.
        QTest::newRow("beyond BMP") << u"a😀b"_qs << QByteArray("a?b") << u"a?b"_qs;
    }
    void ansiConversion()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ansi::fromUnicode(text), bytes);
        // Starts from the expected bytes, not from the result of the line above, so each direction
        // is tested on its own.
        QCOMPARE(ansi::toUnicode(bytes), shown);
    }

    void utf8Exact_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("exact");
        // Read only where "exact" is true. The other rows leave it empty because the output is not
        // checked after a refusal.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("Home") << true << QByteArray("Home");
        QTest::newRow("umlaut and euro") << QByteArray("M\xC3\xBCller \xE2\x82\xAC") << true
                                         << QByteArray("M\xFCller \x80");
        // These bytes are Ł. Best fit would give L, but that loses the letter, so the exact
        // conversion must refuse it and leave the row to keep the text.
        QTest::newRow("best fit needs the row's own text") << QByteArray("\xC5\x81") << false << QByteArray();
        QTest::newRow("beyond BMP") << QByteArray("\xF0\x9F\x98\x80") << false << QByteArray();
        // C0 AF would spell "/" in two bytes, a form UTF-8 forbids.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false << QByteArray();
        // E2 82 is the euro sign (E2 82 AC) without its last byte.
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
        LoadResult fast, general;
        appendUtf8Poi(fast.rows, fast.records, utf8, " 1 ", 0, 0);
        appendPoi(general.rows, general.records, QString::fromUtf8(utf8), u" 1 ", 0, 0);
        QCOMPARE(fast.records.at(0), general.records.at(0));
        QCOMPARE(rowTexts(fast), rowTexts(general));
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        // The counter is an int because an 8-bit one would wrap before reaching 256. The array
        // starts with a NUL, so both conversions must go by length and not stop at a terminator.
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QCOMPARE(ansi::fromUnicode(ansi::toUnicode(all)), all);
    }

    void coordinates_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("units");
        // Units are hundred-thousandths of a degree. 13.000025 gives 1300002.5, halfway between
        // two units, and the even neighbour 1300002 wins; in the next row 5212345.5 goes up to
        // 5212346 by the same rule.
        QTest::newRow("tie to even down") << 13.000025 << 1300002;
        QTest::newRow("tie to even up") << 52.123455 << 5212346;
        QTest::newRow("negative tie") << -4.000025 << -400002;
        // Cutting off the fraction of a product that falls a hair short of 489000 would give
        // 488999.
        QTest::newRow("not truncated") << 4.89 << 489000;
        QTest::newRow("10.000015") << 10.000015 << 1000002;
        // A value far outside the range must stop at the largest 32-bit int, since converting such
        // a double directly to int is undefined.
        QTest::newRow("saturates") << 1e30 << 2147483647;
    }
    void coordinates()
    {
        QFETCH(double, degrees);
        QFETCH(int, units);
        QCOMPARE(poi::fromDegrees(degrees), units);
        // Millionths lose their last digit towards zero: -123456.7 becomes -123456, not the nearer
        // -123457. This check does not use the data row and simply repeats with each one.
        QCOMPARE(poi::fromMillionths(-1234567), -123456);
    }

    void appendTrimsAndKeepsUnicodeText()
    {
        const LoadResult s = resultOf({{u"  Łódź \t"_qs, u" 7 "_qs}});
        // The row shows the full text while the record holds only the code page's version of it,
        // so the two differ here by design.
        QCOMPARE(s.rows.text(0, s.records), u"Łódź"_qs);
        QCOMPARE(s.rows.detail(0, s.records), u"7"_qs);
        QCOMPARE(s.records.at(0).name, QByteArray("L\xF3" "dz"));
        QCOMPARE(s.records.at(0).id, QByteArray("7"));
        QVERIFY(s.rows.checked(0));
    }

    void compareThreeRecords()
    {
        // A and B share P's name: all three end unchecked.
        PoiSide dump, pois;
        dump.replace(resultOf({{"Home", "1"}, {"Home", "2"}}));
        pois.replace(resultOf({{"Home"}}));
        CompareLists(dump.rows(), dump.list(), pois.rows(), pois.list());
        // One character per row in display order: "x" for checked, "-" for unchecked.
        QCOMPARE(checkMarks(dump), u"--"_qs);
        QCOMPARE(checkMarks(pois), u"-"_qs);
    }

    void compareRules_data()
    {
        QTest::addColumn<QStringList>("dumpNames");
        QTest::addColumn<QStringList>("dumpIds");
        QTest::addColumn<QStringList>("poiNames");
        QTest::addColumn<QStringList>("poiIds");
        QTest::addColumn<QString>("dumpChecks");
        QTest::addColumn<QString>("poiChecks");
        // Dump row A shares id 1 with the POI and row B shares its name, so no row on either side
        // stays checked.
        QTest::newRow("id wins over name") << QStringList{"A", "B"} << QStringList{"1", "2"} << QStringList{"B"}
                                           << QStringList{"1"} << "--" << "-";
        QTest::newRow("name counts when id unknown") << QStringList{"Home"} << QStringList{"9"}
                                                     << QStringList{"Home"} << QStringList{"5"} << "-" << "-";
        // Both ids are empty and the rows still count as different: an empty id must not pair with
        // another empty id.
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
        QList<Poi> dumpPois, poiPois;
        // The name list sets the count and the id list is read by the same index, so a data row
        // needs one id, possibly empty, for each name.
        for (int i = 0; i < dumpNames.size(); ++i)
            dumpPois.push_back({dumpNames[i], dumpIds[i]});
        for (int i = 0; i < poiNames.size(); ++i)
            poiPois.push_back({poiNames[i], poiIds[i]});
        PoiSide dump, pois;
        dump.replace(resultOf(dumpPois));
        pois.replace(resultOf(poiPois));
        CompareLists(dump.rows(), dump.list(), pois.rows(), pois.list());
        QTEST(checkMarks(dump), "dumpChecks");
        QTEST(checkMarks(pois), "poiChecks");
    }

    // With one list absent nothing has a partner: every row is checked.
    void compareWithOneListAbsentChecksAll_data()
    {
        QTest::addColumn<bool>("favouritesPresent");
        QTest::newRow("no POI list") << true;
        QTest::newRow("no favourites list") << false;
    }
    void compareWithOneListAbsentChecksAll()
    {
        QFETCH(bool, favouritesPresent);
        PoiSide dump, pois;
        // Only the chosen side is given a list. The other stays as constructed, which is what
        // makes it absent rather than empty.
        PoiSide &present = favouritesPresent ? dump : pois;
        present.replace(resultOf({{"A"}, {"B"}}));
        // New rows start out checked, so without this the test would pass even if the compare did
        // nothing.
        present.rows().setAllChecked(false);
        CompareLists(dump.rows(), dump.list(), pois.rows(), pois.list());
        QCOMPARE(checkMarks(present), u"xx"_qs);
    }

    void copyAppendsCheckedInDisplayOrder()
    {
        PoiSide dump, pois;
        dump.replace(resultOf({{"b", "1", 10, 20}, {"a", "2", 30, 40}, {"c", "3"}}));
        // Row numbers are display positions. This must come before the sort, though c is last
        // either way.
        dump.rows().setChecked(2, false);
        SortByName(dump.rows(), dump.records());
        pois.replace(resultOf({{"x"}}));
        QCOMPARE(copyChecked(dump.rows(), dump.records(), pois.rows(), pois.records()), qsizetype(2));
        // The sort put a before b, and the copies follow that order, not the order of loading.
        QCOMPARE(rowTexts(pois), (QStringList{"x", "a", "b"}));
        QCOMPARE(pois.records().at(1), (TPOIData{"a", "2", 30, 40}));
        // The copies arrive unchecked and x keeps its mark. The copied source rows lose theirs as
        // well, so the dump ends with none checked.
        QCOMPARE(checkMarks(pois), u"x--"_qs);
        QCOMPARE(checkMarks(dump), u"---"_qs);
        QVERIFY(rowsBound(pois));
    }

    void deleteKeepsBinding()
    {
        PoiSide s;
        s.replace(resultOf({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}));
        s.rows().setAllChecked(false);
        s.rows().setChecked(1, true);
        s.rows().setChecked(3, true);
        QCOMPARE(deleteChecked(s.rows(), s.records()), qsizetype(2));
        QCOMPARE(rowTexts(s), (QStringList{"A", "C", "E"}));
        QVERIFY(rowsBound(s));
        // E was record 4. With B and D gone it is record 2, and the tag of its row has to follow.
        QCOMPARE(s.rows().tag(2), qsizetype(2));
    }

    void deleteWhileSortedByName()
    {
        PoiSide s;
        s.replace(resultOf({{"d"}, {"b"}, {"e"}, {"a"}, {"c"}}));
        SortByName(s.rows(), s.records());
        s.rows().setAllChecked(false);
        // The rows now read a, b, c, d, e, while the load order was d, b, e, a, c. Deleting rows 0
        // and 3 therefore has to remove records 3 and 0.
        s.rows().setChecked(0, true); // a
        s.rows().setChecked(3, true); // d
        deleteChecked(s.rows(), s.records());
        QCOMPARE(rowTexts(s), (QStringList{"b", "c", "e"}));
        QVERIFY(rowsBound(s));
        SortByAppearance(s.rows());
        // Going back to the order of appearance gives b, e, c, which shows that the deletion kept
        // the load order of the survivors.
        QCOMPARE(rowTexts(s), (QStringList{"b", "e", "c"}));
    }

    // A row whose text the code page lacks keeps that text beside its
    // record; deleting rows before it must carry the text along.
    void deleteCarriesOwnTexts()
    {
        PoiSide s;
        s.replace(resultOf({{"A"}, {u"Łódź"_qs}, {"B"}, {u"中"_qs}}));
        s.rows().setAllChecked(false);
        s.rows().setChecked(0, true);
        s.rows().setChecked(2, true);
        deleteChecked(s.rows(), s.records());
        // The record of 中 holds just a question mark, so a text lost or left at its old index
        // would show up here.
        QCOMPARE(rowTexts(s), (QStringList{u"Łódź"_qs, u"中"_qs}));
        QVERIFY(rowsBound(s));
    }

    void sortByName()
    {
        PoiSide s;
        s.replace(resultOf({{u"b"_qs}, {u"A"_qs}, {u"_x"_qs}, {u"Ä"_qs}, {u"a"_qs}}));
        SortByName(s.rows(), s.records());
        QStringList t = rowTexts(s);
        // A and a are equal under the folded order, so either may come first.
        QVERIFY(t.mid(0, 2) == (QStringList{"A", "a"}) || t.mid(0, 2) == (QStringList{"a", "A"}));
        // Code unit order puts Ä (U+00C4) last, where a language's own sorting would place it near
        // A.
        QCOMPARE(t.mid(2), (QStringList{"b", "_x", "Ä"}));
    }

    void sortByNameFollowsTheNameOrder()
    {
        // Generated short names over an alphabet with folded pairs, the
        // characters just beside A-Z and a-z ([ ` {), accented letters that
        // must not fold, letters with and without a place in the code page,
        // a blank and a NUL: every neighbour pair must be in the order of
        // the rule written above, and the rows must stay bound.
        const QString alphabet = QString::fromUtf8("aAzZbB_[`{\xC3\xA9\xC3\x89\xC3\x84\xC5\x81 ") + QChar(0);
        PoiSide s;
        s.createEmpty();
        QStringList names;
        // A fixed seed makes the same names on each run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            seed = seed * 1103515245u + 12345u;
            // The shift leaves 16 bits, so the int cannot be negative and the length is 0 to 6.
            // Empty and repeated names are part of the test.
            const int length = int(seed >> 16) % 7;
            for (int k = 0; k < length; ++k) {
                seed = seed * 1103515245u + 12345u;
                name += alphabet.at(int(seed >> 16) % alphabet.size());
            }
            names << name;
            // appendRowAndRecord keeps the text untrimmed, as a rename does.
            appendRowAndRecord(s.rows(), s.records(), name, {}, TPOIData{ansi::fromUnicode(name), {}, 0, 0});
        }
        SortByName(s.rows(), s.records());
        QVERIFY(rowsBound(s));
        const QStringList t = rowTexts(s);
        // Checking neighbours is enough because the order is transitive. Zero is allowed since
        // many names are equal.
        for (int i = 1; i < t.size(); ++i)
            QVERIFY2(referenceOrder(t[i - 1], t[i]) <= 0, qPrintable(t[i - 1] + QStringLiteral(" > ") + t[i]));
        // The same names, each once per record: nothing lost or doubled.
        QStringList sortedNames = names, sortedTexts = t;
        // Any order would do here as long as both lists get the same one; the comparison then also
        // counts duplicates.
        sortedNames.sort();
        sortedTexts.sort();
        QCOMPARE(sortedTexts, sortedNames);
    }

    void nameTemplate_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("prefix") << "Fav: *" << "Home" << "Fav: Home";
        QTest::newRow("twice") << "* (*)" << "Home" << "Home (Home)";
        // Only the template's stars are replaced. A star that arrives with the name is left as it
        // is.
        QTest::newRow("star in name") << "*!" << "a*b" << "a*b!";
        QTest::newRow("no star") << "Fixed" << "Home" << "Fixed";
        QTest::newRow("empty") << "" << "Home" << "";
    }
    void nameTemplate()
    {
        QFETCH(QString, templ);
        QFETCH(QString, name);
        QTEST(applyNameTemplate(templ, name), "result");
    }

    void renameKeepsBlanksAndResorts()
    {
        PoiSide s;
        s.replace(resultOf({{"b"}, {"a"}}));
        s.setSortMode(1);
        // Row 1 is a, so b is the only row left to rename.
        s.rows().setChecked(1, false);
        // The leading blank of the template survives here, unlike in an append or an edit, which
        // trim. The row shows Ł and the record gets L.
        renameChecked(s.rows(), s.records(), u" * Ł");
        QCOMPARE(rowTexts(s), (QStringList{" b Ł", "a"}));
        QCOMPARE(s.records().at(0).name, QByteArray(" b L"));
    }

    void editRecordTrimsAndRounds()
    {
        PoiSide s;
        s.replace(resultOf({{"x"}}));
        editRecord(s.rows(), s.records(), 0, u"  Name  "_qs, 12.34567, -12.34567, u" id "_qs);
        QCOMPARE(s.records().at(0), (TPOIData{"Name", "id", 1234567, -1234567}));
        QCOMPARE(s.rows().text(0, s.records()), u"Name"_qs);
    }

    void bounds()
    {
        // Each record supplies one minimum and one maximum, so the two coordinates must be tracked
        // separately.
        const LoadResult s = resultOf({{"a", {}, -500000, 10}, {"b", {}, 300000, -20}});
        QCOMPARE(poiBounds(s.records), (PoiBounds{-500000, 300000, -20, 10}));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRows)
#include "tst_core_rows.moc"
