// The services' own clock. It runs on the real time the front end measures, also while a
// full-screen ad holds the game's frames still. A report falls due at a moment of this clock and
// is delivered on its client's thread; reports due at the same advance run one after another in
// the order they fell due, so a run is the same for a given script and world.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace rs {

class Worker;

class ServiceClock {
public:
    static ServiceClock& get();

    double now() const;
    // Runs `job` on `worker` once the clock has advanced by `delay` seconds. Thread-safe.
    void schedule(double delay, Worker& worker, std::function<void()> job);
    // Frame thread: moves the clock on and delivers what fell due, each report finished before the next.
    void advance(double seconds);
    // A new run: the clock restarts and the reports of the last run are dropped.
    void clear();
    size_t pending() const;

private:
    struct Job {
        Worker* worker;
        std::function<void()> fn;
    };
    mutable std::mutex m_;
    double now_ = 0;
    uint64_t seq_ = 0;
    std::map<std::pair<double, uint64_t>, Job> due_;
};

}  // namespace rs
