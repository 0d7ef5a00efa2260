// Delayed calls and routines of every behaviour, run at their step of the frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace rs {

class Behaviour;

class Scheduler {
public:
    ~Scheduler();

    // Delayed calls count game time, run while their owner is inactive, die with it.
    void invoke(Behaviour* owner, std::string name, float seconds, std::function<void()> fn);
    void cancelInvoke(Behaviour* owner, const std::string& name);  // empty name: all of owner's
    bool isInvoking(const Behaviour* owner, const std::string& name) const;

    // Runs the routine at once up to its first wait.
    void start(Behaviour* owner, Routine routine);
    void stopAll(const Behaviour* owner);
    size_t routineCount() const;

    // Frame step 7: due delayed calls, then routines whose wait is over.
    void runDue();
    // Drops work whose owner has gone; frees stopped routines once none is running.
    void collect();
    void clear();

private:
    struct Call {
        Ref<Behaviour> owner;
        std::string name;
        double due;
        long seq;
        std::function<void()> fn;
        bool dead = false;
    };
    struct Entry {
        Ref<Behaviour> owner;
        Routine::Handle handle;
        bool dead = false;
    };
    void resume(size_t index);

    std::vector<Call> calls_;
    std::vector<Entry> routines_;
    long seq_ = 0;
    int running_ = 0;
};

}  // namespace rs
