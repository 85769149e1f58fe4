/*
 * An event filter that turns file drops on watched widgets into calls of one handler. Enter and
 * move events decide whether the drag is taken; the drop checks its data again and queues the
 * handler for the event loop.
 */
#include "ui/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quillmere {

FileDrop::FileDrop(Handler handler, QObject *parent) : QObject(parent), handler_(std::move(handler)) {}

void FileDrop::watch(QWidget *target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDrop::localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // One foreign URL refuses the whole drag, so the handler never gets part of a selection.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (localPaths(drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localPaths(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The paths are copied, as the mime data may be gone by then; with this object as context,
        // the call is dropped if it is destroyed first.
        QTimer::singleShot(0, this, [this, paths] { handler_(paths); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quillmere
