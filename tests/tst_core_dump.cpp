// The MyDrive dump reader: the five entry forms and the kinds of their
// fields, the clean-ups of older dumps, gzip and zlib files, and the errors.
#include "core/formats/dump/DumpJson.h"
#include "core/formats/dump/DumpReader.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/PoiTestSupport.h"
#include "core/QuillmereError.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <optional>

using namespace testsupport;
using namespace quillmere;

namespace {

// This name goes to readDump and inflateDump along with bytes held in memory. The error tests look
// for it in the exception's message.
const QString kName = QStringLiteral("backup.json");

// One line per row: Text|Detail|long|lat. A row's Text and Detail may differ
// from its record (a stored entry shows its key untrimmed).
QStringList lines(const LoadResult &r)
{
    // The rows are flattened to plain strings, so one QCOMPARE against a QStringList checks count,
    // order, text and coordinates together.
    QStringList out;
    for (qsizetype i = 0; i < r.rows.count(); ++i) {
        // A row's tag is the index of its record. Rows and records must not be paired by position.
        const auto p = r.records.at(r.rows.tag(i));
        // Text and Detail go in by one arg call, so a marker inside Text is not replaced by
        // Detail. The two later calls fill the lowest markers left, %3 with the longitude and then
        // %4 with the latitude.
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.rows.text(i, r.records), r.rows.detail(i, r.records))
                   .arg(p.lon)
                   .arg(p.lat);
    }
    return out;
}

// The macro must expand to a string literal, because it is joined to "/dump/" by literal
// concatenation at compile time.
QString data(const QString &name) { return QStringLiteral(QUILLMERE_TEST_DATA "/dump/") + name; }

// Reads through formatForReading and loadFile instead of calling readDump directly. The chosen
// format is dereferenced unchecked, so pass only paths for which one is found.
LoadResult loadDump(const QString &path) { return loadFile(*formatForReading(path, ListSide::Favourites), path); }

// `members` is pasted unchanged as the content of the inner array. A caller with several entries
// writes the commas between them.
QByteArray favourite(const char *members) { return QByteArray(R"({"favorites":{"favorites":[)") + members + "]}}"; }

// A complete entry that is kept. Its 10 and 20 millionths become 1 and 2, hence the row "A|a|1|2"
// in many tests below.
const char *const kFavA =
    R"({"removed":false,"favorite":{"id":"a","name":"A","location":{"longitude":10,"latitude":20}}})";

// One favourite whose field `field` is written as `value`.
QByteArray favouriteWith(const char *removed, const char *name, const char *lon, const char *lat)
{
    // The arguments are raw JSON, so a string value brings its own quotes. The ID is written " f1
    // " with spaces, so each row expecting "f1" also checks that IDs are trimmed.
    return favourite(QByteArray(R"({"removed":)") + removed + R"(,"favorite":{"id":" f1 ","name":)" + name +
                     R"(,"location":{"longitude":)" + lon + R"(,"latitude":)" + lat + "}}}");
}

// A favourite whose name, ID and longitude are written as given, with
// `extra` (a member and its comma) before "favorite".
QByteArray favouriteOf(const QByteArray &name, const QByteArray &id, const QByteArray &lon, const QByteArray &extra = {})
{
    // The latitude is fixed at 20, so rows that are kept end in "|2". `extra` sits beside
    // "favorite", where the reader takes only "removed", so its value must not affect the entry.
    return favourite(R"({"removed":false,)" + extra + R"("favorite":{"id":)" + id + R"(,"name":)" + name +
                     R"(,"location":{"longitude":)" + lon + R"(,"latitude":20}}})");
}

// Values that RFC 8259 allows and simdjson refuses (numbers beyond its
// range, lone surrogates), or reads without their text (-0, 1e-400).
struct Unusual {
    const char *label;
    // Inserted into the dump as written, so strings include their quotes and escapes.
    QByteArray json;
    QString text;                 // as a name or ID: its JSON text, a lone surrogate as "?"
    std::optional<qint32> lon;    // as a longitude in millionths, in 0.00001 degrees; none: ignored
    std::optional<qint32> lat;    // as a latitude in degrees, in 0.00001 degrees; none: ignored
};

QList<Unusual> unusualValueTable()
{
    // Degrees too large for the field are held at the 32-bit limits, while millionths out of range
    // drop the entry: 1e400 gives latitude 2147483647, but no row as a longitude.
    const qint32 max = std::numeric_limits<qint32>::max(), min = std::numeric_limits<qint32>::min();
    // The surrogate pair is the counter-example: it reads as one character, U+1F600, so only
    // unpaired halves become "?". As millionths -0 counts as an integer and gives 0, but -0.0 has
    // a fraction and is refused; as degrees both give 0.
    return {
        {"integer beyond 64 bits", "123456789012345678901234567890", u"123456789012345678901234567890"_qs,
         std::nullopt, max},
        {"negative integer beyond 64 bits", "-18446744073709551616", u"-18446744073709551616"_qs, std::nullopt, min},
        {"1e400", "1e400", u"1e400"_qs, std::nullopt, max},
        {"-1e400", "-1e400", u"-1e400"_qs, std::nullopt, min},
        {"1e-400", "1e-400", u"1e-400"_qs, std::nullopt, 0},
        {"lone high surrogate", R"("a\ud83d")", u"a?"_qs, std::nullopt, std::nullopt},
        {"lone low surrogate", R"("\ude00b")", u"?b"_qs, std::nullopt, std::nullopt},
        {"high surrogate before another escape", R"("\ud83d\u0041")", u"?A"_qs, std::nullopt, std::nullopt},
        {"surrogate pair", R"("\ud83d\ude00")", u"\U0001F600"_qs, std::nullopt, std::nullopt},
        {"-0", "-0", u"-0"_qs, 0, 0},
        {"-0.0", "-0.0", u"-0.0"_qs, std::nullopt, 0},
    };
}

QByteArray place(const QByteArray &latLon)
{
    // locationInfo is closed here while mapLocation stays open, so that the coordinates can follow
    // as its next member.
    QByteArray p = R"({"places":[{"id":"p","mapLocation":{"locationInfo":{"customName":"P"})";
    // A null array leaves the member out, and the text "null" writes a JSON null. The two cases
    // are tested separately, so the check must be isNull and not isEmpty.
    if (!latLon.isNull())
        p += QByteArray(R"(,"pointLatLon":)") + latLon;
    return p + "}}]}";
}

QByteArray stored(const char *store, const char *key, const char *name)
{
    // The fixed coordinates show truncation: -1234567 becomes -123456 and 7 becomes 0. `key` and
    // `name` go between quotes already present, so they may hold JSON escapes but no bare quote.
    return QByteArray(R"({"stores":{")") + store + R"(":{")" + key +
           R"(":{"removed":false,"value":{"metadata":{"name":")" + name +
           R"("},"location":{"pointPosition":{"longitude":-1234567,"latitude":7}}}}}}})";
}

} // namespace

// Feeds dumps to the reader and compares the outcome as text rows. Slots with a matching _data
// slot run once per table row, and the class has no members, so tests share nothing but the
// constants and helpers above. Most call readDump on bytes in memory, several with both DumpWalk
// values, which must agree; files and sample go through loadDump, and two others test the
// unpacking and buffer steps before parsing. Three outcomes are told apart: a usable result, an
// unusable one returned without an exception, and a thrown QuillmereError.
class TestDump : public QObject {
    Q_OBJECT

private slots:
    void entries_data()
    {
        // Column names and types must match the QFETCH lines in entries. Qt Test pairs them at run
        // time, so a mismatch is a test failure and not a compile error.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        const QStringList none;
        // -1234567 / 10 toward zero is -123456; rounding to nearest would give -123457.
        const QStringList f1{u"Müller|f1|-123456|5237000"_qs};

        // Favourites: "removed" must be the boolean false; the coordinates
        // are integers in millionths, divided by 10 toward zero.
        QTest::newRow("favourite") << favouriteWith("false", R"(" Müller ")", "-1234567", "52370000") << f1;
        QTest::newRow("removed true") << favouriteWith("true", R"("Müller")", "1", "1") << none;
        QTest::newRow("removed as string") << favouriteWith(R"("false")", R"("Müller")", "1", "1") << none;
        QTest::newRow("removed absent")
            << favourite(R"({"favorite":{"id":"a","name":"A","location":{"longitude":1,"latitude":1}}})") << none;
        // 52370000.0 is a whole number, but the spelling decides: a fraction or exponent drops the
        // entry, while the dump as a whole stays usable.
        QTest::newRow("fraction") << favouriteWith("false", R"("M")", "1", "52370000.0") << none;
        QTest::newRow("exponent") << favouriteWith("false", R"("M")", "1", "5.237e7") << none;
        QTest::newRow("quoted integer") << favouriteWith("false", R"("M")", "1", R"("52370000")") << none;
        // The range applies before the division. 2147483648 is one above the 32-bit maximum and is
        // refused, although a tenth of it would fit.
        QTest::newRow("beyond 32 bits") << favouriteWith("false", R"("M")", "1", "2147483648") << none;
        QTest::newRow("32-bit minimum") << favouriteWith("false", R"("M")", "1", "-2147483648")
                                        << QStringList{u"M|f1|0|-214748364"_qs};
        // The latitude 19 becomes 1, again by truncation and not by rounding to 2.
        QTest::newRow("minus zero") << favouriteWith("false", R"("M")", "-0", "19") << QStringList{u"M|f1|0|1"_qs};
        QTest::newRow("minus zero point zero") << favouriteWith("false", R"("M")", "-0.0", "19") << none;
        // A name given as another JSON value: its JSON text, as written.
        QTest::newRow("name 1.50") << favouriteWith("false", "1.50", "1", "1") << QStringList{u"1.50|f1|0|0"_qs};
        // The capital E and the plus sign must survive, so the name cannot be produced by
        // formatting a parsed number.
        QTest::newRow("name 1E+2") << favouriteWith("false", "1E+2", "1", "1") << QStringList{u"1E+2|f1|0|0"_qs};
        QTest::newRow("name integer") << favouriteWith("false", "-12345678901", "1", "1")
                                      << QStringList{u"-12345678901|f1|0|0"_qs};
        QTest::newRow("name true") << favouriteWith("false", "true", "1", "1") << QStringList{u"true|f1|0|0"_qs};
        // A null name reads as an empty one and the entry is kept, unlike an object or array as
        // name, which drops it.
        QTest::newRow("name null") << favouriteWith("false", "null", "1", "1") << QStringList{u"|f1|0|0"_qs};
        QTest::newRow("name object") << favouriteWith("false", "{}", "1", "1") << none;
        QTest::newRow("name array") << favouriteWith("false", "[]", "1", "1") << none;
        // A missing ID drops the entry, although its name and coordinates are good.
        QTest::newRow("id missing")
            << favourite(R"({"removed":false,"favorite":{"name":"A","location":{"longitude":1,"latitude":1}}})")
            << none;

        // Places: degrees, latitude first, rounded to nearest, ties to even.
        QTest::newRow("place") << place("[52.37, 4.89]") << QStringList{u"P|p|489000|5237000"_qs};
        // Both values are exact ties in 0.00001 degrees: 1300002.5 goes to 1300002 and -400002.5
        // to -400002. Rounding ties away from zero would give 1300003 and -400003. The row shows
        // longitude first, the reverse of the JSON array.
        QTest::newRow("place tie") << place("[13.000025, -4.000025]") << QStringList{u"P|p|-400002|1300002"_qs};
        // Places accept numbers inside strings, whereas a favourite's quoted integer above drops
        // the entry.
        QTest::newRow("place strings") << place(R"(["52.37", "4.89"])") << QStringList{u"P|p|489000|5237000"_qs};
        QTest::newRow("place escaped string") << place(R"(["5\u0032.37", 4.89])")
                                              << QStringList{u"P|p|489000|5237000"_qs};
        // The string must be a JSON number and nothing more. It is not trimmed here, and the next
        // row's leading zero is refused too.
        QTest::newRow("place string with space") << place(R"([" 52.37", 4.89])") << none;
        QTest::newRow("place string not JSON") << place(R"(["052.37", 4.89])") << none;
        // Missing coordinates keep the place at 0|0, and so does a null. An array that is too
        // short or holds a wrong kind drops the place instead, as the rows below show.
        QTest::newRow("place no coordinates") << place(nullptr) << QStringList{u"P|p|0|0"_qs};
        QTest::newRow("place coordinates null") << place("null") << QStringList{u"P|p|0|0"_qs};
        QTest::newRow("place one number") << place("[52.37]") << none;
        QTest::newRow("place second not a number") << place(R"([52.37, true])") << none;
        // Elements after the second are not examined, whatever their kind.
        QTest::newRow("place third anything") << place(R"([52.37, 4.89, {}])")
                                              << QStringList{u"P|p|489000|5237000"_qs};

        // Stored entries: Detail is the key untouched, the record's ID trimmed.
        QTest::newRow("stored favourite") << stored("nav-favorites-root", "  key 1 ", "Café")
                                          << QStringList{u"Café|  key 1 |-123456|0"_qs};
        QTest::newRow("stored home") << stored("nav-homes-root", "home", "Home")
                                     << QStringList{u"Home|home|-123456|0"_qs};
        QTest::newRow("stored work") << stored("nav-works-root", "work", "Work")
                                     << QStringList{u"Work|work|-123456|0"_qs};
        // A store under another name gives no rows and no error; entries still expects the result
        // to be usable.
        QTest::newRow("other store") << stored("nav-other-root", "x", "X") << none;
        QTest::newRow("stored removed absent")
            << QByteArray(R"({"stores":{"nav-homes-root":{"h":{"value":{"metadata":{"name":"H"},)"
                          R"("location":{"pointPosition":{"longitude":1,"latitude":1}}}}}}})")
            << none;

        // Paths: the first member of a name counts, names are exact.
        QTest::newRow("first of duplicate forms")
            << QByteArray(R"({"favorites":{"favorites":[)") + kFavA + R"(]},"favorites":{"favorites":[)" + kFavA +
                   "," + kFavA + "]}}"
            << QStringList{u"A|a|1|2"_qs};
        // If the later duplicates counted, "removed": true would drop the entry, or its name would
        // be "Second".
        QTest::newRow("first of duplicate names")
            << favourite(R"({"removed":false,"removed":true,"favorite":{"id":"a","name":"First","name":"Second",)"
                         R"("location":{"longitude":10,"latitude":20}}})")
            << QStringList{u"First|a|1|2"_qs};
        // The first "favorite" is the number 1. The reader must not go on to the later one that
        // would fit, so there is no row.
        QTest::newRow("first member of the wrong kind")
            << favourite(R"({"removed":false,"favorite":1,"favorite":{"id":"a","name":"A",)"
                         R"("location":{"longitude":1,"latitude":1}}})")
            << none;
        QTest::newRow("escaped member name")
            << favourite(R"({"removed":false,"favorite":{"id":"a","n\u0061me":"A","location":{"longitude":1,"latitude":1}}})")
            << QStringList{u"A|a|0|0"_qs};
        QTest::newRow("letter case of names")
            << favourite(R"({"removed":false,"favorite":{"id":"a","Name":"A","location":{"longitude":1,"latitude":1}}})")
            << none;
        // "favorites" is an array here instead of an object holding one. The form is passed over,
        // and the dump is still usable.
        QTest::newRow("form of the wrong kind") << QByteArray(R"({"favorites":[)") + kFavA + "]}" << none;
        QTest::newRow("no forms") << QByteArray(R"({"itineraries":[]})") << none;
        // The text has stores first and works before homes, yet the rows come as favourites,
        // places, homes, works. The favourite listed twice gives two rows, so equal entries are
        // not merged.
        QTest::newRow("forms in fixed order")
            << QByteArray(R"({"stores":{"nav-works-root":{"w":{"removed":false,"value":{"metadata":{"name":"W"},)"
                          R"("location":{"pointPosition":{"longitude":0,"latitude":0}}}}},)"
                          R"("nav-homes-root":{"h":{"removed":false,"value":{"metadata":{"name":"H"},)"
                          R"("location":{"pointPosition":{"longitude":0,"latitude":0}}}}}},)"
                          R"("places":[{"id":"p","mapLocation":{"locationInfo":{"customName":"P"}}}],)"
                          R"("favorites":{"favorites":[)") +
                   kFavA + "," + kFavA + "]}}"
            << QStringList{u"A|a|1|2"_qs, u"A|a|1|2"_qs, u"P|p|0|0"_qs, u"H|h|0|0"_qs, u"W|w|0|0"_qs};
    }
    void entries()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        // Read from the parsed document and from the source text alike.
        for (const DumpWalk walk : {DumpWalk::Document, DumpWalk::Source}) {
            // Both walks are held to the same expected rows, so a rule changed in one has to be
            // changed in the other.
            const LoadResult r = readDump(json, kName, walk);
            QVERIFY(r.usable);
            QCOMPARE(lines(r), rows);
            QVERIFY(inFileOrder(r));
            // Dropped entries must not mark the result as damaged, even where the table expects no
            // rows at all.
            QVERIFY(!r.damaged);
        }
    }

    // Values that simdjson refuses or reads without their text: where no
    // entry uses them, and as each field that the reader uses.
    void unusualValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        const QStringList none;
        // Each value gives five rows: in a member that no entry uses, as name, as ID, as a
        // favourite's longitude and as a place's latitude.
        for (const Unusual &v : unusualValueTable()) {
            const QByteArray label(v.label);
            // The value is skipped here, but the parser still has to get past it; the entry beside
            // it must come out unchanged.
            QTest::newRow(label + " unused") << favouriteOf(R"("A")", R"("a")", "10", R"("x":)" + v.json + ",")
                                             << QStringList{u"A|a|1|2"_qs};
            QTest::newRow(label + " as name") << favouriteOf(v.json, R"("a")", "10")
                                              << QStringList{v.text + u"|a|1|2"_qs};
            QTest::newRow(label + " as ID") << favouriteOf(R"("A")", v.json, "10")
                                            << QStringList{u"A|"_qs + v.text + u"|1|2"_qs};
            // With no expected longitude the whole entry is dropped, not just the field.
            QTest::newRow(label + " as millionths")
                << favouriteOf(R"("A")", R"("a")", v.json) << (v.lon ? QStringList{u"A|a|%1|2"_qs.arg(*v.lon)} : none);
            // The value is the first element of the array and therefore the latitude, which the
            // row shows last.
            QTest::newRow(label + " as degrees")
                << place("[" + v.json + ", 4.89]") << (v.lat ? QStringList{u"P|p|489000|%1"_qs.arg(*v.lat)} : none);
        }
        // Here the member's name holds the lone surrogate, so skipping an unused member must cope
        // with its name as well as its value.
        QTest::newRow("lone surrogate in an unused member name")
            << favouriteOf(R"("A")", R"("a")", "10", R"("\udc00":1,)") << QStringList{u"A|a|1|2"_qs};
        // The spaces around the key stay in Detail, giving " ? " with the surrogate replaced.
        QTest::newRow("lone surrogate in a stored entry's key")
            << stored("nav-homes-root", R"( \ud83d )", "H") << QStringList{u"H| ? |-123456|0"_qs};
        // Degrees in a string follow the rules of numbers.
        QTest::newRow("degrees beyond the double range in strings")
            << place(R"(["1e400", "-1e400"])") << QStringList{u"P|p|-2147483648|2147483647"_qs};
        // Malformed UTF-8 fails the first attempt; after the clean-up (U+FFFD)
        // the lone surrogate is read as in any other text.
        QTest::newRow("malformed UTF-8 beside a lone surrogate")
            << favouriteOf("\"M\xFCller\"", R"("\ud83d")", "10") << QStringList{u"M\uFFFDller|?|1|2"_qs};
        // A text that simdjson refuses is read from the source throughout.
        QTest::newRow("1e400 beside a name written 1.50")
            << favouriteOf("1.50", R"("a")", "10", R"("x":1e400,)") << QStringList{u"1.50|a|1|2"_qs};
    }
    void unusualValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        for (const DumpWalk walk : {DumpWalk::Document, DumpWalk::Source}) {
            const LoadResult r = readDump(json, kName, walk);
            QVERIFY(r.usable);
            QCOMPARE(lines(r), rows);
            QVERIFY(inFileOrder(r));
        }
    }

    // What is not JSON stays refused when a value that only the grammar
    // pass reads comes first (simdjson stops there, and the grammar pass
    // decides), as it is when simdjson decides (the value 7); both take the
    // same nesting.
    void validity_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("usable");
        // The first two values send the text to the grammar pass, and 7 leaves the decision to
        // simdjson. Every row below is therefore repeated for both judges, with one expected
        // result.
        for (const QByteArray &value : {QByteArray("1e400"), QByteArray(R"("\ud83d")"), QByteArray("7")}) {
            // `levels` arrays and objects inside one another, `value` first.
            const auto nested = [&value](int levels, const QByteArray &inner) {
                // The outer object counts as one level and the arrays make up the rest:
                // nested(1023, "1") is one object around 1022 arrays.
                return R"({"a":)" + value + R"(,"b":)" + QByteArray(levels - 1, '[') + inner +
                       QByteArray(levels - 1, ']') + "}";
            };
            // Deliberately left without its closing brace. Each row appends its own ending, and
            // the text alone serves as the "unclosed" case.
            const QByteArray a = R"({"a":)" + value;
            const QByteArray label = value + ": ";
            // Shows that empty containers, -0.0 and an escaped NUL are accepted, so the failures
            // below come from the one thing each row adds.
            QTest::newRow(label + "valid") << a + R"(,"b":[{},[],-0.0,"\u0000"]})" << true;
            QTest::newRow(label + "trailing comma in an object") << a + ",}" << false;
            QTest::newRow(label + "trailing comma in an array") << R"({"a":[)" + value + ",]}" << false;
            QTest::newRow(label + "block comment") << a + " /* c */}" << false;
            QTest::newRow(label + "line comment") << a + " // c\n}" << false;
            QTest::newRow(label + "bare key") << a + ", b:1}" << false;
            QTest::newRow(label + "single quotes") << a + ", 'b':1}" << false;
            QTest::newRow(label + "leading zero") << a + R"(, "b":01})" << false;
            // This is an ordinary literal, so a real tab byte reaches the parser, not the
            // permitted escape.
            QTest::newRow(label + "tab in a string") << a + ", \"b\":\"x\ty\"}" << false;
            QTest::newRow(label + "unknown escape") << a + R"(, "b":"\x"})" << false;
            QTest::newRow(label + "second value") << a + "} {}" << false;
            QTest::newRow(label + "unclosed") << a << false;
            // At most 1023 non-empty arrays and objects inside one another,
            // and an empty one at the innermost level.
            QTest::newRow(label + "1023 levels") << nested(1023, "1") << true;
            // One object and 1023 arrays with nothing in the last. The same depth holding a 1 is
            // refused in the next row, so the limit counts non-empty levels.
            QTest::newRow(label + "1024 levels, the innermost empty") << nested(1024, "") << true;
            QTest::newRow(label + "1024 levels") << nested(1024, "1") << false;
        }
    }
    void validity()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, usable);
        for (const DumpWalk walk : {DumpWalk::Document, DumpWalk::Source}) {
            const LoadResult r = readDump(json, kName, walk);
            QCOMPARE(r.usable, usable);
            // No row has a member that names a form, so there are no records even when the text is
            // valid.
            QCOMPARE(r.records.count(), 0);
        }
    }

    // Entries the backup marks as removed (the boolean true) are skipped
    // and counted; anything else that is not kept is not counted.
    void removedEntriesAreCounted_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qsizetype>("skipped");
        QTest::addColumn<qsizetype>("kept");
        // Complete apart from its flag, so "removed" is the only reason it is not kept.
        const QByteArray removedFav =
            R"({"removed":true,"favorite":{"id":"r","name":"R","location":{"longitude":1,"latitude":1}}})";
        // A bare member without braces around it, to be placed inside a "stores" object.
        const QByteArray removedHome =
            R"("nav-homes-root":{"h":{"removed":true,"value":{"metadata":{"name":"H"},)"
            R"("location":{"pointPosition":{"longitude":1,"latitude":1}}}}})";
        QTest::newRow("none removed") << favourite(kFavA) << qsizetype(0) << qsizetype(1);
        QTest::newRow("favourite removed") << favouriteWith("true", R"("M")", "1", "1") << qsizetype(1)
                                           << qsizetype(0);
        // The string "true" is not the boolean: the entry is neither kept nor counted as skipped.
        QTest::newRow("removed as string") << favouriteWith(R"("true")", R"("M")", "1", "1") << qsizetype(0)
                                           << qsizetype(0);
        // The entry has no ID and no location but still counts, so the flag must be tested before
        // the other fields.
        QTest::newRow("removed, incomplete")
            << favourite(R"({"removed":true,"favorite":{"name":"A"}})") << qsizetype(1) << qsizetype(0);
        QTest::newRow("stored entry removed") << "{\"stores\":{" + removedHome + "}}" << qsizetype(1) << qsizetype(0);
        // Two favourites and one home are removed, which makes 3 across two forms; kFavA between
        // them is the one kept.
        QTest::newRow("several forms")
            << QByteArray(R"({"favorites":{"favorites":[)") + removedFav + "," + kFavA + "," + removedFav +
                   R"(]},"stores":{)" + removedHome + "}}"
            << qsizetype(3) << qsizetype(1);
        // A name written as 1.50 sends the reader back to the source text
        // after it counted the first entry: counted once all the same.
        QTest::newRow("counted once when read again")
            << QByteArray(R"({"favorites":{"favorites":[)") + removedFav +
                   R"(,{"removed":false,"favorite":{"id":"n","name":1.50,"location":{"longitude":1,"latitude":1}}}]}})"
            << qsizetype(1) << qsizetype(1);
    }
    void removedEntriesAreCounted()
    {
        QFETCH(QByteArray, json);
        QFETCH(qsizetype, skipped);
        QFETCH(qsizetype, kept);
        for (const DumpWalk walk : {DumpWalk::Document, DumpWalk::Source}) {
            const LoadResult r = readDump(json, kName, walk);
            QCOMPARE(r.skippedEntries, skipped);
            QCOMPARE(r.records.count(), kept);
        }
    }

    void recordsHoldAnsiBytes()
    {
        // Rows show the text; records hold it in the ANSI code page, with a
        // best fit (Ł -> L) or "?" where the code page lacks a character.
        const QByteArray json =
            favourite(R"({"removed":false,"favorite":{"id":"€ 中","name":"Müller Łódź 中",)"
                      R"("location":{"longitude":0,"latitude":0}}})");
        // No walk is given, so this uses readDump's default.
        const LoadResult s = readDump(json, kName);
        QCOMPARE(lines(s), QStringList{u"Müller Łódź 中|€ 中|0|0"_qs});
        // The expected bytes are those of Windows-1252, where ü is FC and ó is F3. The literal is
        // split after \xF3 because the d that follows is a hexadecimal digit and would be read as
        // part of the escape.
        QCOMPARE(s.records.at(0).name, QByteArray("M\xFCller L\xF3" "dz ?"));
        QCOMPARE(s.records.at(0).id, QByteArray("\x80 ?"));

        // For stored entries the row shows the key with its spaces and full Unicode, while the
        // record's ID is both trimmed and converted.
        const LoadResult k = readDump(stored("nav-homes-root", " Łódź 中 ", "x"), kName);
        QCOMPARE(k.rows.detail(0, k.records), u" Łódź 中 "_qs);
        QCOMPARE(k.records.at(0).id, QByteArray("L\xF3" "dz ?"));
    }

    void byteOrderMark()
    {
        // The mark must be dropped before parsing and must not send a good dump down an error
        // path.
        const LoadResult s = readDump("\xEF\xBB\xBF" + favourite(kFavA), kName);
        QCOMPARE(lines(s), QStringList{u"A|a|1|2"_qs});
    }

    void cleanUps_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("rows");
        // The stray comma after the brace, the unquoted member name and the two object
        // descriptions must all be dealt with before the text parses. What is left has only empty
        // lists, so it is usable without rows.
        QTest::newRow("object descriptions")
            << QByteArray(R"({, "itineraries": [], activeItinerary: com.tomtom.gor.services.x.Y@1f2e, )"
                          R"("r": org.jboss.resteasy.specimpl.BuiltResponse@7a8b, "places": []})")
            << true << QStringList();
        QTest::newRow("older dump") << readFile(data(u"old-dump.txt"_qs)) << true
                                    << QStringList{u"Bäckerei Schmitt|a1|992920|4979160"_qs,
                                                   u"Gare de Lyon|p1|237350|4884400"_qs};
        // "." stops at every line break, so the comma must be on the same line.
        QTest::newRow("comma after LF")
            << QByteArray("{\"r\": org.jboss.resteasy.specimpl.BuiltResponse@7a8b\n, \"places\": []}") << false
            << QStringList();
        // A lone CR ends the line as LF does. The description then stays in the text, which is not
        // JSON, so the result is unusable.
        QTest::newRow("comma after CR")
            << QByteArray("{\"r\": org.jboss.resteasy.specimpl.BuiltResponse@7a8b\r, \"places\": []}") << false
            << QStringList();
        // U+2028, written as its UTF-8 bytes E2 80 A8, also counts as a line break.
        QTest::newRow("comma after U+2028")
            << QByteArray("{\"r\": org.jboss.resteasy.specimpl.BuiltResponse@7a\xE2\x80\xA8, \"places\": []}")
            << false << QStringList();
        // Up to the first comma: to the last one would leave a stray brace.
        QTest::newRow("shortest run to the comma")
            << QByteArray(R"({"a": org.jboss.resteasy.specimpl.BuiltResponse@1, "favorites": {"favorites": [)") +
                   kFavA + R"(]}, "b": {"c": 1, "d": 2}})"
            << true << QStringList{u"A|a|1|2"_qs};
        // The name contains the very words the clean-ups look for. It must come through whole
        // apart from trimming, so clean-ups may run only after the strict parse has failed.
        QTest::newRow("a valid dump is left alone")
            << favourite(R"({"removed":false,"favorite":{"id":"a","name":" com.tomtom.gor.services x, y itineraries:",)"
                         R"("location":{"longitude":1,"latitude":1}}})")
            << true << QStringList{u"com.tomtom.gor.services x, y itineraries:|a|0|0"_qs};
        // Malformed UTF-8 fails the strict parse and then reads as U+FFFD.
        QTest::newRow("malformed UTF-8")
            << favourite("{\"removed\":false,\"favorite\":{\"id\":\"a\",\"name\":\"M\xFCller\","
                         "\"location\":{\"longitude\":1,\"latitude\":1}}}")
            << true << QStringList{u"M\uFFFDller|a|0|0"_qs};
        // Text that stays invalid after the clean-ups gives an unusable result and no exception.
        QTest::newRow("not JSON") << QByteArray("favorites: none") << false << QStringList();
        QTest::newRow("empty") << QByteArray() << false << QStringList();
        QTest::newRow("only spaces") << QByteArray(" \r\n\t") << false << QStringList();
        // The clean-ups do not extend to trailing commas.
        QTest::newRow("trailing comma") << QByteArray(R"({"places": [],})") << false << QStringList();
        // Far beyond the nesting limit. The reader must return an unusable result and not exhaust
        // the stack.
        QTest::newRow("nested 100000 deep") << QByteArray(100000, '[') + QByteArray(100000, ']') << false
                                            << QStringList();
    }
    void cleanUps()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        const LoadResult s = readDump(json, kName);
        QCOMPARE(s.usable, result);
        // Compared for unusable results too: these must carry no rows.
        QCOMPARE(lines(s), rows);
        QVERIFY(inFileOrder(s));
    }

    void topLevelNotAnObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The array holds an object that would be a valid form, so forms are looked for only in
        // the top-level object.
        QTest::newRow("array") << QByteArray(R"([{"favorites":{"favorites":[]}}])");
        QTest::newRow("string") << QByteArray(R"("favorites")");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("null") << QByteArray("null");
        // JSON that only the grammar pass reads is no exception.
        QTest::newRow("number beyond the double range") << QByteArray("1e400");
        QTest::newRow("integer beyond 64 bits") << QByteArray(" -123456789012345678901234567890 ");
        QTest::newRow("array holding a lone surrogate") << QByteArray(R"(["\ud83d", {}])");
    }
    void topLevelNotAnObject()
    {
        QFETCH(QByteArray, json);
        // Valid JSON of the wrong kind throws, whereas text that is not JSON comes back as
        // unusable in cleanUps. A change to the reader must keep the two apart.
        try {
            readDump(json, kName);
            // Reached only if readDump returned normally.
            QFAIL("no error");
        } catch (const QuillmereError &e) {
            QVERIFY(e.message().contains(kName));
            QVERIFY(e.message().contains(u"not an object"_qs));
        }
    }

    void files_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error"); // a part of the message, or empty
        QTest::addColumn<QStringList>("rows");
        const QByteArray gz = readFile(data(u"favourites.json.gz"_qs));
        const QByteArray plain = favourite(kFavA);
        const QStringList two{u"Würzburg Hbf|f1|993580|4980170"_qs, u"Place Kléber|f2|774570|4858340"_qs};
        const QStringList none;
        QTest::newRow("gzip") << u"a.gz"_qs << gz << QString() << two;
        QTest::newRow("upper-case extension") << u"a.JSON.GZ"_qs << gz << QString() << two;
        // Decompression stops at the end of the first gzip stream, and what follows is ignored
        // without an error.
        QTest::newRow("data after the first stream") << u"a.gz"_qs << gz + "trailing bytes" << QString() << two;
        // qCompress puts a four-byte length before its data. Cutting it off leaves a bare zlib
        // stream, which a .gz file may hold as well as gzip.
        QTest::newRow("zlib") << u"a.gz"_qs << qCompress(plain).mid(4) << QString() << QStringList{u"A|a|1|2"_qs};
        // There is no fallback to plain text: a .gz file that is not compressed is an error.
        QTest::newRow("plain text as .gz") << u"plain.gz"_qs << plain << u"cannot be decompressed"_qs << none;
        QTest::newRow("truncated") << u"cut.gz"_qs << gz.left(gz.size() / 2) << u"truncated"_qs << none;
        // No bytes at all counts as a truncated stream, whereas an empty plain dump is merely
        // unusable.
        QTest::newRow("empty .gz") << u"empty.gz"_qs << QByteArray() << u"truncated"_qs << none;
        // A gzip stream ends in eight bytes, the CRC-32 and the length. Only these are
        // overwritten, so the data inflates and the fault shows at the final check.
        QTest::newRow("wrong checksum") << u"bad.gz"_qs << gz.chopped(8) + QByteArray(8, '\0') << u"damaged"_qs << none;
        // The extension decides about decompression, not the content. The gzip bytes are read as
        // text and give an unusable result without an error.
        QTest::newRow("gzip data as .json") << u"a.json"_qs << gz << QString() << none;
        QTest::newRow("plain") << u"a.txt"_qs << plain << QString() << QStringList{u"A|a|1|2"_qs};
    }
    void files()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QVERIFY(writeFile(path, content));
        // Declared before the try block because the result is checked after it.
        LoadResult s;
        try {
            s = loadDump(path);
            // Reaching this line means nothing was thrown, which is a failure if the row names an
            // error.
            QVERIFY2(error.isEmpty(), "no error");
        } catch (const QuillmereError &e) {
            // Serves both kinds of row: an exception where none was expected fails too, and its
            // message is printed.
            QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
            QVERIFY(e.message().contains(path));
            return;
        }
        // Usability is derived from the rows, which works because no usable file in this table
        // lacks entries. A row for such a file would need its own column.
        QCOMPARE(s.usable, !rows.isEmpty());
        QCOMPARE(lines(s), rows);
    }

    // The text as read from a file or inflated leaves the JSON parser room to
    // read it where it is: no padded copy of a large dump.
    void textIsReadInPlace_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<DumpPacking>("packing");
        const QByteArray plain = favourite(kFavA);
        QTest::newRow("plain") << u"a.json"_qs << plain << DumpPacking::Plain;
        QTest::newRow("byte-order mark") << u"a.txt"_qs << "\xEF\xBB\xBF" + plain << DumpPacking::Plain;
        QTest::newRow("empty") << u"a.json"_qs << QByteArray() << DumpPacking::Plain;
        QTest::newRow("gzip") << u"a.gz"_qs << readFile(data(u"favourites.json.gz"_qs)) << DumpPacking::Compressed;
    }
    void textIsReadInPlace()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(DumpPacking, packing);
        // QBuffer keeps a pointer to `content` and makes no copy, so the array must outlive it.
        QBuffer file(&content);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = readDumpBytes(file, fileName, packing);
        QVERIFY(readableInPlace(text));
        // The same bytes wrapped by fromRawData have no spare capacity that could be relied on, so
        // the answer must be no. This proves that the check above does not accept just any array.
        QVERIFY(!readableInPlace(QByteArray::fromRawData(text.constData(), text.size())));
    }

    void inflateLimit()
    {
        const QByteArray gz = readFile(data(u"favourites.json.gz"_qs));
        // The first call, with the default limit, gives the inflated size on which the two limits
        // below are based.
        const QByteArray json = inflateDump(gz, kName);
        QCOMPARE(inflateDump(gz, kName, json.size()), json); // exactly at the limit
        try {
            // One byte below the size must fail, so the limit is inclusive. The message has to
            // state the limit that was passed, not the size of the data.
            inflateDump(gz, kName, json.size() - 1);
            QFAIL("no error");
        } catch (const QuillmereError &e) {
            QVERIFY(e.message().contains(kName));
            QVERIFY(e.message().contains(QString::number(json.size() - 1) + u" bytes"_qs));
        }
    }

    void sample()
    {
        const LoadResult s = loadDump(QStringLiteral(QUILLMERE_TEST_DATA "/../../samples/mydrive-backup.json"));
        QVERIFY(s.usable);
        // The rows follow the fixed order of the forms, not sorted names, with home before work at
        // the end. The extra parentheses keep the commas in the braces from being taken as macro
        // arguments.
        QCOMPARE(lines(s), (QStringList{
                                u"Bäckerei Müller|8d1f6a30-5b7e-4c2a-9f41-2e6b0c7d9a11|992920|4979160"_qs,
                                u"Café de Flore|c4e2b7d9-0a13-4f6e-8b25-7d9e1f3a5c60|233260|4885400"_qs,
                                u"Musée d'Orsay|place-3a7c91|232660|4886000"_qs,
                                u"Residenz Würzburg|place-5e02b4|993860|4979290"_qs,
                                u"Marktplatz Heidelberg|7b3e9f02-d4c1-4a8e-b6f5-1c2d3e4f5a6b|871060|4941220"_qs,
                                u"Zuhause Köln|home|695830|5094130"_qs,
                                u"Büro Strasbourg|work|775210|4857340"_qs,
                            }));
    }
};

// No test needs a GUI, so a QCoreApplication is enough. The .moc include after it supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDump)
#include "tst_core_dump.moc"
