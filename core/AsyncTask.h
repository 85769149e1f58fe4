#pragma once

#include <chrono>
#include <future>
#include <utility>

namespace quillmere {

// A job on a thread of its own, started at once. Its end is waited for
// (and whatever it threw passed on) by wait(); a task that is destroyed
// first waits for its job too and drops what it threw, so no thread
// outlives the data it works on.
class AsyncTask {
public:
    template <typename Job>
    explicit AsyncTask(Job &&job) : done_(std::async(std::launch::async, std::forward<Job>(job)))
    {
    }
    AsyncTask(const AsyncTask &) = delete;
    AsyncTask &operator=(const AsyncTask &) = delete;
    ~AsyncTask()
    {
        if (done_.valid())
            done_.wait();
    }

    // Whether the job ended within `timeout`.
    bool waitFor(std::chrono::milliseconds timeout) const
    {
        return done_.wait_for(timeout) == std::future_status::ready;
    }
    // Waits for the job's end; rethrows what it threw. Once only.
    void wait() { done_.get(); }

private:
    std::future<void> done_;
};

} // namespace quillmere
