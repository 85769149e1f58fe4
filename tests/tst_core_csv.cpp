// CSV files: what the reader makes of the many ways a spreadsheet or a tool
// writes them, its errors, the written file to the byte, and write-then-read.
#include "core/CoordinateText.h"
#include "core/formats/CsvFile.h"
#include "tests/support/FormatCases.h"
#include "core/QuillmereError.h"

#include <QTest>

#include <charconv>
#include <utility>
#include <cstring>
#include <random>
#include <string>

using namespace testsupport;
using namespace quillmere;

namespace {

// The reader on bytes named "t.csv", the writer's bytes.
FormatUnderTest csv()
{
    // The file name is fixed because the expected texts in errors_data() quote "t.csv". The writer
    // makes no use of its first argument and passes the rows pointer on as it comes.
    return {.extension = u".csv"_qs,
            .read = [](const QByteArray &bytes) { return readCsv(bytes, u"t.csv"_qs); },
            .format = [](const QString &, const PoiList &records, const RowList *rows) {
                return formatCsv(records, rows);
            }};
}

// What from_chars makes of a decimal written with "." or ",", "+" allowed.
double fromChars(std::string text)
{
    // from_chars knows only "." as the decimal mark, whatever the locale, so a comma is replaced
    // first: "0,1" is read as "0.1".
    for (char &c : text)
        if (c == ',')
            c = '.';
    // from_chars takes a leading minus but no plus. Left in place, the plus in "+5" would stop the
    // parse at once and the result would be 0.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    // The error code of from_chars is not looked at, and text without a number leaves this 0. The
    // callers therefore pass only text that shortDecimal() has accepted.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Comparing the bytes tells -0.0 from 0.0, which == calls equal; the row "-0" of shortDecimals
// depends on it.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Qt Test runs the private slots as tests and calls the slot of the same name ending in _data
// first, to fill the table the test is then repeated over.
class TestCsv : public QObject {
    Q_OBJECT

private slots:
    // Expected records read name|ID|longitude|latitude, with coordinates in hundred-thousandths of
    // a degree: latitude 52.51627 and longitude 13.37770 become 1337770|5251627. The number that
    // ends a row counts the data rows skipped for want of usable coordinates.
    void reads_data()
    {
        addReadColumns();

        const QStringList tor{u"Brandenburger Tor|1234-abcd|1337770|5251627"_qs};
        QTest::newRow("our header, CR LF") << QByteArray("name,latitude,longitude,id\r\n"
                                                         "Brandenburger Tor,52.51627,13.37770,1234-abcd\r\n")
                                           << tor << 0;
        QTest::newRow("header in capitals, other order, unknown columns ignored")
            << QByteArray("No,LONGITUDE,Latitude,Title,Comment\n1,13.3777,52.51627,Brandenburger Tor,1234-abcd\n")
            << tor << 0;
        QTest::newRow("short column names lat, lng, cmt") << QByteArray("lat,lng,name,cmt\n"
                                                                        "52.51627,13.3777,Brandenburger Tor,1234-abcd")
                                                          << tor << 0;
        // Longitude comes from "long", not from the 99 under "lon", and the name from "name", not
        // from "title": the leftmost match wins.
        QTest::newRow("lon and long, the first column of a kind counts")
            << QByteArray("long,lon,lat,name,title,id\n13.3777,99,52.51627,Brandenburger Tor,Other,1234-abcd\n")
            << tor << 0;
        // Without a header the order is longitude first, the reverse of our own file. Fields after
        // the third are ignored, as "more" and "columns" are here.
        QTest::newRow("no header: TomTom's longitude, latitude, name")
            << QByteArray("13.37770,52.51627,\"Brandenburger Tor\"\n11.57549,48.13743,Zoo,more,columns\n")
            << QStringList{u"Brandenburger Tor||1337770|5251627"_qs, u"Zoo||1157549|4813743"_qs} << 0;
        // The 5 makes the first row data, so the headerless order applies to the whole file. Its
        // "lat" and "lon" are then no numbers, which is the one skipped row.
        QTest::newRow("a first row with a number is data, not a header")
            << QByteArray("lat,lon,5\n13.3777,52.51627,Tor\n") << QStringList{u"Tor||1337770|5251627"_qs} << 1;
        QTest::newRow("semicolons with decimal commas")
            << QByteArray("Name;Lat;Lon;Id\r\nBrandenburger Tor;52,51627;13,3777;1234-abcd\r\n") << tor << 0;
        QTest::newRow("semicolons without a header, decimal points")
            << QByteArray("13.3777;52.51627;Caf\xc3\xa9, Bar\n") << QStringList{u"Café, Bar||1337770|5251627"_qs}
            << 0;
        QTest::newRow("tabs") << QByteArray("name\tlat\tlon\tid\nBrandenburger Tor\t52,51627\t13.3777\t1234-abcd\n")
                              << tor << 0;
        QTest::newRow("bars with decimal commas")
            << QByteArray("name|lat|lon|id\nBrandenburger Tor|52,51627|13,3777|1234-abcd\n") << tor << 0;
        // Both lines hold three commas and three bars. The comma wins the tie, so "A|B" stays one
        // name.
        QTest::newRow("bars lose a tie: commas as often as bars")
            << QByteArray("name,lat,lon,a|b|c|d\nA|B,1,2,x|y|z\n") << QStringList{u"A|B||200000|100000"_qs} << 0;
        QTest::newRow("bars lose a tie: semicolons as often as bars")
            << QByteArray("name;lat;lon;a|b|c|d\nA|B;1,5;2;x|y|z\n") << QStringList{u"A|B||200000|150000"_qs} << 0;
        // With commas as delimiters "52,5" is two fields: latitude 52 and longitude 5. The 13 lies
        // beyond the last named column and is dropped.
        QTest::newRow("comma is no decimal mark in a comma file")
            << QByteArray("name,lat,lon\nA,52,5,13\n") << QStringList{u"A||500000|5200000"_qs} << 0;
        // The CR LF inside the quotes belongs to the name and comes back unchanged instead of
        // ending the row.
        QTest::newRow("quoted delimiter, doubled quote, line break inside quotes")
            << QByteArray("name,lat,lon,id\n\"Say \"\"hi\"\", then\r\nleave\",1,2,\"a,b\"\n")
            << QStringList{u"Say \"hi\", then\r\nleave|a,b|200000|100000"_qs} << 0;
        QTest::newRow("blanks around quoted fields and values")
            << QByteArray("name , lat , lon\n  \"Zoo\"  ,  1.5 , 2.5\n") << QStringList{u"Zoo||250000|150000"_qs}
            << 0;
        // A quote opens a quoted field only at the field's start; later in the field it is plain
        // text and needs no partner.
        QTest::newRow("a quote inside an unquoted field is kept")
            << QByteArray("name,lat,lon\n5\" Pier,1,2\n") << QStringList{u"5\" Pier||200000|100000"_qs} << 0;
        QTest::newRow("CR line ends") << QByteArray("name,lat,lon\rA,1,2\rB,3,4\r")
                                      << QStringList{u"A||200000|100000"_qs, u"B||400000|300000"_qs} << 0;
        // The mark must go before the header is matched, or the first column would not be
        // recognised as "name".
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFname,lat,lon\nM\xC3\xBCller,1,2\n")
                                                    << QStringList{u"Müller||200000|100000"_qs} << 0;
        QTest::newRow("UTF-8 without byte order mark") << QByteArray("name,lat,lon\n\xE2\x82\xAC Shop,1,2\n")
                                                       << QStringList{u"€ Shop||200000|100000"_qs} << 0;
        QTest::newRow("not UTF-8: the ANSI code page") << QByteArray("name,lat,lon\nM\xFCller \x80,1,2\n")
                                                       << QStringList{u"Müller €||200000|100000"_qs} << 0;
        // None of these lines may raise the skip count: leading blank lines, a row of empty fields
        // and a line of blanks all leave it at 0.
        QTest::newRow("blank lines and empty rows pass silently")
            << QByteArray("\n\nname;lat;lon\n\n;;\nA;1;2\n   \n") << QStringList{u"A||200000|100000"_qs} << 0;
        // The five skipped rows lack a longitude, have text for a latitude, lie past 90, lie past
        // 180, or have too few fields. The last row shows that the limits themselves, -90 and
        // -180, are allowed.
        QTest::newRow("rows without usable coordinates are skipped and counted")
            << QByteArray("name,lat,lon\nNo lon,1,\nText,north,2\nToo far north,90.5,2\nToo far east,1,180.1\n"
                          "Short\nOK,-90,-180\n")
            << QStringList{u"OK||-18000000|-9000000"_qs} << 5;
        // 13.000025 is 1300002.5 units and goes down to the even 1300002; 10.000015 is 1000001.5
        // units and goes up to the even 1000002.
        QTest::newRow("degrees rounded, a tie to even") << QByteArray("13.000025,10.000015,Tie\n")
                                                        << QStringList{u"Tie||1300002|1000002"_qs} << 0;
        QTest::newRow("signs and exponents") << QByteArray("+1.5e1,-2.5E-1,E\n")
                                             << QStringList{u"E||1500000|-25000"_qs} << 0;
        QTest::newRow("names and IDs trimmed") << QByteArray("name,lat,lon,id\n\" \tA \",1,2,\"  x \"\n")
                                               << QStringList{u"A|x|200000|100000"_qs} << 0;
        // x is the longitude and y the latitude, so the swapped column order must still give the
        // same record.
        QTest::newRow("column aliases: business name, y, x, key")
            << QByteArray("Business Name,Y,X,Key\nBrandenburger Tor,52.51627,13.3777,1234-abcd\n") << tor << 0;
        QTest::newRow("aliases label, lng, identifier; letter case and blanks around names ignored")
            << QByteArray(" LABEL , Lat ,\"  Lng \",Identifier\nBrandenburger Tor,52.51627,13.3777,1234-abcd\n")
            << tor << 0;
        QTest::newRow("x and y with semicolons") << QByteArray("x;y;label\n13,3777;52,51627;Brandenburger Tor\n")
                                                 << QStringList{u"Brandenburger Tor||1337770|5251627"_qs} << 0;
        // The literals are split after each no-break space because a hex escape takes in all hex
        // digits that follow: "\xA0A" would be read as one escape.
        QTest::newRow("Unicode blanks around names and IDs are trimmed, inner ones kept")
            << QByteArray("name,lat,lon,id\n\xC2\xA0" "A\xC2\xA0" "B\xE2\x80\xAF,1,2,\xE3\x80\x80x\xE2\x80\x83\xC2\x85\n")
            << QStringList{u"A\u00A0B|x|200000|100000"_qs} << 0;
        // Code-page fields lose the no-break spaces around them, as UTF-8
        // fields do; 0x85 is an ellipsis there, no blank.
        QTest::newRow("code-page fields trimmed of no-break spaces, 0x85 an ellipsis; a UTF-8 field beside them")
            << QByteArray("name,lat,lon,id\nCaf\xE9\xA0,1,2,\xA0x\xA0y\x85\nA,1,2,\xC3\xA9\n")
            << QStringList{u"Café|x\u00A0y…|200000|100000"_qs, u"A|é|200000|100000"_qs} << 0;
        // A saved list without entries is an empty result, not an error, although its header names
        // no coordinates. Compare the rows of errors_data() where such a file does hold entries.
        QTest::newRow("a saved list's header only") << QByteArray("Title,Note,URL\n") << QStringList{} << 0;
        QTest::newRow("a header only") << QByteArray("name,latitude,longitude,id\r\n") << QStringList{} << 0;
        QTest::newRow("empty") << QByteArray() << QStringList{} << 0;
    }
    void reads() { checkRead(csv()); }

    // A name the code page lacks stays the row's text; the record holds "?".
    void textBeyondTheCodePage()
    {
        // The three Cyrillic letters take six bytes in the file but become three "?", one for each
        // character.
        const LoadResult r = readCsv("name;lat;lon\n\xD0\x9C\xD0\xB8\xD1\x80;1;2\n", u"t.csv"_qs);
        QCOMPARE(rowTexts(r), QStringList{u"Мир"_qs});
        QCOMPARE(describe(r), QStringList{u"???||200000|100000"_qs});
    }

    // A leading U+FEFF is part of a name like any other character, whether
    // or not blanks stood before it.
    void leadingZeroWidthNoBreakSpaceKept()
    {
        // The three bytes stand at the start of a data row, not of the file, so they are no byte
        // order mark. Trimming takes the blank before them in the second row and stops there.
        const LoadResult r = readCsv("name,lat,lon\n\xEF\xBB\xBFZ,1,2\n \xEF\xBB\xBFZ,1,2\n", u"t.csv"_qs);
        QCOMPARE(rowTexts(r), (QStringList{u"\uFEFFZ"_qs, u"\uFEFFZ"_qs}));
    }

    // Google Takeout's saved lists: Title, Note and URL, no coordinates. The
    // position is read from the link where it spells one out; the note is
    // no ID, the comment is. One stray byte of the code page no longer turns
    // a file's UTF-8 into mojibake: each field is UTF-8 when it is valid
    // UTF-8.
    void fixtures_data()
    {
        addFixtureColumns();
        // The texts as read come first, then the records as in reads_data(), then the skipped
        // rows. Big Ben's -12463 is 0.12463 degrees west.
        QTest::newRow("Takeout's saved list, positions from the links")
            << u"csv/takeout-saved-list.csv"_qs
            << QStringList{u"Dropped pin"_qs, u"Marienplatz"_qs, u"Tour Eiffel"_qs, u"Big Ben"_qs}
            << QStringList{u"Dropped pin||1337770|5251627"_qs, u"Marienplatz||1157549|4813743"_qs,
                           u"Tour Eiffel||229448|4885837"_qs, u"Big Ben||-12463|5150073"_qs}
            << 2; // a place ID only; a name as q=
        // Letters the code page lacks fall back to their base letter where there is one: the
        // record has "Zazólc", with ó kept because the code page has it. The row's text keeps the
        // full spelling.
        QTest::newRow("UTF-8 with one code-page row, decoded field by field")
            << u"csv/utf8-with-one-cp1252-row.csv"_qs
            << QStringList{u"Zażółć gęślą jaźń"_qs, u"Café de Flore"_qs, u"Müller"_qs}
            << QStringList{u"Zazólc gesla jazn|pl-1|2101220|5222970"_qs, u"Café de Flore|fr-1|233250|4885410"_qs, u"Müller|café|1157549|4813743"_qs}
            << 0;
        QTest::newRow("separated by bars, commas inside the addresses")
            << u"csv/bar-separated.csv"_qs
            << QStringList{u"Padaria Santa Tereza"_qs, u"Museu do Ipiranga"_qs, u"Parque Ibirapuera - Portão 3"_qs}
            << QStringList{u"Padaria Santa Tereza|sp-0101|-4663536|-2355136"_qs,
                           u"Museu do Ipiranga|sp-0102|-4660973|-2358526"_qs,
                           u"Parque Ibirapuera - Portão 3|sp-0103|-4665754|-2358723"_qs}
            << 1;
    }
    void fixtures() { checkFixture(); }

    // Excel's "Unicode text" (UTF-16 with a byte order mark, tabs) saved as
    // .csv.
    void utf16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray littleEndian = readFile(dataFile(u"csv/excel-unicode-text.csv"_qs));
        // Changing this copy leaves littleEndian as it was read.
        QByteArray bigEndian = littleEndian;
        // Swapping each pair of bytes also turns the byte order mark FF FE into FE FF, which tells
        // the reader the other order. The bound i + 1 keeps a last odd byte from being paired with
        // one past the end.
        for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2)
            std::swap(bigEndian[i], bigEndian[i + 1]);
        QTest::newRow("little endian, as Excel writes it") << littleEndian;
        QTest::newRow("big endian") << bigEndian;
    }
    void utf16()
    {
        QFETCH(QByteArray, bytes);
        const LoadResult r = readCsv(bytes, u"t.csv"_qs);
        QCOMPARE(rowTexts(r), (QStringList{u"АВТОВО"_qs, u"Zażółć"_qs}));
        QCOMPARE(describe(r).first(), u"??????|spb-1|3026130|5986710"_qs);
        // section() from field 1 drops the name, so the test leaves open how "Zażółć" looks in the
        // code page. The leading bar is the empty ID.
        QCOMPARE(describe(r).last().section(u'|', 1), u"|2101220|5222970"_qs);
        QCOMPARE(r.skippedWithoutCoordinates, qsizetype(0));
    }

    void errors_data()
    {
        addErrorColumns();
        QTest::newRow("quote not closed")
            << QByteArray("name,lat,lon\nA,1,2\n\"B,1,2\n")
            << u"\"t.csv\" is not a readable CSV file: a quoted field is not closed (line 3, column 1)."_qs;
        // Counting characters, the x is the tenth; counting bytes it would be the eleventh, as ü
        // takes two. The blank after the closing quote is not itself the error.
        QTest::newRow("text after a closing quote, columns in characters")
            << QByteArray("name;lat;lon\n\"M\xC3\xBCller\" x;1;2\n")
            << u"\"t.csv\" is not a readable CSV file: text follows a closing quote (line 2, column 10)."_qs;
        QTest::newRow("lines inside quotes count")
            << QByteArray("name,lat,lon\n\"A\nB\",1,2\n\"C\"D,1,2\n")
            << u"\"t.csv\" is not a readable CSV file: text follows a closing quote (line 4, column 4)."_qs;
        QTest::newRow("a header without coordinate columns")
            << QByteArray("\n\nName,Street,City\nA,B,C\n")
            << u"\"t.csv\" is not a readable CSV file: the header names no latitude and longitude columns "
               "(line 3, column 1)."_qs;
        QTest::newRow("a saved list without a position")
            << readFile(dataFile(u"csv/takeout-saved-list-no-positions.csv"_qs))
            << u"Cannot read \"t.csv\": Google's saved lists hold no coordinates for these places "
               "(entries without a position: 2)."_qs;
    }
    void errors() { checkError(csv()); }

    // The short way of reading a coordinate gives exactly the double of the
    // general way, or leaves the text to it.
    void shortDecimals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isShort");
        // The longest texts here have 15 digits. Such a digit string is an integer below 2^53,
        // which a double holds exactly, as it does the power of ten to divide by, so a single
        // division is rounded correctly.
        for (const char *text : {"59.5032", "-1.33894", "+5", "-0", "0", ".5", "5.", "0,1", "-179.99999",
                                 "123456789012345", "0.00000000000001", "90.000000000001", "48.8566969"})
            QTest::newRow(text) << QByteArray(text) << true;
        // Sixteen digits, exponents, blanks and second decimal marks are refused. An empty text
        // gets the tag "empty" so that its row has a name.
        for (const char *text : {"", "-", ".", "+.", "1e5", "1.2.3", "1,2.3", " 1", "1 ", "--1", "0x10",
                                 "1234567890123456", "0.1234567890123456"})
            QTest::newRow(text[0] ? text : "empty") << QByteArray(text) << false;
    }
    void shortDecimals()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isShort);
        double value = 0;
        // The argument true allows "," as the decimal mark, which the row "0,1" needs.
        QCOMPARE(shortDecimal(std::string_view(text.constData(), std::size_t(text.size())), true, value), isShort);
        // A refused text has no value to compare. The message prints 17 digits, enough to tell any
        // two doubles apart.
        if (isShort)
            QVERIFY2(sameBits(value, fromChars(text.toStdString())), qPrintable(QString::number(value, 'g', 17)));
        QVERIFY(!shortDecimal("0,1", false, value)); // "," is a mark only when asked
    }
    void shortDecimalsMatchFromChars()
    {
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        std::mt19937_64 random(20261215);
        for (int i = 0; i < 200000; ++i) {
            // Up to 6 digits before the point and 10 after it make at most 16, so the texts reach
            // both sides of the 15-digit limit.
            const int whole = int(random() % 7);
            const int fraction = int(random() % 11);
            std::string text = random() % 2 ? "-" : "";
            for (int d = 0; d < whole; ++d)
                text += char('0' + random() % 10);
            // Without fraction digits the point is still written half the time, which gives both
            // "5" and "5.".
            if (fraction > 0 || random() % 2) {
                text += '.';
                for (int d = 0; d < fraction; ++d)
                    text += char('0' + random() % 10);
            }
            double value = 0;
            // A refusal is no failure here; which texts must be accepted is settled by the table
            // of shortDecimals_data().
            if (shortDecimal(text, false, value))
                QVERIFY2(sameBits(value, fromChars(text)), text.c_str());
        }
    }

    // The golden file; without rows the records' bytes are written ("?" for
    // the characters the code page lacks, as OV2 and GPX have them); a list
    // whose names and IDs are all empty holds no text bytes at all.
    void writes_data()
    {
        addWriteColumns();
        const QByteArray golden = readFile(dataFile(u"csv/favourites.csv"_qs));
        QTest::newRow("the golden file") << resultOf(examplePois()) << true << golden;
        // The copy is needed because replace() changes the array it is called on, and the golden
        // bytes serve the row above. Six letters give six "?".
        QTest::newRow("without rows, the records")
            << resultOf(examplePois()) << false << QByteArray(golden).replace("Москва", "??????");
        // The record holds longitude before latitude, the file latitude before longitude: 100000
        // and -200000 are written as -2.00000,1.00000. The byte order mark stays even without any
        // text to decode.
        QTest::newRow("records without text")
            << resultOfRecords({{{}, {}, 100000, -200000}}) << false
            << QByteArray("\xEF\xBB\xBFname,latitude,longitude,id\r\n,-2.00000,1.00000,\r\n");
    }
    void writes() { checkWrite(csv()); }

    void roundTrip_data()
    {
        addRoundTripColumns();
        // The coordinates include both ends of the range and the smallest step, 1 and -1, which is
        // 0.00001 degrees. A name such as "=1+2" must come back as it was.
        addRoundTripRow("formulas, delimiters, quotes, line breaks, tabs, Greek, no text",
                        resultOf({{u"=1+2"_qs, u"x;y"_qs, 18000000, 9000000},
                                  {u"Line\r\nbreak, \"quoted\""_qs, u"\"id\""_qs, -18000000, -9000000},
                                  {u"Tab\tinside"_qs, {}, 0, 0},
                                  {u"Ελλάδα"_qs, u"gr"_qs, 1, -1},
                                  {{}, {}, 123, 45}}));
    }
    void roundTrip() { checkRoundTrip(csv()); }
};

// The guiless main sets up a QCoreApplication, so the tests need no display. The .moc file is
// included because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_core_csv.moc"
