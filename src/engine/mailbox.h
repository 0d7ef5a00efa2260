// Work other threads hand to the frame thread. It outlives its engine while a report still
// holds it; once the engine is gone it is closed and later posts are dropped.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace rs {

class Mailbox {
public:
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m_);
        if (!closed_) posted_.push_back(std::move(fn));
    }
    std::vector<std::function<void()>> take() {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<std::function<void()>> out;
        out.swap(posted_);
        return out;
    }
    void close() {
        std::vector<std::function<void()>> dropped;
        std::lock_guard<std::mutex> lock(m_);
        closed_ = true;
        dropped.swap(posted_);
    }

private:
    std::mutex m_;
    std::vector<std::function<void()>> posted_;
    bool closed_ = false;
};

}  // namespace rs
