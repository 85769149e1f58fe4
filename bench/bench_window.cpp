// bench_window: drives the real main window (offscreen platform) with
// generated files and measures what a user waits for: opening a POI file of
// N POIs until the list is painted, compare, copy, scrolling, sorting,
// deleting and the batch rename (every tenth row checked, then every row),
// undoing and redoing the delete, and what the progress reports of a read
// cost. Then the paint gaps: for each file format, the longest time the
// window stays unpainted while it opens, compares and saves N POIs.
// Each figure is wall time of one run, from the command until the window
// (or the rename dialog) has repainted.
//
//   bench_window [N] [gaps]   (default 1000000; "gaps": the paint gaps only)
//
// Prints one "label seconds" line per figure, then the peak memory.
#include "bench/BenchData.h"
#include "bench/BenchMeasure.h"

#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "ui/TChangeName.h"
#include "ui/TMain.h"
#include "ui/RowModel.h"
#include "tests/support/ScriptedDialogs.h"
#include "core/WorkProgress.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QAction>
#include <QTimer>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillmere;

namespace {

// Lets the view lay out its rows and paints the whole window once.
void paint(TMain &main)
{
    QApplication::processEvents();
    main.repaint();
}

// Wall time and, less disturbed by other processes, CPU time of the thread.
struct Took {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Took timed(TMain &main, F &&f)
{
    const double t0 = bench::now();
    const double c0 = bench::threadCpu();
    f();
    paint(main);
    return {bench::now() - t0, bench::threadCpu() - c0};
}

void report(const char *label, Took t)
{
    std::printf("%-52s %8.3f s  (CPU %.3f s)\n", label, t.wall, t.cpu);
}

// Shows a dialog, lets it lay out and paints it once.
void paintDialog(QDialog &d)
{
    d.show();
    QApplication::processEvents();
    d.repaint();
}

struct RenameFigures {
    qsizetype rows = 0;
    Took open;      // from the Edit command until the dialog is painted with its preview
    Took keystroke; // one typed character until the dialog is repainted (mean)
    Took ok;        // rename, re-sort, repaint of the window
};

// The batch rename as a user meets it: the dialog opens and paints its
// preview, the template "Fav: *" is typed character by character, then OK.
RenameFigures batchRename(TMain &main, ScriptedDialogs &dialogs)
{
    RenameFigures f;
    f.rows = main.poiRows().checkedCount();
    paint(main); // the check marks set before are drawn before the command
    const double t0 = bench::now();
    const double c0 = bench::threadCpu();
    dialogs.answerDialog([&](QDialog &d) {
        auto &c = static_cast<TChangeName &>(d);
        paintDialog(c);
        f.open = {bench::now() - t0, bench::threadCpu() - c0};
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(c.eTranslate, &home);
        const QString typed = QStringLiteral("Fav: ");
        const double t1 = bench::now();
        const double c1 = bench::threadCpu();
        for (const QChar ch : typed) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c.eTranslate, &press);
            QApplication::processEvents();
            c.repaint();
        }
        f.keystroke = {(bench::now() - t1) / typed.size(), (bench::threadCpu() - c1) / typed.size()};
        if (c.eTranslate->text() != QStringLiteral("Fav: *"))
            std::fprintf(stderr, "bench_window: the template reads \"%s\"\n", qPrintable(c.eTranslate->text()));
        f.ok = timed(main, [&] { c.bOk->click(); });
        return c.result();
    });
    main.bEditPOIClick();
    return f;
}

// Reading a file as the window does (through ProgressFile, a listener
// hearing every report) against the OV2 reader on a plain QFile, in turns,
// 15 runs each: CPU time of the thread, least and median.
void readingWithProgress(const QString &file)
{
    std::vector<double> plain, heard;
    qsizetype records = 0;
    qint64 reports = 0;
    constexpr int kRuns = 15;
    const quillmere::PoiFormat &ov2 = *quillmere::formatForReading(file, quillmere::ListSide::Pois);
    for (int run = 0; run < kRuns; ++run) {
        double c0 = bench::threadCpu();
        {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            records = quillmere::readOv2(in, file).records.count();
        }
        plain.push_back(bench::threadCpu() - c0);
        c0 = bench::threadCpu();
        {
            quillmere::WorkProgress listening([&](qint64, qint64) { ++reports; });
            records = quillmere::loadFile(ov2, file).records.count();
        }
        heard.push_back(bench::threadCpu() - c0);
    }
    std::printf("read OV2 of %lld POIs, CPU least / median of %d: plain QFile %.4f / %.4f s, with progress "
                "reports %.4f / %.4f s (%lld reports a read)\n",
                static_cast<long long>(records), kRuns, *std::min_element(plain.begin(), plain.end()),
                bench::median(plain), *std::min_element(heard.begin(), heard.end()), bench::median(heard),
                static_cast<long long>(reports / kRuns));
}

// The paint gap: the longest time in which the window paints nothing while
// a command runs. A timer damages the whole window every few milliseconds,
// as a desktop does that exposes it (a dialog closing, another window
// moving over it), so the window paints whenever its events are processed;
// the command's start and the end of the repaint after it end gaps too.
class PaintGaps : public QObject {
public:
    explicit PaintGaps(TMain &main) : main_(main)
    {
        damage_.setInterval(5);
        connect(&damage_, &QTimer::timeout, &main_, [this] { main_.update(); });
        QApplication::instance()->installEventFilter(this);
    }

    // Runs `command` and repaints; the longest gap, in seconds.
    template <typename F>
    double longest(F &&command)
    {
        paint(main_);
        stamps_.clear();
        stamps_.push_back(bench::now());
        damage_.start();
        command();
        paint(main_);
        damage_.stop();
        stamps_.push_back(bench::now());
        double gap = 0;
        for (std::size_t i = 1; i < stamps_.size(); ++i)
            gap = std::max(gap, stamps_[i] - stamps_[i - 1]);

        return gap;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &main_ && !stamps_.empty())
            stamps_.push_back(bench::now());
        return false;
    }

private:
    TMain &main_;
    QTimer damage_;
    std::vector<double> stamps_;
};

// For each format: N POIs opened on the right, N opened on the left (with
// the compare that follows), a compare, and the right list saved as the
// same format; a backup (JSON) opens on the left only. Prints the longest
// paint gap of each.
void paintGaps(TMain &main, ScriptedDialogs &dialogs, QTemporaryDir &dir, qsizetype n)
{
    struct Kind {
        const char *name;
        const char *extension;
    };
    const Kind kinds[] = {{"OV2", "ov2"},         {"GPX", "gpx"}, {"CSV", "csv"}, {"KML", "kml"},
                          {"GeoJSON", "geojson"}, {"backup JSON", "json"}};
    // Written by a child, as the files above.
    const pid_t child = fork();
    if (child == 0) {
        PoiList list = bench::makePois(n);
        PoiList renamed = list;
        for (qsizetype i = 1; i < renamed.count(); i += 2)
            renamed.setName(i, renamed.at(i).name.toByteArray() + " (2)");
        for (const Kind &k : kinds) {
            const QString left = dir.filePath(QStringLiteral("gaps-left.") + QLatin1StringView(k.extension));
            if (QLatin1StringView(k.extension) == QLatin1StringView("json")) {
                QFile out(left);
                if (!out.open(QIODevice::WriteOnly) || out.write(bench::makeDump(n)) < 0)
                    _exit(1);
                continue;
            }
            const PoiFormat &format = *formatForWriting(left);
            saveList(format, left, list, nullptr, TOptions{});
            const QString right = dir.filePath(QStringLiteral("gaps-right.") + QLatin1StringView(k.extension));
            saveList(format, right, renamed, nullptr, TOptions{});
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs("bench_window: generating the files for the paint gaps failed\n", stderr);
        return;
    }
    PaintGaps gaps(main);
    std::printf("longest paint gap, %lld POIs per side (s):\n%-12s %10s %14s %10s %10s\n",
                static_cast<long long>(n), "format", "open right", "open left+cmp", "compare", "save");
    for (const Kind &k : kinds) {
        const QString ext = QLatin1StringView(k.extension);
        const bool backup = ext == QLatin1StringView("json");
        // The lists of the format before go, with the steps that keep them.
        main.undoStack().clear();
        double openRight = -1;
        if (!backup) {
            if (main.POIs())
                dialogs.answerQuestion(true);
            dialogs.answerFile(dir.filePath(QStringLiteral("gaps-right.") + ext));
            openRight = gaps.longest([&] { main.bPOIClick(); });
        }
        dialogs.answerFile(dir.filePath(QStringLiteral("gaps-left.") + ext));
        const double openLeft = gaps.longest([&] { main.bOpenClick(); });
        const double compare = gaps.longest([&] { main.bCompareClick(); });
        double save = -1;
        if (!backup) {
            dialogs.answerFile(dir.filePath(QStringLiteral("gaps-out.") + ext));
            save = gaps.longest([&] { main.bSaveClick(); });
        }
        const auto cell = [](double s) { return s < 0 ? QByteArray("-") : QByteArray::number(s, 'f', 3); };
        std::printf("%-12s %10s %14s %10s %10s\n", k.name, cell(openRight).constData(), cell(openLeft).constData(),
                    cell(compare).constData(), cell(save).constData());
        std::fflush(stdout);
    }
}

void reportRename(const RenameFigures &f)
{
    std::printf("batch rename of %lld checked rows:\n", static_cast<long long>(f.rows));
    report("  dialog opens and paints its preview", f.open);
    report("  one typed character until repainted (mean of 5)", f.keystroke);
    report("  OK (rename, re-sort by name, repaint)", f.ok);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const qsizetype n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const bool gapsOnly = argc > 2 && QByteArray(argv[2]) == "gaps";

    // Left: n POIs. Right: the same n, every second one renamed, so compare
    // leaves half of each side checked. Written by a child process, so that
    // generating them does not count in this process's peak memory.
    QTemporaryDir dir;
    const QString leftFile = dir.filePath(QStringLiteral("left.ov2"));
    const QString rightFile = dir.filePath(QStringLiteral("right.ov2"));
    const pid_t child = fork();
    if (child == 0) {
        PoiList list = bench::makePois(n);
        SaveOV2(leftFile, list, poiBounds(list), false);
        for (qsizetype i = 1; i < list.count(); i += 2)
            list.setName(i, list.at(i).name.toByteArray() + " (2)");
        SaveOV2(rightFile, list, poiBounds(list), false);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs("bench_window: generating the files failed\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    const long rssBefore = bench::peakRssKib();

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    main.show();
    paint(main);

    if (gapsOnly) {
        paintGaps(main, dialogs, dir, n);
        return dialogs.unanswered == 0 ? 0 : 1;
    }
    std::printf("bench_window: %lld POIs per side\n", static_cast<long long>(n));
    dialogs.answerFile(rightFile);
    report("open OV2 on the right until painted", timed(main, [&] { main.bPOIClick(); }));
    dialogs.answerFile(leftFile);
    report("open OV2 on the left, incl. compare, until painted", timed(main, [&] { main.bOpenClick(); }));
    report("compare N against N", timed(main, [&] { main.bCompareClick(); }));
    std::printf("  checked after compare: left %lld, right %lld\n", static_cast<long long>(main.jsonRows().checkedCount()),
                static_cast<long long>(main.poiRows().checkedCount()));

    QListView *view = main.lvPOI;
    report("scroll to the end and repaint", timed(main, [&] { view->scrollToBottom(); }));
    {
        Took all = timed(main, [&] {
            for (int i = 0; i < 50; ++i) {
                view->scrollTo(main.poiModel()->index(int(n / 50 * i)));
                view->viewport()->repaint();
            }
        });
        report("one jump through the list and repaint (mean of 50)", {all.wall / 50, all.cpu / 50});
    }
    const long rssBoth = bench::peakRssKib();

    // Find in the right list, one keystroke at a time; the first builds the
    // folded texts of all N rows.
    {
        QLineEdit *find = main.findField(main.poiSide());
        const QString typed = QStringLiteral("stra");
        main.activateWindow();
        report("find: field takes the focus (folds N names and IDs)", timed(main, [&] {
                   find->setFocus();
                   QApplication::processEvents();
               }));
        for (qsizetype k = 1; k <= typed.size(); ++k) {
            char label[96];
            const Took t = timed(main, [&] { find->setText(typed.left(k)); });
            std::snprintf(label, sizeof label, "find: keystroke %lld (\"%s\", %d shown)", static_cast<long long>(k),
                          qPrintable(typed.left(k)), main.poiModel()->rowCount());
            report(label, t);
        }
        report("find: backspace", timed(main, [&] { find->setText(typed.left(2)); }));
        report("find: cleared", timed(main, [&] { find->clear(); }));
    }

    // Copy into a new POI list: clear the right side, check all favourites.
    dialogs.answerQuestion(true);
    main.bClearPOIClick();
    main.bAllJSONClick();
    dialogs.answerQuestion(true);
    dialogs.answerQuestion(true);
    report("copy N checked favourites into a new POI list", timed(main, [&] { main.bCopyClick(); }));

    report("sort N by name", timed(main, [&] { main.lSortPOIName->click(); }));
    report("sort N by appearance", timed(main, [&] { main.lSortPOIOrder->click(); }));
    main.lSortPOIName->click();

    // Batch rename of every tenth row, then of every row: each step is one
    // freeze of the window.
    main.bNonePOIClick();
    for (qsizetype pos = 0; pos < main.poiRows().count(); pos += 10)
        main.poiRows().setChecked(pos, true);
    reportRename(batchRename(main, dialogs));
    main.bAllPOIClick();
    reportRename(batchRename(main, dialogs));

    // Delete every second row of the name-sorted list: scattered records.
    main.bNonePOIClick();
    for (qsizetype pos = 0; pos < main.poiRows().count(); pos += 2)
        main.poiRows().setChecked(pos, true);
    const qsizetype toDelete = main.poiRows().checkedCount();
    dialogs.answerQuestion(true);
    char label[96];
    std::snprintf(label, sizeof label, "delete %lld scattered checked rows", static_cast<long long>(toDelete));
    report(label, timed(main, [&] { main.bDeleteClick(); }));
    const qsizetype left = main.poiRows().count();
    report("undo the delete (records back in their places)", timed(main, [&] { main.mUndo->trigger(); }));
    const qsizetype back = main.poiRows().count();
    report("redo the delete", timed(main, [&] { main.mRedo->trigger(); }));
    if (left + toDelete != back || main.poiRows().count() != left)
        std::fprintf(stderr, "bench_window: undo and redo of the delete left %lld and %lld rows\n",
                     static_cast<long long>(back), static_cast<long long>(main.poiRows().count()));

    const long rssSteps = bench::peakRssKib();

    // The progress bar: reading with reports, and opening with the bar shown
    // from the start (it repaints every 50 ms) against the bar's usual delay.
    readingWithProgress(rightFile);
    dialogs.answerQuestion(true);
    dialogs.answerFile(rightFile);
    report("open OV2 on the right again, bar after 500 ms", timed(main, [&] { main.bPOIClick(); }));
    main.progressBar().setDelay(0);
    dialogs.answerQuestion(true);
    dialogs.answerFile(rightFile);
    report("the same, the bar shown from the start", timed(main, [&] { main.bPOIClick(); }));

    std::printf("peak memory: %.0f MiB before the window, %.0f MiB with N POIs on each side, %.0f MiB after the "
                "delete, its undo and redo (every step kept), %.0f MiB at the end (two more opens kept)\n",
                rssBefore / 1024.0, rssBoth / 1024.0, rssSteps / 1024.0, bench::peakRssKib() / 1024.0);
    paintGaps(main, dialogs, dir, n);
    return dialogs.unanswered == 0 ? 0 : 1;
}
