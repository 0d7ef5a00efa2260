/*
 * Keeps a simulated time and an ordered queue of delayed jobs, which advance() hands to their
 * workers one at a time.
 */
#include "platform/service_clock.h"

#include "platform/worker.h"

namespace rs {

ServiceClock& ServiceClock::get() {
    static ServiceClock c;
    return c;
}

double ServiceClock::now() const {
    std::lock_guard<std::mutex> lock(m_);
    return now_;
}

void ServiceClock::schedule(double delay, Worker& worker, std::function<void()> job) {
    std::lock_guard<std::mutex> lock(m_);
    if (!(delay > 0)) delay = 0;  // NaN and negative latencies fall due at once
    // The key sorts by due time, and the running number keeps jobs due at the same time apart and
    // in order of scheduling.
    due_.emplace(std::make_pair(now_ + delay, seq_++), Job{&worker, std::move(job)});
}

void ServiceClock::advance(double seconds) {
    double until;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (seconds > 0) now_ += seconds;
        until = now_;
    }
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (due_.empty() || due_.begin()->first.first > until) return;
            job = std::move(due_.begin()->second);
            due_.erase(due_.begin());
        }
        // The lock is free while a job runs, so the job may call schedule(); one it adds with
        // delay 0 still runs in this advance.
        job.worker->runAndWait(std::move(job.fn));
    }
}

void ServiceClock::clear() {
    std::lock_guard<std::mutex> lock(m_);
    due_.clear();
    now_ = 0;
}

size_t ServiceClock::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return due_.size();
}

}  // namespace rs
