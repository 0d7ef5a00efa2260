/*
 * Keeps delayed calls and coroutine handles in two lists whose entries are marked dead first and
 * erased later by collect. start runs a routine up to its first wait; runDue then fires due calls,
 * resumes routines whose wait is ready and collects. Code run from here may add or stop entries,
 * so runDue works by index and collect erases nothing while a routine is running.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "engine/time.h"

namespace rs {

Scheduler::~Scheduler() { clear(); }

void Scheduler::invoke(Behaviour* owner, std::string name, float seconds, std::function<void()> fn) {
    calls_.push_back(Call{Ref<Behaviour>(owner), std::move(name), Time::time() + seconds, seq_++, std::move(fn)});
}

void Scheduler::cancelInvoke(Behaviour* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.owner.get() == owner && (name.empty() || c.name == name)) c.dead = true;
}

bool Scheduler::isInvoking(const Behaviour* owner, const std::string& name) const {
    for (const auto& c : calls_)
        if (!c.dead && c.owner.get() == owner && c.name == name) return true;
    return false;
}

void Scheduler::start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return;
    // From here on the scheduler owns the coroutine frame, and collect destroys it.
    Routine::Handle h = routine.release();
    h.promise().owner = owner;
    routines_.push_back(Entry{Ref<Behaviour>(owner), h});
    resume(routines_.size() - 1);
}

void Scheduler::stopAll(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.dead = true;
}

size_t Scheduler::routineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::resume(size_t index) {
    Routine::Handle h = routines_[index].handle;
    h.promise().wait = RoutineWait{};
    ++running_;
    h.resume();  // may push new entries: do not hold references across this
    --running_;
    // Looked up again because a routine started meanwhile may have moved the vector's storage; the
    // index still fits, as collect holds off while running_ is above zero.
    if (h.done()) routines_[index].dead = true;
}

void Scheduler::runDue() {
    // Due calls in due order; calls added while running wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].dead && calls_[i].due <= Time::time() + 1e-6) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        // Calls due at the same moment run in the order they were queued.
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due) {
        // An earlier call in this pass may have cancelled this one or destroyed its owner.
        if (calls_[i].dead || !calls_[i].owner) continue;
        // Marked dead and emptied before it runs: the function may queue itself again under the
        // same name, and that push may move the vector's storage.
        calls_[i].dead = true;
        auto fn = std::move(calls_[i].fn);
        std::string what = "delayed call " + calls_[i].name;
        guarded(calls_[i].owner->gameObject()->name, what.c_str(), fn);
    }
    // Routines started from the loop below have already run to their first wait and are not looked
    // at until the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = routines_[i];
        if (e.dead) continue;
        Behaviour* owner = e.owner.get();
        if (!owner || owner->isPendingDestroy() || !owner->gameObject()->activeInHierarchy()) {
            // An inactive owner ends its routines for good, whereas its delayed calls above still
            // run.
            e.dead = true;
            continue;
        }
        if (e.handle.promise().wait.ready()) resume(i);
    }
    collect();
}

void Scheduler::collect() {
    if (running_ > 0) return;
    std::erase_if(calls_, [](const Call& c) { return c.dead || !c.owner; });
    for (auto& r : routines_)
        if (!r.owner) r.dead = true;
    // Destroying a frame runs its locals' destructors, which may stop other routines: loop until stable.
    for (;;) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [](const Entry& e) { return e.dead; });
        if (it == routines_.end()) break;
        // The entry leaves the list before its frame is destroyed, so destructors that call back
        // into the scheduler find a consistent list without it.
        Routine::Handle h = it->handle;
        routines_.erase(it);
        h.destroy();
    }
}

void Scheduler::clear() {
    calls_.clear();
    for (auto& r : routines_) r.dead = true;
    running_ = 0;
    collect();
}

}  // namespace rs
