#pragma once

#include <QtGlobal>

#include <functional>

namespace quillmere {

// Long work (reading a file, comparing, renaming, writing) says now and then,
// a chunk at a time, how far it has come. Whoever started it on the same
// thread may listen, as the window does to show a progress bar; with nobody
// listening a report costs one test. Listeners nest: the innermost one hears.
class WorkProgress {
public:
    // `done` of `total` units; a total of 0 or less means "unknown".
    using Listener = std::function<void(qint64 done, qint64 total)>;

    // Listens on this thread while the object lives.
    explicit WorkProgress(Listener listener);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    static void report(qint64 done, qint64 total);
    // Hands a report on to the listener this one hides, if any: a listener
    // that rescales another's work calls it.
    void passOn(qint64 done, qint64 total) const;

    // How many units of work pass between two reports of a loop over
    // records: rare enough to cost nothing, often enough for a smooth bar.
    static constexpr qint64 RecordsPerReport = qint64(1) << 16;

private:
    Listener listener_;
    WorkProgress *outer_;
};

// One phase of a longer work: while it lives, the phase's reports reach the
// listener outside as the share of the whole from `from` to `to` (per mille),
// so that a bar runs once through reading, parsing and building instead of
// starting again with each phase. A phase that does not know its total
// reports where it starts.
class WorkPhase {
public:
    WorkPhase(int from, int to);

    static constexpr qint64 Whole = 1000;

private:
    WorkProgress progress_;
};

} // namespace quillmere
