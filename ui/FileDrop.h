#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace quillmere {

// Lets files be dragged from a file manager onto widgets: a drag that
// carries local files (text/uri-list) is accepted, and its drop hands the
// files' paths on. The drop is handed on after the event has returned, so
// the file manager is not held while the window asks its questions.
class FileDrop : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QStringList &paths)>;

    FileDrop(Handler handler, QObject *parent);

    // Accepts drops on `target` (for a list view, pass its viewport).
    void watch(QWidget *target);

    // The local paths the data names; empty when it names none, or anything
    // that is not a local file (a web address).
    static QStringList localPaths(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler handler_;
};

} // namespace quillmere
