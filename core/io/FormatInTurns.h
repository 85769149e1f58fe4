#pragma once

#include "core/io/AtomicWrite.h"

#include <QByteArray>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quillmere {

// Formats a file of `pieces` pieces and hands them to `sink` in order. With
// two cores or more, a helper thread formats every other piece into buffers
// of its own while this thread formats the pieces between and hands all of
// them on. The helper is never more than two pieces ahead, so memory stays a
// few pieces whatever the file's size.
//
// This pays where formatting waits on memory rather than computing: the
// indexed OV2 writer gathers its records from all over the list, and two
// cores keep twice as many of those reads in flight. (For writers that walk
// the list in order it was measured not to pay, see docs/performance.md.)
//
// `format(k, buffer)` makes `buffer` hold piece k; it runs on both threads
// at once and must only read what they share. An exception it throws on
// either thread passes on here. False as soon as `sink` fails.
template <class Format>
bool formatInTurns(qsizetype pieces, Format &&format, const ChunkSink &sink)
{
    QByteArray own;
    if (pieces < 4 || std::thread::hardware_concurrency() < 2) {
        for (qsizetype k = 0; k < pieces; ++k) {
            format(k, own);
            if (!sink(own))
                return false;
        }
        return true;
    }

    // The helper formats the odd pieces, alternating between two slots.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        QByteArray buffers[2];
        bool ready[2] = {false, false};
        bool stop = false;
        std::exception_ptr error;
    } shared;
    std::thread helper([&] {
        try {
            for (qsizetype k = 1; k < pieces; k += 2) {
                const int slot = int(k / 2 % 2);
                {
                    std::unique_lock lock(shared.mutex);
                    shared.changed.wait(lock, [&] { return !shared.ready[slot] || shared.stop; });
                    if (shared.stop)
                        return;
                }
                format(k, shared.buffers[slot]);
                std::lock_guard lock(shared.mutex);
                shared.ready[slot] = true;
                shared.changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(shared.mutex);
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

    for (qsizetype k = 0; k < pieces; ++k) {
        if (k % 2 == 0) {
            format(k, own);
            if (!sink(own))
                return false;
            continue;
        }
        const int slot = int(k / 2 % 2);
        {
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&] { return shared.ready[slot] || shared.error; });
            if (shared.error)
                std::rethrow_exception(shared.error);
        }
        const bool ok = sink(shared.buffers[slot]);
        {
            std::lock_guard lock(shared.mutex);
            shared.ready[slot] = false;
        }
        shared.changed.notify_all();
        if (!ok)
            return false;
    }
    return true;
}

} // namespace quillmere
