#pragma once

#include "core/io/AtomicWrite.h"

#include <QByteArray>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quillmere {

// Formats a file of `pieces` pieces and hands them to `sink` in order. With
// two cores or more, a helper thread and this one take the pieces in turn,
// each the next one not yet taken, into a few buffers; this thread also
// hands the pieces on, and takes a piece only while the next one to hand on
// is not ready, so the work balances itself between the two. No piece is
// taken more than kTurnBuffers ahead of the one handed on next, so memory
// stays a few pieces whatever the file's size.
//
// This pays where formatting waits on memory rather than computing: the
// indexed OV2 writer gathers its records from all over the list, and two
// cores keep twice as many of those reads in flight. (For writers that walk
// the list in order it was measured not to pay, see docs/performance.md.)
//
// `format(k, buffer)` makes `buffer` hold piece k; it runs on both threads
// at once and must only read what they share. An exception it throws on
// either thread passes on here. False as soon as `sink` fails.
constexpr qsizetype kTurnBuffers = 4;

template <class Format>
bool formatInTurns(qsizetype pieces, Format &&format, const ChunkSink &sink)
{
    if (pieces < 4 || std::thread::hardware_concurrency() < 2) {
        QByteArray buffer;
        for (qsizetype k = 0; k < pieces; ++k) {
            format(k, buffer);
            if (!sink(buffer))
                return false;
        }
        return true;
    }

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        QByteArray buffers[kTurnBuffers];
        bool ready[kTurnBuffers] = {};
        qsizetype taken = 0;   // pieces taken by either thread
        qsizetype handedOn = 0;
        bool stop = false;
        std::exception_ptr error;

        // A piece may be taken while its buffer's last piece is handed on.
        bool canTake() const { return taken < pieces && taken - handedOn < kTurnBuffers; }
        qsizetype pieces = 0;
    } shared;
    shared.pieces = pieces;
    // Formats piece k into its buffer; called with the lock held, returns
    // with it held.
    const auto formatTaken = [&](std::unique_lock<std::mutex> &lock, qsizetype k) {
        lock.unlock();
        format(k, shared.buffers[k % kTurnBuffers]);
        lock.lock();
        shared.ready[k % kTurnBuffers] = true;
        shared.changed.notify_all();
    };
    std::thread helper([&] {
        std::unique_lock lock(shared.mutex);
        try {
            for (;;) {
                shared.changed.wait(lock, [&] { return shared.canTake() || shared.taken == pieces || shared.stop; });
                if (shared.stop || shared.taken == pieces)
                    return;
                formatTaken(lock, shared.taken++);
            }
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            shared.error = std::current_exception();
            shared.changed.notify_all();
        }
    });
    // However this thread leaves, the helper is stopped and joined first.
    struct Join {
        Shared &shared;
        std::thread &helper;
        ~Join()
        {
            {
                std::lock_guard lock(shared.mutex);
                shared.stop = true;
            }
            shared.changed.notify_all();
            helper.join();
        }
    } join{shared, helper};

    std::unique_lock lock(shared.mutex);
    while (shared.handedOn < pieces) {
        if (shared.error)
            std::rethrow_exception(shared.error);
        const qsizetype next = shared.handedOn % kTurnBuffers;
        if (shared.ready[next]) {
            lock.unlock();
            const bool ok = sink(shared.buffers[next]);
            lock.lock();
            if (!ok)
                return false;
            shared.ready[next] = false;
            ++shared.handedOn;
            shared.changed.notify_all();
        } else if (shared.canTake()) {
            formatTaken(lock, shared.taken++);
        } else {
            shared.changed.wait(lock);
        }
    }
    return true;
}

} // namespace quillmere
