// What the window adds to its design, through the real TMain under the
// offscreen platform: files dropped from a file manager (text/uri-list).
#include "ui/TMain.h"
#include "ui/widgets/PathLabel.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include "ui/RowModel.h"
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace quillmere;

using namespace testsupport;

namespace {

// What a file manager on Linux hands over: one URL a line, CR LF.
QByteArray uriList(const QStringList &paths)
{
    QByteArray out;
    for (const QString &path : paths)
        out += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    return out;
}

// Drags `paths` onto `target` and drops them there; true when the drag was
// accepted. The dropped files are handled once the event loop runs.
bool drop(QWidget *target, const QStringList &paths)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList(paths));
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

QWidget *target(TMain &m, const QString &name)
{
    if (name == u"lvJson")
        return m.lvJson->viewport();
    if (name == u"lvPOI")
        return m.lvPOI->viewport();
    return m.findChild<QWidget *>(name);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("SOURCE_DATE_EPOCH", "1714566896"); }

    void dropOpens_data()
    {
        QTest::addColumn<QString>("onto");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("rows");
        QTest::newRow("backup on the left list") << "lvJson" << true << "dump.json" << 3;
        QTest::newRow("backup on the left panel") << "pDump" << true << "dump.json" << 3;
        QTest::newRow("POI file on the right list") << "lvPOI" << false << "in.ov2" << 2;
        QTest::newRow("POI file on the right panel") << "pPOI" << false << "in.gpx" << 2;
        QTest::newRow("POI file on the left list") << "lvJson" << true << "in.gpx" << 2;
    }
    // A dropped file opens as the side's open command would, without the
    // file dialog: path label, rows, counter, sort mode, compare.
    void dropOpens()
    {
        QFETCH(QString, onto);
        QFETCH(bool, left);
        QFETCH(QString, fixture);
        QFETCH(int, rows);
        Window w;
        const QString file = fixture.startsWith(u"in.") ? w.pois(fixture) : w.copy(fixture, fixture);
        QVERIFY(drop(target(w.main, onto), {file}));
        QCOMPARE(w.dialogs.takeLog(), QStringList());
        QCOMPARE(w.side(left).rows().count(), rows);
        QVERIFY(w.side(left).isLoaded());
        QCOMPARE((left ? w.main.lOpen : w.main.lPOI)->text(), file);
        QCOMPARE((left ? w.main.lcJSON : w.main.lcPOI)->text(), QString::number(rows));
        QVERIFY((left ? w.main.bSortJSONOrder : w.main.lSortPOIOrder)->isChecked());
        QCOMPARE(w.side(!left).rows().count(), 0);
    }

    // The right side asks before replacing its open list; No keeps it.
    void dropAsksBeforeReplacing()
    {
        Window w;
        w.openPois(QStringList{u"Kept"_qs});
        const QString other = w.pois(u"other.gpx"_qs);
        w.dialogs.answerQuestion(false);
        QVERIFY(drop(w.main.lvPOI->viewport(), {other}));
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("question", "rsOpenPOI")});
        QCOMPARE(w.right().rows().count(), 1);
        QCOMPARE(w.right().rows().text(0, w.right().records()), u"Kept"_qs);
        QCOMPARE(w.main.lPOI->text(), w.path(u"in.ov2"_qs));

        w.dialogs.answerQuestion(true);
        QVERIFY(drop(w.main.lvPOI->viewport(), {other}));
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("question", "rsOpenPOI")});
        QCOMPARE(w.right().rows().count(), 2);
        QCOMPARE(w.main.lPOI->text(), other);
    }

    // The same errors as the open command: an unknown extension empties
    // the side with the specified warning.
    void dropUnknownExtension()
    {
        Window w;
        const QString file = w.copy(u"dump.json"_qs, u"notes.xyz"_qs);
        QVERIFY(drop(w.main.lvPOI->viewport(), {file}));
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("warning", "rsUnknwonExtLoad")});
        QVERIFY(w.main.POIs() && !w.main.POILoaded());
        QCOMPARE(w.main.lPOI->text(), file);
    }

    void dropBackupOnRight_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::addColumn<bool>("withList");
        QTest::newRow("json, no list") << u"dump.json"_qs << false;
        QTest::newRow("json, a list open") << u"dump.json"_qs << true;
        QTest::newRow("gz, a list open") << u"dump.json.gz"_qs << true;
    }
    // A backup dropped on the right list is refused at once, naming the
    // left side: no question, no emptied list, no step.
    void dropBackupOnRight()
    {
        QFETCH(QString, backup);
        QFETCH(bool, withList);
        Window w;
        if (withList)
            w.openPois(QStringList{u"Kept"_qs});
        const int steps = w.main.undoStack().count();
        const QString file = w.copy(backup, backup);
        QVERIFY(drop(w.main.lvPOI->viewport(), {file}));
        QCOMPARE(w.dialogs.takeLog(),
                 QStringList{u"warning: A MyDrive backup opens on the left side: please drop it on the left list."_qs});
        QCOMPARE(w.right().rows().count(), withList ? 1 : 0);
        QCOMPARE(w.main.POILoaded(), withList);
        QCOMPARE(w.main.lPOI->text(), withList ? w.path(u"in.ov2"_qs) : QString());
        QCOMPARE(w.main.undoStack().count(), steps);
        QVERIFY(!w.main.Dump());
    }

    void dropRefused_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("message");
        QTest::newRow("two files") << false << 2 << "warning: Each list opens one file: please drop a single file.";
        QTest::newRow("a file and a folder")
            << true << 1 << "warning: Each list opens one file: please drop a single file.";
        QTest::newRow("a folder") << true << 0 << "warning: \"%1\" is a folder: please drop a file.";
    }
    // Several files or a folder: a message, and neither side changes.
    void dropRefused()
    {
        QFETCH(bool, folder);
        QFETCH(int, files);
        QFETCH(QString, message);
        Window w;
        w.openPois(QStringList{u"Kept"_qs});
        QStringList paths;
        for (int i = 0; i < files; ++i)
            paths << w.pois(QStringLiteral("drop%1.gpx").arg(i));
        if (folder) {
            QVERIFY(QDir(w.dir.path()).mkdir(u"sub"_qs));
            paths << w.path(u"sub"_qs);
        }
        QVERIFY(drop(w.main.lvPOI->viewport(), paths));
        QCOMPARE(w.dialogs.takeLog(),
                 QStringList{message.replace(u"%1"_qs, QDir::toNativeSeparators(w.path(u"sub"_qs)))});
        QCOMPARE(w.right().rows().count(), 1);
        QCOMPARE(w.main.lPOI->text(), w.path(u"in.ov2"_qs));
        QVERIFY(!w.main.Dump());
    }

    // Opened and saved files become the side's recent files, newest first,
    // and the next run (a new window on the same settings) finds them; the
    // file dialogs start in the side's last folder.
    void recentFilesLast()
    {
        Window w;
        const QString settings = w.path(u"settings.ini"_qs);
        w.main.useSettings(settings);
        QVERIFY(QDir(w.dir.path()).mkdir(u"device"_qs));
        const QString backup = w.copy(u"dump.json"_qs, u"dump.json"_qs);
        const QString first = w.pois(u"device/a.ov2"_qs);
        const QString second = w.pois(u"device/b.gpx"_qs);
        w.openLeft(backup);
        w.openRight(first);
        w.openRight(second);
        w.dialogs.answerFile(w.path(u"device/saved.ov2"_qs));
        w.main.bSaveClick();
        QCOMPARE(w.main.recent().files(RecentFiles::Favourites), QStringList{backup});
        QCOMPARE(w.main.recent().files(RecentFiles::Pois),
                 (QStringList{w.path(u"device/saved.ov2"_qs), second, first}));

        Window next;
        next.main.useSettings(settings);
        QCOMPARE(next.main.recent().files(RecentFiles::Pois), w.main.recent().files(RecentFiles::Pois));
        QCOMPARE(next.main.recent().files(RecentFiles::Favourites), QStringList{backup});
        next.dialogs.answerFile({});
        next.main.bPOIClick();
        next.dialogs.answerFile({});
        next.main.bOpenClick();
        QCOMPARE(next.dialogs.fileSpecs.at(0).fileName, w.path(u"device/"_qs));
        QCOMPARE(next.dialogs.fileSpecs.at(1).fileName, w.dir.path() + u'/');

        // A recent file opens as the Open command would, question first.
        std::unique_ptr<QMenu> menu(next.main.recentMenu(next.right(), &next.main));
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.at(2)->data().toString(), first);
        actions.at(2)->trigger();
        QCOMPARE(next.main.lPOI->text(), first);
        QCOMPARE(next.right().rows().count(), 2);
        next.dialogs.takeLog();
        next.dialogs.answerQuestion(false);
        std::unique_ptr<QMenu> again(next.main.recentMenu(next.right(), &next.main));
        QCOMPARE(again->actions().at(0)->data().toString(), first);
        again->actions().at(1)->trigger();
        QCOMPARE(next.dialogs.takeLog(), QStringList{next.msg("question", "rsOpenPOI")});
        QCOMPARE(next.main.lPOI->text(), first);
    }

    // A recent file that is gone shows greyed with its path and cannot be
    // chosen; one that goes while the menu is open leaves the recent files
    // with a message when chosen. The side keeps its list either way.
    void recentFileGone()
    {
        Window w;
        const QString settings = w.path(u"settings.ini"_qs);
        w.main.useSettings(settings);
        const QString gone = w.pois(u"gone.ov2"_qs);
        w.openRight(gone);
        w.openPois(QStringList{u"Kept"_qs});
        const QString kept = w.path(u"in.ov2"_qs);
        QVERIFY(QFile::remove(gone));

        std::unique_ptr<QMenu> menu(w.main.recentMenu(w.right(), &w.main));
        QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.at(0)->text(), QDir::toNativeSeparators(kept));
        QVERIFY(actions.at(0)->isEnabled());
        QCOMPARE(actions.at(1)->text(), QDir::toNativeSeparators(gone));
        QVERIFY(!actions.at(1)->isEnabled());
        actions.at(1)->trigger();
        QVERIFY(w.dialogs.takeLog().isEmpty());

        QVERIFY(QFile::rename(kept, w.path(u"moved.ov2"_qs)));
        actions.at(0)->trigger();
        QCOMPARE(w.dialogs.takeLog(),
                 QStringList{u"warning: \"%1\" no longer exists; it was removed from the recent files."_qs.arg(
                     QDir::toNativeSeparators(kept))});
        QCOMPARE(w.right().rows().count(), 1);
        QVERIFY(w.main.POILoaded());
        QCOMPARE(w.main.lPOI->text(), kept);
        QCOMPARE(w.main.recent().files(RecentFiles::Pois), QStringList{gone});
        Window next;
        next.main.useSettings(settings);
        QCOMPARE(next.main.recent().files(RecentFiles::Pois), QStringList{gone});
    }

    // The list keeps the newest eight, each once.
    void recentFilesKeepEight()
    {
        Window w;
        QStringList opened;
        for (int i = 0; i < 10; ++i) {
            opened.prepend(w.pois(QStringLiteral("f%1.ov2").arg(i)));
            w.openRight(opened.first());
        }
        w.openRight(opened.at(3));
        opened.move(3, 0);
        QCOMPARE(w.main.recent().files(RecentFiles::Pois), opened.first(RecentFiles::Max));
    }

    void damagedSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QTest::newRow("binary junk") << bytes("\xff\xfe\0[recent\n\x01=\0\0@Variant(\0\0\0\x7f") << false;
        QTest::newRow("wrong kinds") << bytes("[recent]\npois=@Variant(\0\0\0\x02\0\0\0\x05)\n"
                                              "favourites=@Rect(1 2 3 4)\n[folders]\npois=@Point(1 2)\n")
                                     << false;
        QTest::newRow("unreadable (a folder)") << QByteArray() << true;
    }
    // A damaged or unreadable settings file means defaults; opening and
    // saving still work.
    void damagedSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        Window w;
        const QString settings = w.path(u"settings.ini"_qs);
        if (folder) {
            QVERIFY(QDir(w.dir.path()).mkdir(u"settings.ini"_qs));
        } else {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        w.main.useSettings(settings);
        QCOMPARE(w.main.recent().files(RecentFiles::Pois), QStringList());
        QCOMPARE(w.main.recent().folder(RecentFiles::Pois), QString());
        w.dialogs.answerFile({});
        w.main.bPOIClick();
        QCOMPARE(w.dialogs.fileSpecs.at(0).fileName, QString());
        const QString file = w.pois(u"in.ov2"_qs);
        w.openRight(file);
        QCOMPARE(w.main.recent().files(RecentFiles::Pois), QStringList{file});
        QCOMPARE(w.dialogs.takeLog().filter(u"error"_qs), QStringList());
    }

    void filterShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("part of a name") << "berg" << QStringList{u"Königsberg"_qs, u"Bergen"_qs};
        QTest::newRow("case and accents ignored") << "KÖNIG" << QStringList{u"Königsberg"_qs, u"Konigstein"_qs};
        QTest::newRow("without accents") << "konig" << QStringList{u"Königsberg"_qs, u"Konigstein"_qs};
        QTest::newRow("an ID") << "ID-7" << QStringList{u"Bergen"_qs};
        QTest::newRow("nothing") << "xyz" << QStringList();
        QTest::newRow("empty shows all") << ""
                                         << QStringList{u"Königsberg"_qs, u"Bergen"_qs, u"Konigstein"_qs, u"Café"_qs};
    }
    // The rows whose name or ID holds the text; the counter keeps all rows,
    // the label beside the field tells how many are shown.
    void filterShows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        Window w;
        w.openPois(QList<Poi>{{u"Königsberg"_qs, {}, 0, 0}, {u"Bergen"_qs, u"id-7"_qs, 0, 0},
                              {u"Konigstein"_qs, {}, 0, 0}, {u"Café"_qs, {}, 0, 0}});
        QLineEdit *find = w.main.findField(w.right());
        QTest::keyClicks(find, text);
        QStringList rows;
        for (int r = 0; r < w.main.poiModel()->rowCount(); ++r)
            rows << w.main.poiModel()->index(r).data().toString();
        QCOMPARE(rows, shown);
        QCOMPARE(w.main.lcPOI->text(), u"4"_qs);
        QCOMPARE(w.main.shownLabel(w.right())->text(),
                 text.isEmpty() ? QString() : QStringLiteral("%1 of 4 shown").arg(shown.size()));
    }

    // Check all acts on every row, "Check shown" on the shown ones; delete
    // removes every checked row and says first how many the filter hides.
    void filterCheckAndDelete()
    {
        Window w;
        w.openPois(QStringList{u"Alpha"_qs, u"Beta"_qs, u"Alpine"_qs, u"Gamma"_qs});
        QTest::keyClicks(w.main.findField(w.right()), u"alp"_qs);
        QCOMPARE(w.main.poiModel()->rowCount(), 2);
        w.main.bNonePOIClick();
        QCOMPARE(w.right().rows().checkedCount(), 0);
        std::unique_ptr<QMenu> menu(w.main.listMenu(w.right(), &w.main));
        menu->actions().at(0)->trigger(); // Check shown
        QCOMPARE(w.right().rows().checkedCount(), 2);
        w.main.bAllPOIClick();
        QCOMPARE(w.right().rows().checkedCount(), 4);
        menu->actions().at(1)->trigger(); // Uncheck shown
        QCOMPARE(w.right().rows().checkedCount(), 2);

        // Beta and Gamma are checked and hidden.
        w.deleteChecked();
        QCOMPARE(w.dialogs.takeLog(),
                 (QStringList{u"information: Checked rows hidden by the filter take part as well: 2."_qs,
                              w.msg("question", "rsDeletePOIs")}));
        QCOMPARE(w.main.lcPOI->text(), u"2"_qs);
        QCOMPARE(w.main.poiModel()->rowCount(), 2);
        QCOMPARE(w.main.shownLabel(w.right())->text(), u"2 of 2 shown"_qs);
        w.main.bAllPOIClick();
        w.deleteChecked();
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("question", "rsDeletePOIs")});
    }

    // Copy counts the hidden checked favourites before its question.
    void filterCopyNotice()
    {
        Window w;
        w.openLeft(w.pois(u"left.ov2"_qs, {{u"Alpha"_qs, {}, 0, 0}, {u"Beta"_qs, {}, 0, 0}}));
        w.dialogs.takeLog();
        QTest::keyClicks(w.main.findField(w.left()), u"beta"_qs);
        w.dialogs.answerQuestion(false);
        w.main.bCopyClick();
        QCOMPARE(w.dialogs.takeLog(),
                 (QStringList{u"information: Checked rows hidden by the filter take part as well: 1."_qs,
                              w.msg("question", "rsCopyPOIs")}));
    }

    // A drag of text or of a web address is not taken.
    void dragWithoutLocalFile()
    {
        Window w;
        QMimeData text;
        text.setText(u"Zoo"_qs);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.main.lvJson->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QMimeData web;
        web.setUrls({QUrl(u"https://example.org/pois.ov2"_qs)});
        QDragEnterEvent enterWeb(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.main.lvJson->viewport(), &enterWeb);
        QVERIFY(!enterWeb.isAccepted());
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_ui_desktop.moc"
