// quillmere-cli as a user runs it: the built program started as a process,
// judged by its exit status, its output and the files it leaves.
#include "core/CompareLists.h"
#include "core/formats/CsvFile.h"
#include "core/formats/GeoJsonFile.h"
#include "core/formats/GpxFile.h"
#include "core/formats/KmlFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "tests/support/PoiTestSupport.h"
#include "core/PoiList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <csignal>

using namespace testsupport;
using namespace quillmere;

namespace {

// The macro must expand to a string literal, since it is joined to the "/quillmere-cli" literal at
// compile time. The same holds for QUILLMERE_TEST_DATA below.
const QString kCli = QStringLiteral(QUILLMERE_BIN_DIR "/quillmere-cli");
const QString kData = QStringLiteral(QUILLMERE_TEST_DATA "/cli");
// 2024-05-01T12:34:56Z: pins the <time> of written GPX files.
constexpr qint64 kEpoch = 1714566896;

// exitCode stays -1 and both outputs stay empty when the process did not start, ran too long or
// crashed, so a comparison with the expected status 0, 1 or 2 fails.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliRunOptions {
    // When this is set, the output goes to that file and CliRun::out stays empty.
    QString stdoutFile;      // instead of capturing stdout
    qint64 fileSizeLimit = 0; // RLIMIT_FSIZE of the child, 0 = none
};

// Blocks until the program ends. Environment, redirection and child modifier must be set before
// start(), as they take effect only when the process is launched.
CliRun run(const QStringList &args, const CliRunOptions &options = {})
{
    QProcess p;
    // setProcessEnvironment() replaces the whole environment, so the variable is added to a copy
    // of the system's; the program would otherwise lose PATH, library paths and the like.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SOURCE_DATE_EPOCH"_qs, QString::number(kEpoch));
    p.setProcessEnvironment(env);
    if (!options.stdoutFile.isEmpty())
        p.setStandardOutputFile(options.stdoutFile);
    if (options.fileSizeLimit > 0) {
        // Copied into a local, which the lambda captures by value. The lambda runs in the child
        // between fork and exec, where only async-signal-safe calls are allowed, so nothing in it
        // may allocate memory or use Qt.
        const rlim_t limit = rlim_t(options.fileSizeLimit);
        p.setChildProcessModifier([limit] {
            // A write past the limit then fails with EFBIG instead of
            // killing the process: the disk-full case, even for root.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are the same. The limit and the ignored signal both survive exec
            // and so hold for the program itself. The limit counts for files, not for pipes, so
            // error messages still reach the test.
            const rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
        });
    }
    p.start(kCli, args);
    CliRun r;
    // waitForFinished() also returns false if the program could not be started. After two minutes
    // it gives up, and the destructor of QProcess then kills the child.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Keeps the order given, which matters because the tests compare written files byte for byte.
PoiList makeList(std::initializer_list<TPOIData> pois)
{
    PoiList list;
    for (const TPOIData &p : pois)
        list.append(p);
    return list;
}

// Takes the same bounds and flag as the OV2 branch of convertWritesWhatTheWritersMake(), so
// fixtures and expected files come from one form of the call. It is also used with an empty list,
// for empty.ov2.
QByteArray ov2Of(const PoiList &list) { return formatOv2(list, poiBounds(list), false); }

// The POIs of the names fixture: the four characters that `list` escapes,
// inside names and IDs (readers trim them at the ends), and letters beyond
// ASCII in the ANSI code page.
PoiList namesList()
{
    // The numbers are longitude, then latitude, in hundred-thousandths of a degree: 1337770,
    // 5251627 is 13.37770 east, 52.51627 north. The second entry has both negative, the third has
    // a zero. The byte 0x80 is the euro sign in Windows-1252 and comes out of list as the UTF-8
    // bytes E2 82 AC.
    return makeList({
        {"Back\\slash", "id\tone", 1337770, 5251627},
        {"Line\r\nBreak", "", -12574, -3386785},
        {"M\xfcller Caf\xe9 \x80", "x", 0, 1},
    });
}

// Expected lines: '|' stands for a tab.
QByteArray lines(const char *text) { return QByteArray(text).replace('|', '\t'); }

} // namespace

// Qt Test runs initTestCase() first, then the other slots in the order of declaration, calling
// each _data() function before its test. The tests share the fixtures in dir_ and read them
// without changing them; files they write there have names of their own, so that no test depends
// on another's output.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Only builds the absolute path; the file need not exist, which lets _data() functions name
    // files that the test writes later.
    QString path(const QString &name) const { return dir_.filePath(name); }

    // Lets the rows of invocations_data() be plain literals although the temporary folder gets its
    // name at run time. An argument without a placeholder passes through unchanged.
    QStringList expand(const QStringList &args) const
    {
        QStringList out;
        // A copy on purpose: QString::replace() changes the string in place, and args is const.
        for (QString a : args)
            out << a.replace(u"{dir}"_qs, dir_.path())
                       .replace(u"{data}"_qs, kData)
                       .replace(u"{formats}"_qs, QStringLiteral(QUILLMERE_TEST_DATA));
        return out;
    }

private slots:
    // Runs once before all tests. If a check fails here, Qt Test skips the test functions, so none
    // of them runs on incomplete fixtures.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Names the expected path when the program has not been built; without this, every run()
        // would just give -1.
        QVERIFY2(QFile::exists(kCli), qPrintable(kCli));
        QVERIFY(writeFile(path(u"names.ov2"_qs), ov2Of(namesList())));
        // Same content as names.ov2, so that only the case of the extension differs.
        QVERIFY(writeFile(path(u"NAMES-UPPER.OV2"_qs), ov2Of(namesList())));
        QVERIFY(writeFile(path(u"empty.ov2"_qs), ov2Of({})));
        QVERIFY(writeFile(path(u"broken.gpx"_qs), "<gpx><wpt lat=\"1\" lon=\"2\"><name>cut off"));
        QVERIFY(writeFile(path(u"broken.kml"_qs), "<kml>\n</Placemark>"));
        QVERIFY(writeFile(path(u"broken.csv"_qs), "name,lat,lon\n  \"A,1,2\n"));
        // Made to be compared with backup.json. The positions are far from those of the stored
        // entries, so a match can come from the ID or the name alone; "Elsewhere" matches nothing.
        const PoiList device = makeList({
            {"Other name", "fav-1", 1, 1}, // same ID as a favourite
            {"Home", "", 2, 2},            // same name as a stored home
            {"Elsewhere", "zzz", 3, 3},
        });
        QVERIFY(writeFile(path(u"device.ov2"_qs), ov2Of(device)));
        // A record type 7 where a record should start: the reader searches on
        // to the next simple record and warns once.
        const QByteArray after = ov2Of(makeList({{"After", "", 20, 20}})).mid(21);
        // The file is a whole OV2 file with "Before", three stray bytes, then the bare record of
        // "After". The mid(21) above cut off the leading area record: 1 type byte, 4 length bytes
        // and 4 coordinates of 4 bytes make 21.
        QVERIFY(writeFile(path(u"damaged.ov2"_qs),
                          ov2Of(makeList({{"Before", "", 10, 10}})) + "\x07\x07\x07" + after));
    }

    // Invocations judged by exit status and fragments of stdout and stderr.
    void invocations_data()
    {
        // args and mustNotExist may hold the placeholders of expand(). An empty mustNotExist means
        // that no file is checked.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("outPart");
        QTest::addColumn<QByteArray>("errPart");
        QTest::addColumn<QString>("mustNotExist");

        // As outPart this checks nothing, since every output contains the empty text. As errPart
        // it is strict when the exit status is 0: invocations() then demands an empty stderr.
        const QByteArray none;
        // The rows pin three exit statuses: 0 for success, also with warnings; 1 when a file
        // cannot be read or written as asked; 2 when the command line itself is wrong.
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: quillmere-cli") << none << "";
        // Help wins over the missing file argument of list, which would otherwise be a usage
        // error.
        QTest::newRow("help after a command") << QStringList{"list", "-h"} << 0 << QByteArray("Examples:") << none
                                              << "";
        // This row has to follow the program's version number.
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("0.9.7.1\n") << none << "";
        QTest::newRow("no arguments") << QStringList{} << 2 << none << QByteArray("Usage: quillmere-cli") << "";
        QTest::newRow("unknown command") << QStringList{"lsit", "x.ov2"} << 2 << none
                                         << QByteArray("Unknown command \"lsit\"") << "";
        QTest::newRow("too many files") << QStringList{"list", "a.ov2", "b.ov2"} << 2 << none
                                        << QByteArray("Usage:") << "";
        QTest::newRow("convert takes no -o") << QStringList{"convert", "{dir}/names.ov2", "{dir}/x.gpx", "-o", "y"}
                                             << 2 << none << QByteArray("Unknown option \"-o\"") << "{dir}/x.gpx";
        // Status 2 rather than 1 although neither a.json nor b.ov2 is created by these tests: the
        // command line is judged before a file is opened. The --within rows rely on the same
        // order.
        QTest::newRow("-o without file") << QStringList{"missing", "a.json", "b.ov2", "-o"} << 2 << none
                                         << QByteArray("needs a file name") << "";

        // Read past the C++ escapes, the program must print two backslashes for the one in the
        // name and a backslash with "t" for the tab in the ID. The real tabs are left to separate
        // the fields.
        QTest::newRow("list, extension in capitals")
            << QStringList{"list", "{dir}/NAMES-UPPER.OV2"} << 0 << QByteArray("Back\\\\slash\tid\\tone\t") << none
            << "";
        QTest::newRow("list, dump") << QStringList{"list", "{data}/backup.json"} << 0
                                    << QByteArray("Home\thome-key\t696000\t5094000\n") << none << "";
        QTest::newRow("list, missing file") << QStringList{"list", "{dir}/nowhere.ov2"} << 1 << none
                                            << QByteArray("nowhere.ov2") << "";
        QTest::newRow("list, unknown extension") << QStringList{"list", "{data}/backup.xls"} << 1 << none
                                                 << QByteArray("\".xls\"") << "";
        // Output is UTF-8 whatever the encoding of the input. A row without coordinates is left
        // out and counted on stderr, and the status stays 0.
        QTest::newRow("list, CSV with semicolons and a row without coordinates")
            << QStringList{"list", "{formats}/csv/semicolons-ansi.csv"} << 0
            << lines("Caf\xc3\xa9 \"Zentral\"|c-1|1637000|4821000\nM\xc3\xbcller||1340000|5250000\n")
            << QByteArray("semicolons-ansi.csv\": entries skipped for lack of usable coordinates: 1.") << "";
        QTest::newRow("list, KMZ")
            << QStringList{"list", "{formats}/kml/places.kmz"} << 0
            << lines("Brandenburger Tor|k-1|1337770|5251627\nCaf\xc3\xa9 & Bar||1157549|4813743\n")
            << QByteArray("places.kmz\": entries skipped for lack of usable coordinates: 1.") << "";
        QTest::newRow("list, Takeout's saved places as .json")
            << QStringList{"list", "{formats}/geojson/takeout-old.json"} << 0
            << lines("Marienplatz||1157549|4813743\nTour Eiffel||229448|4885837\n") << none << "";
        // When no entry at all has a position, the run is an error with status 1, unlike the rows
        // above, where some entries remain and the skipped ones give only a warning.
        QTest::newRow("list, Takeout's saved list without positions")
            << QStringList{"list", "{formats}/csv/takeout-saved-list-no-positions.csv"} << 1 << none
            << QByteArray("takeout-saved-list-no-positions.csv\": Google's saved lists hold no coordinates for "
                          "these places (entries without a position: 2).")
            << "";
        QTest::newRow("list, malformed KML") << QStringList{"list", "{dir}/broken.kml"} << 1 << none
                                             << QByteArray("broken.kml\" is not a readable XML file: mismatched "
                                                           "tag (line 2, column 3).") << "";
        QTest::newRow("list, CSV quote not closed")
            << QStringList{"list", "{dir}/broken.csv"} << 1 << none
            << QByteArray("broken.csv\" is not a readable CSV file: a quoted field is not closed (line 2, column 3).")
            << "";
        // The formats offered here are those that can be written. The message for an input of
        // missing, further down, also names .kmz.
        QTest::newRow("convert to .kmz: read only") << QStringList{"convert", "{dir}/names.ov2", "{dir}/out.kmz"}
                                                    << 1 << none
                                                    << QByteArray("\".kmz\" is unknown (use .ov2, .gpx, .csv, .kml "
                                                                  "or .geojson)") << "{dir}/out.kmz";
        QTest::newRow("list, dump without JSON") << QStringList{"list", "{data}/not-json.txt"} << 1 << none
                                                 << QByteArray("not-json.txt\": the file holds no JSON.") << "";
        QTest::newRow("list, malformed GPX") << QStringList{"list", "{dir}/broken.gpx"} << 1 << none
                                             << QByteArray("broken.gpx") << "";
        QTest::newRow("damaged OV2 warns and succeeds")
            << QStringList{"list", "{dir}/damaged.ov2"} << 0 << lines("Before||10|10\nAfter||20|20\n")
            << QByteArray("damaged.ov2\": The file is damaged and some bytes were skipped.") << "";

        // In this row and the next two, mustNotExist also proves that a refused conversion leaves
        // no empty output file behind.
        QTest::newRow("convert to .txt") << QStringList{"convert", "{dir}/names.ov2", "{dir}/out.txt"} << 1 << none
                                         << QByteArray("extension \".txt\" is unknown") << "{dir}/out.txt";
        QTest::newRow("convert without extension")
            << QStringList{"convert", "{dir}/names.ov2", "{dir}/out"} << 1 << none
            << QByteArray("has no extension") << "{dir}/out";
        QTest::newRow("convert of no POIs") << QStringList{"convert", "{dir}/empty.ov2", "{dir}/empty-out.gpx"} << 1
                                            << none << QByteArray("empty-out.gpx\": there are no POIs to save.")
                                            << "{dir}/empty-out.gpx";
        // names.ov2 is a regular file, so nothing can be created beneath it.
        QTest::newRow("convert into a file's folder")
            << QStringList{"convert", "{dir}/names.ov2", "{dir}/names.ov2/out.ov2"} << 1 << none
            << QByteArray("names.ov2/out.ov2") << "{dir}/names.ov2/out.ov2";

        // Two of the dump's four entries are left: fav-1 is found by its ID and "Home" by its
        // name. Without --within there is no line of counts, hence the empty stderr.
        QTest::newRow("missing") << QStringList{"missing", "{data}/backup.json", "{dir}/device.ov2"} << 0
                                 << lines("Caf\xc3\xa9 M\xc3\xbcller|fav-2|1157549|4813743\n"
                                          "W\xc3\xbcrzburg Residenz|place-1|993858|4979296\n")
                                 << none << "";
        QTest::newRow("missing, POI file must not be a backup")
            << QStringList{"missing", "{data}/backup.json", "{data}/backup.json"} << 1 << none
            << QByteArray("\".json\" is unknown (use .ov2, .gpx, .csv, .kml, .kmz or .geojson)") << "";
        // list accepts this very file, in a row above. As the second argument of missing, the
        // extension alone decides, before the content matters.
        QTest::newRow("missing: a .json POI file is a backup, even when it holds GeoJSON")
            << QStringList{"missing", "{formats}/kml/places.kmz", "{formats}/geojson/takeout-old.json"} << 1 << none
            << QByteArray("takeout-old.json\": the extension \".json\" is unknown") << "";
        // The accepted values are whole numbers from 0 to 100000, and this is the first one
        // beyond. The rows below use both spellings, "--within 5" and "--within=1.5".
        QTest::newRow("--within beyond 100000") << QStringList{"missing", "a.json", "b.ov2", "--within", "100001"} << 2
                                                << none << QByteArray("from 0 to 100000, not \"100001\"") << "";
        QTest::newRow("--within below 0") << QStringList{"missing", "a.json", "b.ov2", "--within", "-1"} << 2 << none
                                          << QByteArray("not \"-1\"") << "";
        QTest::newRow("--within with decimals") << QStringList{"missing", "a.json", "b.ov2", "--within=1.5"} << 2
                                                << none << QByteArray("not \"1.5\"") << "";
        QTest::newRow("--within with a unit") << QStringList{"missing", "a.json", "b.ov2", "--within", "50m"} << 2
                                              << none << QByteArray("not \"50m\"") << "";
        QTest::newRow("--within empty") << QStringList{"missing", "a.json", "b.ov2", "--within="} << 2 << none
                                        << QByteArray("not \"\"") << "";
        QTest::newRow("--within without a value") << QStringList{"missing", "a.json", "b.ov2", "--within"} << 2
                                                  << none << QByteArray("needs a distance in metres") << "";
        QTest::newRow("--within twice") << QStringList{"missing", "a.json", "b.ov2", "--within", "5", "--within", "6"}
                                        << 2 << none << QByteArray("--within is given twice") << "";
        QTest::newRow("--within is for missing only") << QStringList{"list", "a.json", "--within", "5"} << 2 << none
                                                      << QByteArray("Unknown option \"--within\"") << "";
        // 0 is a valid distance and not the same as leaving the option out: it brings the line of
        // counts on stderr.
        QTest::newRow("missing --within 0 tells the counts")
            << QStringList{"missing", "{data}/backup.json", "{dir}/device.ov2", "--within", "0"} << 0
            << lines("Caf\xc3\xa9 M\xc3\xbcller|fav-2|1157549|4813743\n")
            << QByteArray("found by ID: 1, by name: 1, by distance: 0\n") << "";
        // The first POI of names.ov2 has the same position as "Brandenburger Tor", 1337770,
        // 5251627, yet the entry is listed as missing: without --within, position does not count,
        // only ID and name.
        QTest::newRow("missing from a KMZ")
            << QStringList{"missing", "{formats}/kml/places.kmz", "{dir}/names.ov2"} << 0
            << lines("Brandenburger Tor|k-1|1337770|5251627\nCaf\xc3\xa9 & Bar||1157549|4813743\n")
            << QByteArray("places.kmz\": entries skipped for lack of usable coordinates: 1.") << "";
    }

    // Exit status and fragments are checked for each row, then the stricter rules that depend on
    // the status. Each check prints the stream concerned when it fails.
    void invocations()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, outPart);
        QFETCH(QByteArray, errPart);
        QFETCH(QString, mustNotExist);

        const CliRun r = run(expand(args));
        QVERIFY2(r.exitCode == exitCode, r.err.constData());
        QVERIFY2(r.out.contains(outPart), r.out.constData());
        QVERIFY2(r.err.contains(errPart), r.err.constData());
        if (exitCode == 1)
            QCOMPARE(r.err.count('\n'), 1); // one line naming the file and the reason
        // Keeps an unexpected warning from passing unnoticed in a row that names none.
        if (exitCode == 0 && errPart.isEmpty())
            QVERIFY(r.err.isEmpty());
        if (!mustNotExist.isEmpty())
            QVERIFY(!QFile::exists(expand({mustNotExist}).first()));
    }

    void listPrintsEveryPoiEscaped()
    {
        const CliRun r = run({u"list"_qs, path(u"names.ov2"_qs)});
        QCOMPARE(r.exitCode, 0);
        // The raw literal holds the backslashes as the program prints them, so "\r\n" in it is
        // four characters, while its line breaks are real. The last line needs hex escapes and is
        // therefore an ordinary literal joined to it.
        QCOMPARE(r.out, lines(R"(Back\\slash|id\tone|1337770|5251627
Line\r\nBreak||-12574|-3386785
)"
                              "M\xc3\xbcller Caf\xc3\xa9 \xe2\x82\xac|x|0|1\n"));
    }

    // list and missing print each row's own text, as convert keeps it: no
    // "?" for characters the code page lacks, no best-fit letter.
    void printsTheFilesOwnText_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{u"list"_qs, path(u"own-texts.csv"_qs)};
        // names.ov2 shares no ID and no name with the CSV file, so missing prints all its rows and
        // both commands can be held to the same output.
        QTest::newRow("missing") << QStringList{u"missing"_qs, path(u"own-texts.csv"_qs), path(u"names.ov2"_qs)};
    }
    void printsTheFilesOwnText()
    {
        QFETCH(QStringList, args);
        // The file has no byte order mark and must still be read as UTF-8. Its columns are
        // latitude, then longitude, while the output has longitude first: 59.8671,30.2613 becomes
        // 3026130 and 5986710.
        QVERIFY(writeFile(path(u"own-texts.csv"_qs), "name,lat,lon,id\n"
                                                     "\xD0\x90\xD0\x92\xD0\xA2\xD0\x9E\xD0\x92\xD0\x9E,59.8671,30.2613,\n"
                                                     "ver.\xCE\xB2,1,2,\xCE\xB2-1\n"
                                                     "\"Tab\t\xD0\x9C\xD0\xB8\xD1\x80\",3,4,Caf\xC3\xA9\n"));
        const CliRun r = run(args);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.out, lines("\xD0\x90\xD0\x92\xD0\xA2\xD0\x9E\xD0\x92\xD0\x9E||3026130|5986710\n"
                              "ver.\xCE\xB2|\xCE\xB2-1|200000|100000\n"
                              "Tab\\t\xD0\x9C\xD0\xB8\xD1\x80|Caf\xC3\xA9|400000|300000\n"));
    }

    // What convert writes is what the save command's writers make of the
    // list the reader gives, byte for byte.
    void convertWritesWhatTheWritersMake_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("ov2 to ov2") << path(u"names.ov2"_qs) << path(u"names-copy.ov2"_qs);
        QTest::newRow("ov2 to gpx") << path(u"names.ov2"_qs) << path(u"names.gpx"_qs);
        // Capitals in the output's extension must select the same writer, and the file must appear
        // under the name as typed.
        QTest::newRow("dump to OV2") << kData + u"/backup.json"_qs << path(u"backup.OV2"_qs);
        QTest::newRow("dump to Gpx") << kData + u"/backup.json"_qs << path(u"backup.Gpx"_qs);
        QTest::newRow("ov2 to csv") << path(u"names.ov2"_qs) << path(u"names.csv"_qs);
        QTest::newRow("dump to KML") << kData + u"/backup.json"_qs << path(u"backup.KML"_qs);
        QTest::newRow("ov2 to geojson") << path(u"names.ov2"_qs) << path(u"names.geojson"_qs);
    }

    void convertWritesWhatTheWritersMake()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);

        const PoiList list = loadPath(in).records;
        // An empty list would make convert fail, so a fixture that yields nothing is caught here.
        QVERIFY(!list.isEmpty());
        const PoiBounds bounds = poiBounds(list);
        const QString ext = fileExtension(out).toLower();
        // GPX and KML writers also take the output path, so they get the same string as the
        // program. The time equals the SOURCE_DATE_EPOCH that run() sets; otherwise the GPX bytes
        // would differ. Any other extension falls to GeoJSON, so a row for a further format needs
        // a branch of its own.
        const QByteArray expected =
            ext == u".ov2"   ? formatOv2(list, bounds, false)
            : ext == u".gpx" ? formatGpx(out, list, bounds, QDateTime::fromSecsSinceEpoch(kEpoch, Qt::UTC))
            : ext == u".csv" ? formatCsv(list)
            : ext == u".kml" ? formatKml(out, list)
                             : formatGeoJson(list);

        const CliRun r = run({u"convert"_qs, in, out});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.out.isEmpty() && r.err.isEmpty());
        QCOMPARE(readFile(out), expected);
    }

    // Names the code page lacks come through a conversion between UTF-8
    // formats as they are, not as "?".
    void convertKeepsTextsBeyondTheCodePage()
    {
        const QString in = QStringLiteral(QUILLMERE_TEST_DATA "/geojson/takeout-saved-places.json");
        const QString out = path(u"takeout.csv"_qs);
        const CliRun r = run({u"convert"_qs, in, out});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Pins the CSV layout: byte order mark, CRLF line ends, latitude before longitude with
        // five decimals kept ("13.37770"), and a closing comma for the empty ID.
        QCOMPARE(readFile(out), "\xEF\xBB\xBFname,latitude,longitude,id\r\n"
                                "Brandenburger Tor,52.51627,13.37770,\r\n"
                                "\xD0\x9A\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F "
                                "\xD0\xBF\xD0\xBB\xD0\xBE\xD1\x89\xD0\xB0\xD0\xB4\xD1\x8C,55.75583,37.61756,\r\n");
    }

    void missingWritesPoisThenMissingEntries()
    {
        const QString out = path(u"device-new.ov2"_qs);
        const CliRun r = run({u"missing"_qs, kData + u"/backup.json"_qs, path(u"device.ov2"_qs), u"-o"_qs, out});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The missing entries are still printed when -o is given.
        QCOMPARE(r.out.count('\n'), 2);
        // The first three repeat device.ov2 from initTestCase() and must change with it. The
        // missing entries follow in the order of the dump.
        const PoiList expected = makeList({
            {"Other name", "fav-1", 1, 1},
            {"Home", "", 2, 2},
            {"Elsewhere", "zzz", 3, 3},
            {"Caf\xe9 M\xfcller", "fav-2", 1157549, 4813743},
            {"W\xfcrzburg Residenz", "place-1", 993858, 4979296},
        });
        QCOMPARE(readFile(out), ov2Of(expected));
    }

    // Both arguments are the same file, so every entry is found, even the one without an ID, by
    // its name. The output is still written, as a plain conversion of the POI file.
    void missingWithNothingMissingWritesThePoiFile()
    {
        const QString out = path(u"same.gpx"_qs);
        const CliRun r = run({u"missing"_qs, path(u"names.ov2"_qs), path(u"names.ov2"_qs), u"--output"_qs, out});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.out.isEmpty());
        const PoiList list = namesList();
        QCOMPARE(readFile(out),
                 formatGpx(out, list, poiBounds(list), QDateTime::fromSecsSinceEpoch(kEpoch, Qt::UTC)));
    }

    // missing --within offers exactly what the window's compare leaves
    // checked on the same files, and tells what each step found.
    void missingWithinAgreesWithTheCompare_data()
    {
        QTest::addColumn<QString>("metres");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<QStringList>("missing");
        const QString tor = u"Brandenburger Tor"_qs, cafe = u"Café Müller"_qs, residenz = u"Würzburg Residenz"_qs,
                      home = u"Home"_qs;
        // In each row the three counts and the missing names add up to the dump's four entries,
        // for example 1 + 0 + 1 found and 2 missing at 50 m.
        QTest::newRow("0") << "0" << QByteArray("found by ID: 1, by name: 0, by distance: 0\n")
                           << QStringList{cafe, residenz, home};
        QTest::newRow("50") << "50" << QByteArray("found by ID: 1, by name: 0, by distance: 1\n")
                            << QStringList{residenz, home};
        QTest::newRow("1000") << "1000" << QByteArray("found by ID: 1, by name: 0, by distance: 2\n")
                              << QStringList{home};
        QTest::newRow("100000") << "100000" << QByteArray("found by ID: 1, by name: 0, by distance: 3\n")
                                << QStringList{};
    }
    void missingWithinAgreesWithTheCompare()
    {
        QFETCH(QString, metres);
        // The café 11 m, the Residenz 215 m and Cologne's "Home" 25 km from
        // a POI of the device; the gate found by its ID.
        const QString dumpFile = kData + u"/backup.json"_qs, poiFile = path(u"near.ov2"_qs);
        // No name here equals one in the dump, so the step by name finds nothing and the distance
        // decides. The Residenz, for example, is 300 units or 0.003 degrees further east, which at
        // 49.8 degrees north makes 215 m: missing at 50, found at 1000.
        QVERIFY(writeFile(poiFile, ov2Of(makeList({{"Tor", "fav-1", 1, 1},
                                                    {"Cafe", "", 1157560, 4813750},
                                                    {"Residenz", "", 994158, 4979296},
                                                    {"Bonn", "", 709000, 5073000}}))));
        const CliRun r = run({u"missing"_qs, dumpFile, poiFile, u"--within"_qs, metres});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QTEST(r.err, "found");
        QStringList printed;
        // The text after the last line break is an empty piece and is skipped. Cutting at the
        // first tab gives the whole name, because tabs inside names are printed escaped.
        for (const QByteArray &line : r.out.split('\n'))
            if (!line.isEmpty())
                printed << QString::fromUtf8(line.left(line.indexOf('\t')));
        QTEST(printed, "missing");

        // Repeats the comparison inside the test with fresh copies of the files, since the check
        // marks read below are the result that CompareLists() leaves in dump.rows.
        LoadResult dump = loadPath(dumpFile);
        LoadResult pois = loadPath(poiFile);
        const CompareCounts counts = CompareLists(dump.rows, &dump.records, pois.rows, &pois.records, metres.toInt());
        QStringList checked;
        // Goes by record index, so the names come in the order of the dump, as the program prints
        // them.
        for (qsizetype tag = 0; tag < dump.records.count(); ++tag)
            if (dump.rows.isRecordChecked(tag))
                checked << dump.rows.textOfRecord(tag, dump.records);
        QCOMPARE(printed, checked);
        QCOMPARE(r.err, u"found by ID: %1, by name: %2, by distance: %3\n"_qs.arg(counts.byId).arg(counts.byName)
                            .arg(counts.byDistance).toUtf8());
    }

    // Names that Windows-1252 lacks are compared as written: "дом" and
    // "東京" are missing from a list of "сад" and "大阪", though all four
    // are question marks in the code page; a "дом" that an earlier save
    // turned into "???" in an OV2 file is found.
    void missingComparesNamesAsWritten_data()
    {
        QTest::addColumn<QString>("poiFile");
        QTest::addColumn<QByteArrayList>("offered"); // each line from the ID on
        // The name is cut off, so the position tells the entries apart: 1, 1 is "дом" and 2, 2 is
        // "東京".
        QTest::newRow("as written") << "gardens.csv" << QByteArrayList{"\t\t1\t1", "\t\t2\t2"};
        QTest::newRow("saved before into OV2") << "house.ov2" << QByteArrayList{"\t\t2\t2"};
    }
    void missingComparesNamesAsWritten()
    {
        QFETCH(QString, poiFile);
        // All files are written anew for each row, so the rows do not depend on each other.
        writePois(path(u"homes.csv"_qs), {{u"дом"_qs, {}, 1, 1}, {u"東京"_qs, {}, 2, 2}});
        // The names pair up in length: as question marks, "сад" equals "дом" and "大阪" equals "東京".
        // A comparison of code page texts would find both and print nothing.
        writePois(path(u"gardens.csv"_qs), {{u"сад"_qs}, {u"大阪"_qs}});
        writePois(path(u"house.ov2"_qs), {{u"дом"_qs}});
        const CliRun r = run({u"missing"_qs, path(u"homes.csv"_qs), path(poiFile)});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.err.isEmpty());
        QByteArrayList offered;
        for (const QByteArray &line : r.out.split('\n'))
            if (!line.isEmpty())
                offered << line.mid(line.indexOf('\t'));
        QTEST(offered, "offered");
    }

    // A write that fails half-way (here: the file size limit, as a full
    // disk would) leaves the existing file as it was and no temporary file.
    void failedWriteKeepsTheExistingFile()
    {
        // 2000 POIs within 65536 bytes would leave under 33 bytes for each, less than a GPX
        // waypoint with its coordinates and name needs, so the write must run into the limit.
        PoiList many;
        for (int i = 0; i < 2000; ++i)
            many.append({"POI number " + QByteArray::number(i), "id-" + QByteArray::number(i), i, -i});
        // A folder of its own, so that the count of files at the end sees only what this test
        // made.
        QTemporaryDir sub;
        QVERIFY(sub.isValid());
        const QString in = sub.filePath(u"many.ov2"_qs);
        const QString out = sub.filePath(u"existing.gpx"_qs);
        QVERIFY(writeFile(in, ov2Of(many)));
        QVERIFY(writeFile(out, "the user's old file"));

        CliRunOptions options;
        // Holds for the child alone; the test itself has already written many.ov2 without a limit.
        options.fileSizeLimit = 64 * 1024;
        const CliRun r = run({u"convert"_qs, in, out}, options);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(out.toUtf8()), r.err.constData());
        QCOMPARE(readFile(out), QByteArray("the user's old file"));
        // The two are many.ov2 and existing.gpx; a leftover temporary file would make a third.
        QCOMPARE(QDir(sub.path()).entryList(QDir::Files).size(), 2);
    }

    // Output that cannot be written is an error, not a silent success.
    void fullStandardOutputFails()
    {
        // On Linux this device can be opened, but each write to it fails as on a full disk. With
        // output this short, a program that buffers may meet the error only when it flushes at the
        // end, so that result must count too.
        if (!QFile::exists(u"/dev/full"_qs))
            QSKIP("no /dev/full");
        CliRunOptions options;
        options.stdoutFile = u"/dev/full"_qs;
        const CliRun r = run({u"list"_qs, path(u"names.ov2"_qs)}, options);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("standard output"), r.err.constData());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli_main.moc"
