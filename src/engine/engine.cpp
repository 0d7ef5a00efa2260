#include "engine/engine.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"

namespace rs {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(const EngineConfig& config) : Engine(config, nullptr) {}

Engine::Engine(const EngineConfig& config, std::unique_ptr<PrefsStore> store) {
    g_current = this;
    Time::reset();
    Input::reset();
    Random::seed(config.seed);
    prefs_ = store ? std::move(store) : std::make_unique<PrefsStore>(config.prefsPath);
    physics_ = std::make_unique<PhysicsWorld>();
}

std::unique_ptr<PrefsStore> Engine::releasePrefs() {
    // The scenes go first, while the store is still here: behaviours write as they go (an open
    // settings panel stores its sliders when it is hidden), and that belongs in the store.
    scenes_.teardownAll();
    if (prefs_ && prefs_->dirty()) prefs_->commit();
    return std::move(prefs_);
}

Engine::~Engine() {
    mailbox_->close();
    shutdown();
    scenes_.teardownAll();
    scheduler_.clear();
    physics_.reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() { return *g_current; }
bool Engine::exists() { return g_current != nullptr; }

void Engine::post(std::function<void()> fn) { mailbox_->post(std::move(fn)); }

void Engine::forEachScene(void (Scene::*step)()) {
    // Long-lived objects first: they were created first.
    (scenes_.persistent().*step)();
    (scenes_.active().*step)();
}

void Engine::frame(float realSeconds) {
    // 0. The services' clock; a full-screen ad holds the game still, drawn over the last frame.
    frameStart_ = Time::state();
    if (serviceHook && !serviceHook(realSeconds)) {
        if (renderHook) renderHook();
        if (frameEndHook) frameEndHook(realSeconds, true);
        return;
    }
    Time::advance(realSeconds);

    // 1. Service reports posted by other threads.
    for (auto& fn : mailbox_->take()) fn();

    // 2. Activate a loaded scene whose activation is allowed.
    scenes_.advanceLoads();

    // 3. Input, then UI pointer events and the keys' focus.
    Input::beginFrame();
    if (inputHook) inputHook();
    uiPointer_.dispatch(scenes_);
    uiFocus_.dispatch(scenes_);

    // 4. Physics on game time, then contact and trigger events.
    physics_->simulate(Time::deltaTime());

    // 5.-6. start, then update.
    forEachScene(&Scene::runStarts);
    forEachScene(&Scene::runUpdates);

    // 7. Delayed calls that are due, then routines whose wait is over.
    scheduler_.runDue();

    // 8. lateUpdate.
    forEachScene(&Scene::runLateUpdates);

    // 9. End-of-frame destruction; work owned by destroyed objects goes with them.
    forEachScene(&Scene::flushDestroyed);
    scheduler_.collect();

    // 10. One transaction for everything the frame changed.
    if (prefs_ && prefs_->dirty()) prefs_->commit();

    // 11. Render (client only).
    if (renderHook) renderHook();
    if (frameEndHook) frameEndHook(realSeconds, false);
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (prefs_ && prefs_->dirty()) prefs_->commit();
}

}  // namespace rs
