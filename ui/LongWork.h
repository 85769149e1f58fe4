#pragma once

#include "core/WorkProgress.h"

#include <QString>

namespace quillmere {

class WorkProgressBar;

// One command's long work, from construction to destruction: the core's
// progress reports reach the bar meanwhile, and the bar goes when the work
// ends (also by an exception). Inside other work it changes only the text.
class LongWork {
public:
    LongWork(WorkProgressBar &bar, const QString &format);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

private:
    WorkProgressBar &bar_;
    QString outerFormat_;
    WorkProgress listening_;
};

} // namespace quillmere
