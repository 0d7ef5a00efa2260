/*
 * Drives a behaviour's lifecycle hooks from its own enabled flag, its object's activity and
 * pending destruction. Changes go through refreshEnabled, which awakens the behaviour once and
 * then sends onEnable or onDisable only when the combined state flips. Delayed calls and routines
 * go to the current engine's scheduler under this behaviour as owner, so an engine must exist
 * before they are used.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace rs {

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshEnabled();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !isPendingDestroy() && gameObject()->activeInHierarchy();
}

void Behaviour::runAwake() {
    if (awoken_) return;
    // Set before awake() runs, so a hook that leads back here cannot awaken it twice.
    awoken_ = true;
    if (Scene* s = gameObject()->scene()) s->listStart(this);  // only an awoken behaviour can start
    guarded(gameObject()->name, "awake", [this] { awake(); });
}

void Behaviour::refreshEnabled() {
    bool active = gameObject()->activeInHierarchy();
    if (active) runAwake();
    bool want = enabled_ && active && !isPendingDestroy();
    if (want && !enabledNotified_) {
        // The flag changes before the hook, so a setEnabled call inside onEnable compares against
        // the new state.
        enabledNotified_ = true;
        guarded(gameObject()->name, "onEnable", [this] { onEnable(); });
    } else if (!want && enabledNotified_) {
        enabledNotified_ = false;
        guarded(gameObject()->name, "onDisable", [this] { onDisable(); });
    }
    // Only an inactive object loses its scheduled work here; setEnabled(false) on an active one
    // leaves it pending.
    if (!active && Engine::exists()) Engine::current().scheduler().stopAll(this);
}

void Behaviour::invoke(const std::string& name, float seconds, std::function<void()> fn) {
    Engine::current().scheduler().invoke(this, name, seconds, std::move(fn));
}
void Behaviour::cancelInvoke(const std::string& name) { Engine::current().scheduler().cancelInvoke(this, name); }
bool Behaviour::isInvoking(const std::string& name) const {
    return Engine::current().scheduler().isInvoking(this, name);
}
void Behaviour::startRoutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Log::warning("routine not started: " + gameObject()->name + " is inactive");
        return;
    }
    Engine::current().scheduler().start(this, std::move(routine));
}
void Behaviour::stopAllRoutines() { Engine::current().scheduler().stopAll(this); }

}  // namespace rs
