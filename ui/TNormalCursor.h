#pragma once

#include <QCursor>
#include <QGuiApplication>

// The normal pointer over a dialog that a busy command opens: it goes on
// top of the wait cursor and comes off when the dialog closes.
class TNormalCursor {
public:
    TNormalCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~TNormalCursor() { QGuiApplication::restoreOverrideCursor(); }
    TNormalCursor(const TNormalCursor &) = delete;
    TNormalCursor &operator=(const TNormalCursor &) = delete;
};
