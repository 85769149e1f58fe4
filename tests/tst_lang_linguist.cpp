// Every text that the window, the map or the device dialogs show has its
// German and French translation: lupdate, run on copies of the Qt Linguist
// files (it rewrites them), finds the texts of the translated folders, and
// none of them may be left unfinished, nor may a file keep a translation
// that no code uses any more.
#include "lang/ControlTranslator.h"
#include "lang/TLang.h"
#include "tests/support/TsMessages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using testsupport::TsMessage;

namespace {

const QString kSourceDir = QStringLiteral(QUILLMERE_SOURCE_DIR);

// The texts the check leaves out: the CLI's English texts, Qt's own (Qt's
// translations have them), the German titles of the message boxes (the same
// in every language), and the texts that the built-in language table gives
// in `language` (its control-text translator answers for them first).
bool outsideTheCheck(const TsMessage &m, const ControlTranslator &table)
{
    if (m.context == u"quillmere-cli")
        return true;
    if (m.context.size() >= 2 && m.context[0] == u'Q' && m.context[1].isUpper())
        return true;
    if (m.context == u"quillmere::QtDialogs"
        && QStringList{u"Bestätigen"_qs, u"Warnung"_qs, u"Informationen"_qs, u"Fehler"_qs}.contains(m.source))
        return true;
    return !table.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()).isNull();
}

// lupdate on copies of lang/quillmere_<language>.ts with the translated
// folders and `extraSources`; the texts without a finished translation and
// the translations nothing uses, one line each.
QStringList problems(const QString &language, const QStringList &extraSources)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"quillmere_"_qs + language + u".ts"_qs);
    if (!QFile::copy(testsupport::tsFile(language), copy))
        qFatal("cannot copy the %s file", qPrintable(language));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setWorkingDirectory(kSourceDir);
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList dirs = QStringLiteral(QUILLMERE_TRANSLATED_DIRS).split(u',');
    lupdate.start(QStringLiteral(QUILLMERE_LUPDATE),
                  QStringList{u"-silent"_qs, u"-locations"_qs, u"none"_qs, u"-I"_qs, kSourceDir} + dirs
                      + extraSources + QStringList{u"-ts"_qs, copy});
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode())
        return {u"lupdate failed: "_qs + QString::fromLocal8Bit(lupdate.readAll())};
    // lupdate's warnings (a tr() it cannot place, say) are problems too.
    const QString output = QString::fromLocal8Bit(lupdate.readAll()).trimmed();
    QStringList out;
    if (!output.isEmpty())
        out << u"lupdate: "_qs + output;

    TLang table;
    table.applyLanguage(language);
    const ControlTranslator control(table);
    for (const TsMessage &m : testsupport::readTs(copy)) {
        if (m.type == u"vanished" || m.type == u"obsolete")
            out << u"used nowhere: "_qs + m.context + u": "_qs + m.source;
        else if (!m.finished() && !outsideTheCheck(m, control))
            out << u"not translated: "_qs + m.context + u": "_qs + m.source;
    }
    return out;
}

} // namespace

class TestLangLinguist : public QObject {
    Q_OBJECT

private slots:
    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void everyTextTranslated()
    {
        QFETCH(QString, language);
        const QStringList found = problems(language, {});
        const QString howTo = u"(run the target update_translations and translate the new texts in "
                              u"lang/quillmere_*.ts; docs/architecture.md, \"Adding or changing a text\")"_qs;
        QVERIFY2(found.isEmpty(), qPrintable(u"\n"_qs + found.join(u'\n') + u'\n' + howTo));
    }

    // The check sees a new text in each way the code writes one, and leaves
    // out exactly what it should.
    void newTextFound_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        const auto classWith = [](const QString &body) {
            return u"#include <QObject>\nnamespace quillmere {\nclass Probe : public QObject {\n    Q_OBJECT\n"_qs
                   u"    void f() { "_qs + body + u" }\n};\n}\n"_qs;
        };
        QTest::newRow("tr() of a class")
            << classWith(u"tr(\"A text of a new dialog\");"_qs)
            << QStringList{u"not translated: quillmere::Probe: A text of a new dialog"_qs};
        QTest::newRow("the window's context")
            << classWith(u"QCoreApplication::translate(\"TMain\", \"A new hint\");"_qs)
            << QStringList{u"not translated: TMain: A new hint"_qs};
        QTest::newRow("the core's messages")
            << u"#include \"core/Messages.h\"\nnamespace quillmere {\nQString f() { return "_qs
               u"Quillmere::tr(\"A new message about \\\"%1\\\"\"); }\n}\n"_qs
            << QStringList{u"not translated: Quillmere: A new message about \"%1\""_qs};
        QTest::newRow("the language table's control text")
            << classWith(u"QCoreApplication::translate(\"TMain\", \"Compare\");"_qs) << QStringList{};
        QTest::newRow("the CLI's English text")
            << classWith(u"QCoreApplication::translate(\"quillmere-cli\", \"A new option\");"_qs) << QStringList{};
        QTest::newRow("Qt's own text")
            << classWith(u"QCoreApplication::translate(\"QFileDialog\", \"A new Qt text\");"_qs) << QStringList{};
    }
    void newTextFound()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Probe.cpp"_qs);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(code.toUtf8());
        out.close();
        for (const QString &language : {u"de"_qs, u"fr"_qs})
            QCOMPARE(problems(language, {file}), expected);
    }
};

QTEST_GUILESS_MAIN(TestLangLinguist)
#include "tst_lang_linguist.moc"
