#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

namespace quillmere {

// Shows how far long work on the main thread has come (LongWork starts and
// ends it, the core's WorkProgress reports reach it). It appears only once
// the work has taken longer than delay(); before and after, the window
// repaints at most every 50 ms of work through processEvents() without user
// input, so that no key or click starts another command while the work runs.
class WorkProgressBar : public QProgressBar {
    Q_OBJECT

public:
    static constexpr int DefaultDelay = 500; // ms

    // Appears over the right end of `parent` (the window's menu bar).
    explicit WorkProgressBar(QWidget *parent);

    // How long work runs before the bar appears; 0 shows it at the first
    // report (tests make work "slow" so).
    void setDelay(int ms) { delay_ = ms; }
    int delay() const { return delay_; }

    // Work begins and ends; they nest, the clock runs from the outermost
    // begin. `format` is the bar's text, "%p%" the percentage.
    void begin(const QString &format);
    void end();
    void report(qint64 done, qint64 total);
    // While the bar repaints in the middle of work: events other than user
    // input (timers, a dropped file's open) run then, and must not start
    // another command.
    bool isRepainting() const { return repainting_; }

signals:
    // The bar appeared, showing `format`.
    void appeared(const QString &format);

private:
    void place();

    QElapsedTimer clock_;
    int delay_ = DefaultDelay;
    int depth_ = 0;
    qint64 lastPaint_ = 0;
    bool repainting_ = false;
};

} // namespace quillmere
