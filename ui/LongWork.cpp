/*
 * Reads the bar's format before begin() takes the new one and restores it after end(), so nested
 * work returns the outer text.
 */
#include "ui/LongWork.h"

#include "ui/widgets/WorkProgressBar.h"

namespace quillmere {

LongWork::LongWork(WorkProgressBar &bar, const QString &format)
    : bar_(bar), outerFormat_(bar.format()),
      listening_([&bar](qint64 done, qint64 total) { bar.report(done, total); })
{
    bar_.begin(format);
}

LongWork::~LongWork()
{
    bar_.end();
    bar_.setFormat(outerFormat_);
}

} // namespace quillmere
