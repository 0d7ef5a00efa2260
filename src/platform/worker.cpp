/*
 * Runs queued jobs in order on one thread; the queue and its flags share one mutex, with one
 * condition for new work and one for idleness.
 */
#include "platform/worker.h"

namespace rs {

Worker::Worker(std::string name) : name_(std::move(name)), thread_([this] { loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::runAndWait(std::function<void()> job) {
    // Must not be called on this worker's own thread: busy_ would stay true and drain() would
    // never return.
    post(std::move(job));
    drain();
}

void Worker::drain() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Worker::loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Jobs still queued at the stop are run before the thread ends.
        if (jobs_.empty() && stop_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        // A report must never take the client's thread down with it.
        try {
            job();
        } catch (...) {}
        // Destroys the job's captures here, outside the lock and before drain() can return.
        job = nullptr;
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace rs
