/*
 * Repeats a blink on a schedule kept by BlinkingBird. Each subclass's start sets firstDelay and
 * repeatRate before it calls the base start, which books the first BirdBlink; every blink then
 * books the next. BirdBlink shows the blink state and books a one-shot call to undo it, so a cycle
 * is a chain of timed calls rather than per-frame work.
 */
#include "scenery/birds.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/time.h"

namespace rs {

void BlinkingBird::start() {
    nextDue_ = Time::time() + firstDelay;
    scheduleNext();
}

void BlinkingBird::scheduleNext() {
    // The wait is measured to the due time, not from the late frame: with rate 0.7, a blink due at
    // 1.0 but fired at 1.02 sets the next due time to 1.7 and waits 0.68 s.
    invoke("BirdBlink", static_cast<float>(nextDue_ - Time::time()), [this] {
        // A rate of zero or less becomes 1 s, since the due time would otherwise not advance.
        nextDue_ += repeatRate > 0.f ? repeatRate : 1.f;
        BirdBlink();
        scheduleNext();
    });
}

void BlinkingBird::onChild(int index, bool shown, const char* who) {
    const auto& children = transform().children();
    // index counts from 0 and must not be negative; the message counts from 1.
    if (index >= static_cast<int>(children.size())) {
        Log::warnOnce(std::string(who) + ".child." + gameObject()->path(),
                      std::string(who) + ": " + gameObject()->path() + " has no child " + std::to_string(index + 1));
        return;
    }
    children[static_cast<size_t>(index)]->gameObject()->setActive(shown);
}

// ---- BirdSeye ----

void BirdSeye::start() {
    // The draw replaces whatever repeatRate held, and the first blink waits one full interval.
    repeatRate = Random::range(kMinRate, kMaxRate);
    firstDelay = repeatRate;
    BlinkingBird::start();
}

void BirdSeye::BirdBlink() {
    show(1);
    invoke("OpenEyes", kShutFor, [this] { OpenEyes(); });
}

void BirdSeye::OpenEyes() { show(0); }

void BirdSeye::show(size_t entry) {
    auto* mr = gameObject()->getComponent<MeshRenderer>();
    if (!mr || entry >= Blink.size()) {
        Log::warnOnce("BirdSeye.content." + gameObject()->path(),
                      "BirdSeye: " + gameObject()->path() + " needs a mesh renderer and two Blink materials");
        return;
    }
    mr->color = Blink[entry];
}

void BirdSeye::bind(ClassBinder<BirdSeye>& b) {
    b.op("BirdBlink", &BirdSeye::BirdBlink)
        .op("OpenEyes", &BirdSeye::OpenEyes)
        .field("repeatRate", &BirdSeye::repeatRate);
}

// ---- BirdsEyeEnable ----

void BirdsEyeEnable::start() {
    repeatRate = Random::range(BirdSeye::kMinRate, BirdSeye::kMaxRate);
    firstDelay = repeatRate;
    BlinkingBird::start();
}

void BirdsEyeEnable::BirdBlink() {
    onChild(0, true, "BirdsEyeEnable");
    invoke("OpenEyes", BirdSeye::kShutFor, [this] { OpenEyes(); });
}

void BirdsEyeEnable::OpenEyes() { onChild(0, false, "BirdsEyeEnable"); }

void BirdsEyeEnable::bind(ClassBinder<BirdsEyeEnable>& b) {
    b.op("BirdBlink", &BirdsEyeEnable::BirdBlink)
        .op("OpenEyes", &BirdsEyeEnable::OpenEyes)
        .field("repeatRate", &BirdsEyeEnable::repeatRate);
}

// ---- TnTBird ----

void TnTBird::start() {
    firstDelay = kFirst;
    repeatRate = kEvery;
    BlinkingBird::start();
}

void TnTBird::BirdBlink() {
    onChild(0, true, "TnTBird");
    invoke("OpenEyes", kFirstChildFor, [this] { OpenEyes(); });
}

void TnTBird::OpenEyes() {
    onChild(0, false, "TnTBird");
    onChild(1, true, "TnTBird");
    // 0.1 s and 0.5 s add up to 0.6 s, inside the 0.7 s cycle, so both children are hidden for
    // about 0.1 s before the next blink.
    invoke("OpenEyes2", kSecondChildFor, [this] { OpenEyes2(); });
}

void TnTBird::OpenEyes2() { onChild(1, false, "TnTBird"); }

void TnTBird::bind(ClassBinder<TnTBird>& b) {
    b.op("BirdBlink", &TnTBird::BirdBlink).op("OpenEyes", &TnTBird::OpenEyes).op("OpenEyes2", &TnTBird::OpenEyes2);
}

}  // namespace rs
