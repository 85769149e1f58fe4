// Long work in the window: the window paints what a file dialog covered
// before a read holds the thread, and the progress bar names the work it
// shows.
#include "ui/TMain.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QApplication>
#include <QTest>

using namespace quillmere;
using namespace testsupport;

namespace {

// What the window shows, in order: "paint" for a paint of any of its
// widgets (repeats folded into one), "bar: <text>" when the bar appears.
class ShownLog : public QObject {
public:
    explicit ShownLog(TMain &main) : main_(main)
    {
        QApplication::instance()->installEventFilter(this);
        connect(&main.progressBar(), &WorkProgressBar::appeared, this,
                [this](const QString &format) { entries.push_back(u"bar: "_qs + format); });
    }

    QStringList entries;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &main_ &&
            (entries.isEmpty() || entries.constLast() != u"paint"))
            entries.push_back(u"paint"_qs);
        return false;
    }

private:
    TMain &main_;
};

} // namespace

class TestLongWork : public QObject {
    Q_OBJECT

private slots:
    void openPaintsBeforeReading_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("file");
        QTest::newRow("GPX by Open on the right") << "right" << "more.gpx";
        QTest::newRow("OV2 by Open on the right") << "right" << "more.ov2";
        QTest::newRow("CSV dropped on the right") << "drop" << "more.csv";
        QTest::newRow("backup by Open on the left") << "left" << "dump.json";
    }
    // With both lists present, an open paints the window once the file
    // dialog has closed and before the read reports its first progress; the
    // bar, shown from the first report, says "Opening…" (the compare after
    // the read comes later).
    void openPaintsBeforeReading()
    {
        QFETCH(QString, how);
        QFETCH(QString, file);
        Window w;
        w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        const QString path =
            file == u"dump.json" ? w.copy(file, u"other.json"_qs) : w.pois(file, Window::defaultPois());
        // Everything pending is painted before the command.
        QApplication::processEvents();
        w.main.repaint();
        w.main.progressBar().setDelay(0);
        ShownLog shown(w.main);
        if (how == u"left") {
            w.openLeft(path);
        } else if (how == u"right") {
            w.openRight(path);
        } else {
            w.dialogs.answerQuestion(true);
            w.main.openFile(w.right(), path);
        }
        QVERIFY2(shown.entries.size() >= 2, qPrintable(shown.entries.join(u", ")));
        QCOMPARE(shown.entries.mid(0, 2), QStringList({u"paint"_qs, u"bar: Opening… %p%"_qs}));
        QCOMPARE(w.side(how == u"left").fileName, path);
        QCOMPARE(w.dialogs.unanswered, 0);
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_ui_longwork.moc"
