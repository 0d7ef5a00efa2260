/*
 * Suspends coroutines by storing a wait condition in their promise, which ready() tests against
 * the clocks, the frame count or a predicate. Awaiting a child also hands it to the scheduler, and
 * the parent then polls a shared done flag.
 */
#include "engine/routine.h"

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace rs {

bool RoutineWait::ready() const {
    constexpr double eps = 1e-6;  // 1/60 steps do not add up exactly
    switch (kind) {
        case Kind::None: return true;
        case Kind::GameTime: return Time::time() + eps >= until;
        case Kind::RealTime: return Time::unscaledTime() + eps >= until;
        // Strictly greater, so a wait taken in frame 10 is not over until frame 11.
        case Kind::NextFrame: return Time::frameCount() > frame;
        case Kind::Predicate: return !predicate || predicate();
    }
    return true;
}

// Returns normally, so the coroutine still reaches final_suspend, which sets done: a parent
// awaiting a failed child resumes too.
void Routine::promise_type::unhandled_exception() {
    std::string who = owner ? owner->gameObject()->name : std::string("?");
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("routine on " + who + " failed: " + e.what());
    } catch (...) {
        Log::error("routine on " + who + " failed");
    }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // Taken before the child is moved away; sharing it keeps the flag alive after the child's
    // coroutine frame is destroyed.
    std::shared_ptr<bool> childDone = child.h_.promise().done;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Predicate, 0, 0, [childDone] { return *childDone; }};
    Behaviour* owner = parent.promise().owner;
    Engine::current().scheduler().start(owner, std::move(child));
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The deadline is fixed at suspension: 2 seconds awaited at time 5 gives 7.
    h.promise().wait = RoutineWait{RoutineWait::Kind::GameTime, Time::time() + seconds, 0, {}};
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::RealTime, Time::unscaledTime() + seconds, 0, {}};
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::NextFrame, 0, Time::frameCount(), {}};
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Predicate, 0, 0, predicate};
}

}  // namespace rs
