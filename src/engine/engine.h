// One run of the game: scenes, time, routines, physics, store, and the frame in its fixed order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/mailbox.h"
#include "engine/physics.h"
#include "engine/prefs_store.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/ui_focus.h"
#include "engine/ui_pointer.h"

namespace rs {

struct EngineConfig {
    std::string prefsPath = ":memory:";
    uint32_t seed = 1;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    // Runs on a store kept from an earlier run (a restart).
    Engine(const EngineConfig& config, std::unique_ptr<PrefsStore> store);
    std::unique_ptr<PrefsStore> releasePrefs();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    PrefsStore& prefs() { return *prefs_; }
    PhysicsWorld& physics() { return *physics_; }
    const UiFocus& focus() const { return uiFocus_; }

    // One frame; realSeconds is the real time since the last frame.
    void frame(float realSeconds);
    // Thread-safe: fn runs on the frame thread at the start of the next frame.
    void post(std::function<void()> fn);
    // The same, for reports that may come after this engine is gone.
    std::shared_ptr<Mailbox> mailbox() const { return mailbox_; }

    // Front ends feed input here (after the frame's input edges are cleared) and draw.
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    // The services' step before each frame (their clock runs on real time); false while a
    // full-screen ad covers the game, and then the game's frame stands still.
    std::function<bool(float realSeconds)> serviceHook;
    // The end of every frame, a still one too (a full-screen ad over the game: `still` true).
    std::function<void(float realSeconds, bool still)> frameEndHook;
    // The clocks as this frame began, before its time was added.
    const Time::State& frameStartClocks() const { return frameStart_; }

    // Commits the store; called on quit and by the destructor.
    void shutdown();

private:
    void forEachScene(void (Scene::*step)());

    Scheduler scheduler_;
    SceneManager scenes_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    UiPointer uiPointer_;
    UiFocus uiFocus_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    bool shutDown_ = false;
    Time::State frameStart_;
};

// The preference store of the running game, as the game code reads and writes it.
class Prefs {
public:
    static int getInt(const std::string& key) { return Engine::current().prefs().getInt(key); }
    static float getFloat(const std::string& key) { return Engine::current().prefs().getFloat(key); }
    static std::string getString(const std::string& key) { return Engine::current().prefs().getString(key); }
    static void setInt(const std::string& key, int v) { Engine::current().prefs().setInt(key, v); }
    static void setFloat(const std::string& key, float v) { Engine::current().prefs().setFloat(key, v); }
    static void setString(const std::string& key, const std::string& v) { Engine::current().prefs().setString(key, v); }
    static bool hasKey(const std::string& key) { return Engine::current().prefs().hasKey(key); }
};

}  // namespace rs
