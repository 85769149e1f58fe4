#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quillmere {

// Shows the wait cursor while a command reads, compares, copies, sorts or
// writes; restored however the command ends (also by an exception).
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace quillmere
