// The command line belongs to the program, not to Qt: Qt's own options
// (-platform, -style, -reverse, -qwindowtitle ...) are ordinary words that
// the program ignores, and a word after one of them is still read. Once with
// the real program binary, once in this process, whose application object
// is made from a command line full of Qt options the way the program makes
// its own.
#include "ui/TMain.h"
#include "app/QtArguments.h"
#include "tests/support/ScriptedDialogs.h"
#include "app/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace quillmere;

namespace {

const QString kProgram = QStringLiteral(QUILLMERE_BIN_DIR "/quillmere");

// What this test process was started with, after the test's own name.
const QStringList kTyped{"-reverse", "-qwindowtitle", "Caption", "-style", "windows", "lang=fr"};

} // namespace

class TestAppCommandLine : public QObject {
    Q_OBJECT
public:
    explicit TestAppCommandLine(QStringList words) : words_(std::move(words)) {}

private slots:
    void initTestCase();
    void qtOptionsAreWords_data();
    void qtOptionsAreWords();
    void qtDoesNotApplyThem();

private:
    QStringList words_;
    QTemporaryDir programDir_;
    QString program_;
};

void TestAppCommandLine::initTestCase()
{
    // "dump" writes beside the program: a copy of its own in a folder of the
    // test's (a link would not do, the program finds its folder through the
    // resolved path).
    QVERIFY(programDir_.isValid());
    program_ = programDir_.filePath(QStringLiteral("quillmere"));
    QVERIFY2(QFile::copy(kProgram, program_), qPrintable(kProgram));
}

void TestAppCommandLine::qtOptionsAreWords_data()
{
    QTest::addColumn<QStringList>("words");
    // Each Qt option would take the word after it as its value (or abort the
    // program, for an unknown platform); "dump" must still be seen.
    QTest::newRow("-platform foo") << QStringList{"-platform", "foo", "dump"};
    QTest::newRow("-platform") << QStringList{"-platform", "dump"};
    QTest::newRow("-platformpluginpath") << QStringList{"-platformpluginpath", "dump"};
    QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "dump"};
    QTest::newRow("-plugin") << QStringList{"-plugin", "dump"};
    QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "dump"};
    QTest::newRow("-qwindowicon") << QStringList{"-qwindowicon", "dump"};
    QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "dump"};
    QTest::newRow("-style") << QStringList{"-style", "dump"};
    QTest::newRow("-stylesheet") << QStringList{"-stylesheet", "dump"};
    QTest::newRow("-session") << QStringList{"-session", "dump"};
}

// The real program: it writes the template and ends, whatever Qt option
// stands before "dump".
void TestAppCommandLine::qtOptionsAreWords()
{
    QFETCH(QStringList, words);
    const QString templatePath = programDir_.filePath(QStringLiteral("langdump_en.txt"));
    QFile::remove(templatePath);

    QProcess program;
    // No display of any kind: only QT_QPA_PLATFORM can give the program a
    // platform, so this also shows that the environment still chooses it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(program_, words);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end: it did not see \"dump\"");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QVERIFY(QFile::exists(templatePath));
}

// Qt in this process got only the program name: no mirrored layout, no
// foreign style, no caption of Qt's; the words reach the start-up whole.
void TestAppCommandLine::qtDoesNotApplyThem()
{
    QCOMPARE(words_, kTyped);
    QCOMPARE(QApplication::arguments().size(), 1);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY2(QApplication::style()->name() != QLatin1String("windows"), qPrintable(QApplication::style()->name()));

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start(words_, QDir::tempPath(), QStringLiteral("en")).run);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(main.windowHandle()->title(), QStringLiteral("Quillmere"));
    QCOMPARE(main.MyLang().Lang(), QStringLiteral("fr"));
    QCOMPARE(main.bOpen->text(), QStringLiteral("Ouvrir"));
}

int main(int argc, char *argv[])
{
    // The application object made as the program makes its own, from a
    // command line with Qt options in it.
    QList<QByteArray> typed{argc > 0 ? QByteArray(argv[0]) : QByteArray("tst_app_commandline")};
    for (const QString &word : kTyped)
        typed << word.toUtf8();
    std::vector<char *> typedArgv;
    for (QByteArray &word : typed)
        typedArgv.push_back(word.data());
    typedArgv.push_back(nullptr);

    QtArguments arguments(int(typed.size()), typedArgv.data());
    QApplication app(arguments.argc(), arguments.argv());
    TestAppCommandLine test(arguments.words());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_commandline.moc"
