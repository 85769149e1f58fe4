/*
 * Keeps each thread's listeners as a stack linked through outer_, with a thread-local pointer to
 * the top, so they must be destroyed in the reverse order of their creation, as scoped objects
 * are.
 */
#include "core/WorkProgress.h"

namespace quillmere {

namespace {
thread_local WorkProgress *innermost = nullptr;
}

WorkProgress::WorkProgress(Listener listener) : listener_(std::move(listener)), outer_(innermost)
{
    innermost = this;
}

WorkProgress::~WorkProgress() { innermost = outer_; }

void WorkProgress::report(qint64 done, qint64 total)
{
    if (innermost && innermost->listener_)
        innermost->listener_(done, total);
}

void WorkProgress::passOn(qint64 done, qint64 total) const
{
    if (outer_ && outer_->listener_)
        outer_->listener_(done, total);
}

WorkPhase::WorkPhase(int from, int to)
    : progress_([this, from, to](qint64 done, qint64 total) {
          // From 200 to 600 with 50 of 100 done, the share is 200 and 400 is passed on.
          const qint64 share = total > 0 ? qBound<qint64>(0, done, total) * (to - from) / total : 0;
          progress_.passOn(from + share, Whole);
      })
{
}

} // namespace quillmere
