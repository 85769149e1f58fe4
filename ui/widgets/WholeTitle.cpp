#include "ui/widgets/WholeTitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QObject>
#include <QWidget>

#include <algorithm>

namespace quillmere {

namespace {

// Widens its window whenever the window's title changes.
class TitleWatcher : public QObject {
public:
    explicit TitleWatcher(QWidget &window) : QObject(&window), window_(window), designed_(window.minimumWidth())
    {
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::WindowTitleChange)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        // From the designed minimum each time, so a shorter title in another
        // language makes the window no wider than it needs.
        window_.setMinimumWidth(std::max(designed_, wholeTitleWidth(window_.windowTitle())));
    }

    QWidget &window_;
    int designed_;
};

} // namespace

int wholeTitleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon on the left and three buttons on the right, each about a
    // line high with some space around it.
    return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

void keepTitleWhole(QWidget &window)
{
    window.installEventFilter(new TitleWatcher(window));
}

} // namespace quillmere
