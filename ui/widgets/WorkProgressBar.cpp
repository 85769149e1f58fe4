#include "ui/widgets/WorkProgressBar.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

namespace quillmere {

namespace {
constexpr qint64 kPaintEvery = 50; // ms
constexpr int kSteps = 1000;
constexpr int kWidth = 180;
constexpr int kMargin = 3;
} // namespace

WorkProgressBar::WorkProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setObjectName(QStringLiteral("workProgress"));
    setTextVisible(true);
    setRange(0, kSteps);
}

void WorkProgressBar::place()
{
    const QWidget *over = parentWidget();
    if (!over)
        return;
    const int height = qMax(8, over->height() - 2 * kMargin);
    setGeometry(over->width() - kWidth - kMargin, (over->height() - height) / 2, kWidth, height);
    raise();
}

void WorkProgressBar::begin(const QString &format)
{
    if (depth_++ == 0) {
        clock_.start();
        lastPaint_ = 0;
        setValue(0);
    }
    setFormat(format);
}

void WorkProgressBar::end()
{
    if (depth_ > 0 && --depth_ == 0)
        hide();
}

void WorkProgressBar::report(qint64 done, qint64 total)
{
    if (depth_ == 0)
        return;
    // The window repaints every 50 ms of work, with the bar or without it:
    // the bar appears only once the work has taken its delay.
    const qint64 now = clock_.elapsed();
    const bool appears = isHidden() && now >= delay_;
    if (!appears && now - lastPaint_ < kPaintEvery)
        return;
    lastPaint_ = now;
    if (appears) {
        place();
        show();
        emit appeared(format());
    }
    if (isVisible()) {
        if (total > 0) {
            setRange(0, kSteps);
            setValue(int(qBound<qint64>(0, done, total) * kSteps / total));
        } else {
            setRange(0, 0); // busy: how much is left is not known
        }
    }
    const QScopedValueRollback repainting(repainting_, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace quillmere
