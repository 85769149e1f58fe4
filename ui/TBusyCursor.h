#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the wait cursor while a command reads, compares, copies, sorts or
// writes; restored however the command ends (also by an exception).
class TBusyCursor {
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};
