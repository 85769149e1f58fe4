// The translator's template "langdump_en.txt".
#include "core/QuillmereError.h"
#include "lang/TLang.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;

namespace {

// Gives an empty array when the file cannot be opened, so a missing template fails in the
// comparisons that follow.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestLangTemplate : public QObject {
    Q_OBJECT

private slots:
    void bytes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = DumpLanguageTemplate(dir.path());
        QCOMPARE(path, dir.filePath("langdump_en.txt"));
        const QByteArray data = readAll(path);

        // The byte order mark and the umlauts further down are spelled as UTF-8 bytes, which pins
        // the encoding on disk and not just the decoded text.
        const QByteArray header = "\xEF\xBB\xBF"
                                  "### This is a UTF8 file with BOM\r\n"
                                  "### Replace the part after the \"=\"\r\n"
                                  "### The template uses english\r\n"
                                  "### Do NOT change the part before the \"=\"\r\n"
                                  "Open &Dump=Open\r\n"
                                  "&Copy to POI=Copy\r\n"
                                  "Compare=Compare\r\n"
                                  "Appearance=Date\r\n";
        QCOMPARE(data.left(header.size()), header);
        // The leading CR LF ties the key to the start of a line; without it the match could lie
        // inside a longer key or a value.
        QVERIFY(data.contains("\r\nrsNoPOISave=There are no POIs to save.\r\n"));
        QVERIFY(data.contains("\r\nLatitude=Latitude:\r\n"));
        QVERIFY(data.contains("\r\nUntergeordneten Eintrag hinzuf\xC3\xBCgen=Add Subitem\r\n"));
        QVERIFY(data.contains("\r\nL\xC3\xB6schen=Delete\r\n"));
        QVERIFY(data.contains("\r\nrsReadmeText=<P><B>Quick Help</B></P><P> </P>"));
        QVERIFY(data.endsWith("\r\nmCheck=Check for New version\r\n"));

        // Every line ends in CR LF, no stray CR or LF anywhere.
        QCOMPARE(data.count('\n'), 44);
        QCOMPARE(data.count('\r'), 44);
        QCOMPARE(data.count("\r\n"), 44);

        // One line per source key, in order, with its English value.
        QList<QByteArray> lines = data.mid(3).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        lines = lines.mid(4);
        const QStringList keys = TLang::sourceList();
        QCOMPARE(lines.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(lines[i], (keys[i] + '=' + TLang::englishValue(keys[i]) + '\r').toUtf8());
    }

    void replacesAndRepeats()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("langdump_en.txt");
        {
            // The inner block closes the old file, and so flushes it, before the template is
            // written over it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100000, 'x'));
        }
        DumpLanguageTemplate(dir.path());
        const QByteArray first = readAll(path);
        QVERIFY(first.startsWith("\xEF\xBB\xBF###"));

        // The chosen language never shows in the template.
        TLang lang;
        lang.installTranslator();
        // The argument outranks the system language "de", so French is active in the table and in
        // Qt when the template is written again. Equal bytes show that its values do not pass
        // through the current translation.
        settleLanguage(lang, {"lang=fr"}, "de");
        DumpLanguageTemplate(dir.path());
        QCOMPARE(readAll(path), first);
        // The exact list also shows that no helper file or second copy is left beside the
        // template.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"langdump_en.txt"});
    }

    void writeFailure_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("folder is a file") << "file";
#ifdef Q_OS_LINUX
        QTest::newRow("/proc") << "proc";
#endif
    }
    void writeFailure()
    {
        QFETCH(QString, where);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString target = dir.filePath(where);
        if (where == "readonly") {
            QVERIFY(QDir(dir.path()).mkdir(where));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
            // Some accounts, such as root, may write despite the missing permission, and then no
            // failure can be provoked. The permission is given back first, because QSKIP leaves
            // the function at once.
            if (QFileInfo(target).isWritable()) {
                QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("Running with rights that ignore folder permissions");
            }
        } else if (where == "file") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (where == "proc") {
            // Replaces the path in the temporary folder: new files cannot be created directly in
            // /proc, even by root, so this row also works where the read-only one is skipped.
            target = "/proc";
        }

        bool thrown = false;
        // Caught by hand because the message is examined too: it must name the file that could not
        // be written. "thrown" catches the case of a silent return.
        try {
            DumpLanguageTemplate(target);
        } catch (const QuillmereError &e) {
            thrown = true;
            QVERIFY2(e.message().contains("langdump_en.txt"), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        if (where == "readonly") {
            // A failed write must leave nothing behind, and hidden entries count as well. Write
            // permission is restored afterwards, before the temporary folder is removed.
            QVERIFY(QDir(target).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
};

QTEST_GUILESS_MAIN(TestLangTemplate)
#include "tst_lang_template.moc"
