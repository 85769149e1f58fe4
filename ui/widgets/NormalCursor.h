#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quillmere {

// The normal pointer over a dialog that a busy command opens: it goes on
// top of the wait cursor and comes off when the dialog closes.
class NormalCursor {
public:
    NormalCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QGuiApplication::restoreOverrideCursor(); }
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;
};

} // namespace quillmere
