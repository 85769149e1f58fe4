// Version numbers: the comparison of two version strings part by part, the
// reading of one part as a 32-bit integer, and the program's own file
// version text.
#include "app/CompareVersions.h"
#include "app/ProgramVersion.h"

#include <QTest>

using namespace quillmere;

// Checks the version code with tables: each slot whose name ends in _data fills rows, and Qt Test
// runs the slot of the same name once per row. A row holds the input and the exact expected
// result, so a new case needs a new row and no new code. The comparison rows build on the rules
// that the part rows pin down, above all that an unreadable part counts as 0. The last slot has no
// table and checks the version of the program itself.
class TestAppVersions : public QObject {
    Q_OBJECT
private slots:
    void compareVersions_data();
    void compareVersions();
    void partNumber_data();
    void partNumber();
    void fileVersionText_data();
    void fileVersionText();
    void programVersion();
};

// The expected value is the sign of v1 against v2: -1 when v2 is newer, 0 when they are equal, 1
// when v1 is newer.
void TestAppVersions::compareVersions_data()
{
    QTest::addColumn<QString>("v1");
    QTest::addColumn<QString>("v2");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QChar>("separator");
    // The separator defaults to a dot, so a row names it only when it tests another one.
    const auto row = [](const char *name, const QString &v1, const QString &v2, int expected, QChar separator = u'.') {
        QTest::newRow(name) << v1 << v2 << expected << separator;
    };

    // The running program 0.9.7.1 against answers of the web site.
    const QString ours = QStringLiteral("0.9.7.1");
    row("same", ours, "0.9.7.1", 0);
    row("newer minor release", ours, "0.9.8", -1);
    row("one more part", ours, "0.9.7.1.1", -1);
    row("0.10 is numeric, above 0.9", ours, "0.10", -1);
    row("major only", ours, "1", -1);
    row("older build", ours, "0.9.7.0", 1);
    row("shorter and older", ours, "0.9", 1);
    // The line end stays in the last part, "2\r\n", which is then no number and reads 0. The
    // fourth parts compare as 1 against 0, so the answer counts as older although it says 2.
    row("CR LF makes the last part 0", ours, "0.9.7.2\r\n", 1);
    row("trailing LF", ours, "0.9.7.2\n", 1);
    row("empty answer", ours, "", 1);
    row("letter part reads 0", ours, "0.9.A.1", 1);
    // $A is hexadecimal 10, and 10 is above the 7 of the running program.
    row("dollar hex part", ours, "0.9.$A.1", -1);
    row("0x hex part", ours, "0.9.0x8", -1);
    row("x hex part", ours, "0.9.x7.2", -1);
    row("leading blank accepted", ours, "0.9. 8", -1);
    row("trailing blank reads 0", ours, "0.9.8 ", 1);
    row("plus sign", ours, "0.9.+8", -1);
    row("minus sign", ours, "0.9.-8", 1);
    // The page has no dot, so it is a single part that reads 0. The first parts tie at 0, then 9
    // against a missing part decides for the running program.
    row("HTML error page", ours, "<html><body>Not Found</body></html>", 1);

    // Missing parts count as 0, from either side.
    row("1.0 equals 1.0.0.0", "1.0", "1.0.0.0", 0);
    row("1.0.0.0 equals 1", "1.0.0.0", "1", 0);
    row("trailing separator", "1.", "1", 0);
    row("empty part between separators", "1..2", "1.0.2", 0);
    row("both empty", "", "", 0);

    // A program without version information compares with an empty string.
    row("no version, positive answer", "", "0.0.1", -1);
    row("no version, all zeros", "", "0.0.0", 0);
    row("no version, text answer", "", "n/a", 0);
    // The empty string counts as 0, which is above -1.
    row("no version, negative answer", "", "-1", 1);

    // The first differing part decides; later parts are not looked at.
    row("first part decides", "2.0", "1.99.99", 1);
    row("signed compare", "-1", "0", -1);
    // 2147483648 is one more than a 32-bit int holds, so the part reads 0 and loses against 1.
    row("out of range reads 0", "0.2147483648", "0.1", -1);
    row("largest part", "0.2147483647", "0.2147483646", 1);
    // Split at the dash, 10 beats 9. Split at dots, each string would be one unreadable part and
    // the two would tie.
    row("other separator", "1-10", "1-9", 1, u'-');
}

void TestAppVersions::compareVersions()
{
    QFETCH(QString, v1);
    QFETCH(QString, v2);
    QFETCH(int, expected);
    QFETCH(QChar, separator);
    QCOMPARE(CompareVersions(v1, v2, separator), expected);
}

void TestAppVersions::partNumber_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("leading blanks") << "  12" << 12;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("dollar hex") << "$A" << 10;
    QTest::newRow("dollar hex lower case") << "$ff" << 255;
    QTest::newRow("x hex") << "x1F" << 31;
    QTest::newRow("X hex") << "X10" << 16;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0X10" << 16;
    QTest::newRow("signed hex") << "-$10" << -16;
    QTest::newRow("blank then hex") << " $10" << 16;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // 2147483648 does not fit in an int, so the plain negative literal would have a wider type
    // than the column, which takes an int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("largest hex") << "$7FFFFFFF" << 2147483647;

    // Everything else is 0.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks only") << "   " << 0;
    QTest::newRow("sign only") << "-" << 0;
    QTest::newRow("prefix only") << "$" << 0;
    QTest::newRow("0x only") << "0x" << 0;
    QTest::newRow("trailing blank") << "8 " << 0;
    QTest::newRow("trailing CR LF") << "2\r\n" << 0;
    // Leading blanks are skipped, a tab is not.
    QTest::newRow("leading tab") << "\t8" << 0;
    QTest::newRow("letter") << "A" << 0;
    QTest::newRow("digits then letter") << "1a" << 0;
    QTest::newRow("hex digit in decimal") << "1f" << 0;
    QTest::newRow("decimal point") << "1,5" << 0;
    QTest::newRow("one above the largest") << "2147483648" << 0;
    QTest::newRow("one below the smallest") << "-2147483649" << 0;
    // This is 2147483648 and must not wrap round to the negative number with the same bits.
    QTest::newRow("hex above the largest") << "$80000000" << 0;
    QTest::newRow("very long") << "99999999999999999999999" << 0;
    QTest::newRow("two signs") << "+-1" << 0;
    QTest::newRow("sign after prefix") << "$-1" << 0;
    // U+0663 is a digit to Unicode, but a part takes ASCII digits.
    QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0663)) << 0;
}

void TestAppVersions::partNumber()
{
    QFETCH(QString, part);
    QFETCH(int, expected);
    QCOMPARE(versionPartNumber(part), expected);
}

void TestAppVersions::fileVersionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.9.7.1") << 0 << 9 << 7 << 1 << "0.9.7.1";
    QTest::newRow("part above 9") << 0 << 9 << 7 << 12 << "0.9.7.12";
    QTest::newRow("16-bit limits") << 65535 << 0 << 65535 << 0 << "65535.0.65535.0";
}

void TestAppVersions::fileVersionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, release);
    QFETCH(int, build);
    QFETCH(QString, expected);
    // The columns are int, so the values are narrowed here; 65535 is the largest that survives the
    // cast unchanged.
    QCOMPARE(formatFileVersion(quint16(major), quint16(minor), quint16(release), quint16(build)), expected);
}

void TestAppVersions::programVersion()
{
    // This text has to change together with the version of the program. The same text in
    // compareVersions_data is a separate literal and does not follow it.
    QCOMPARE(programFileVersion(), QStringLiteral("0.9.7.1"));
}

QTEST_APPLESS_MAIN(TestAppVersions)
#include "tst_app_versions.moc"
