// A service client's own thread. Its reports run there, one after another, as a real SDK's do.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rs {

class Worker {
public:
    explicit Worker(std::string name);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues the job and returns at once.
    void post(std::function<void()> job);
    // Queues the job and returns once it (and everything queued before it) has run.
    void runAndWait(std::function<void()> job);
    // Returns once every queued job has run.
    void drain();
    const std::string& name() const { return name_; }

private:
    void loop();

    std::string name_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace rs
