#pragma once

#include "core/io/AtomicWrite.h"

#include <QByteArrayView>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace quillmere {

namespace turns {
inline QByteArrayView viewOf(const std::string &s) { return QByteArrayView(s.data(), qsizetype(s.size())); }
template <class Buffer>
QByteArrayView viewOf(const Buffer &b)
{
    return b.view();
}
} // namespace turns

// Formats `count` records a block of `blockRecords` at a time and hands the
// blocks to `flush` in order. With two cores or
// more, a helper thread formats every other block into buffers of its own
// while this thread formats the blocks between and hands all of them on: a
// writer's formatting runs on two cores, and the helper is never more than
// two blocks ahead, so memory stays a few blocks whatever the list's size.
//
// `format(begin, end, buffer)` appends the records [begin, end) to `buffer`
// (a std::string or an OutputBuffer); it runs on both threads at once and
// must only read what they share. What `out` holds already (a header) goes
// out with the first block; afterwards `out` is empty but for that header
// when there were no records, and the caller adds its end and flushes it.
// False as soon as `flush` fails.
template <class Buffer, class Format>
bool formatInTurns(qsizetype count, qsizetype blockRecords, Buffer &out, Format &&format, const ChunkSink &flush)
{
    blockRecords = std::max<qsizetype>(blockRecords, 1);
    const qsizetype blocks = (count + blockRecords - 1) / blockRecords;
    const auto formatBlock = [&](qsizetype k, Buffer &into) {
        format(k * blockRecords, std::min(count, (k + 1) * blockRecords), into);
    };
    const auto handOn = [&](Buffer &buffer) {
        const bool ok = flush(turns::viewOf(buffer));
        buffer.clear();
        return ok;
    };
    if (blocks < 4 || std::thread::hardware_concurrency() < 2) {
        for (qsizetype k = 0; k < blocks; ++k) {
            formatBlock(k, out);
            if (!handOn(out))
                return false;
        }
        return true;
    }

    // The helper formats the odd blocks, alternating between two slots.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        Buffer buffers[2];
        bool ready[2] = {false, false};
        bool stop = false;
        std::exception_ptr error;
    } shared{};
    std::thread helper([&] {
        try {
            for (qsizetype k = 1; k < blocks; k += 2) {
                const int slot = int((k / 2) % 2);
                {
                    std::unique_lock lock(shared.mutex);
                    shared.changed.wait(lock, [&] { return !shared.ready[slot] || shared.stop; });
                    if (shared.stop)
                        return;
                }
                shared.buffers[slot].clear();
                formatBlock(k, shared.buffers[slot]);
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

    for (qsizetype k = 0; k < blocks; ++k) {
        if (k % 2 == 0) {
            formatBlock(k, out);
            if (!handOn(out))
                return false;
            continue;
        }
        const int slot = int((k / 2) % 2);
        {
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&] { return shared.ready[slot] || shared.error; });
            if (shared.error)
                std::rethrow_exception(shared.error);
        }
        const bool ok = flush(turns::viewOf(shared.buffers[slot]));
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
