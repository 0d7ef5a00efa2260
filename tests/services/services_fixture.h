// A run of the game on a service world, driven frame by frame, with the controllers at hand.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/services.h"
#include "core/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "scenes/boot.h"

namespace rs::test {

// Supplies the game content and the fixture that service tests build on. The content is loaded
// once per process and shared, while each start builds a new Runner, applies the world changes and
// only then opens the scene. After that a test alternates between changing the world, advancing
// frames and reading the managers, the log or the world's record.
inline const Content& gameContent() {
    static const Content c = [] {
        std::string err;
        auto loaded = Content::load(Content::defaultPath(), err);
        // ADD_FAILURE records the error without returning, which a lambda that returns a value
        // needs.
        if (!loaded) ADD_FAILURE() << err;
        return loaded ? *loaded : Content{};
    }();
    return c;
}

class ServicesFixture : public ::testing::Test {
protected:
    void TearDown() override { runner.reset(); }

    // Boots on an online world with these changes, opens `scene` and runs one frame.
    void start(std::initializer_list<std::pair<std::string, std::string>> world = {},
               const std::string& scene = "MainMenu", bool online = true) {
        // The old run ends before the log is cleared, so nothing it writes while closing reaches
        // the new one. Tests may therefore call start repeatedly in a loop.
        runner.reset();
        Log::setEcho(false);
        Log::clear();
        Content::set(gameContent());
        RunnerOptions o;
        o.start = scene;
        runner = std::make_unique<Runner>(o, out);
        runner->boot();
        services::setNet(online);
        for (auto& [path, value] : world) {
            std::string error;
            // A failed ASSERT leaves only this function; the calling test carries on.
            ASSERT_TRUE(services::setWorld(path, value, error)) << path << ": " << error;
        }
        // The hook runs after the world is set and before any scene object exists, and an empty
        // one is skipped.
        if (beforeScene) beforeScene();
        ASSERT_TRUE(runner->openStartScene());
        runner->frames(1);
    }
    void world(const std::string& path, const std::string& value) {
        std::string error;
        ASSERT_TRUE(services::setWorld(path, value, error)) << path << ": " << error;
    }
    // Time is counted at 60 frames a second and rounded to the nearest frame: 0.5 gives 30 and 2.5
    // gives 150.
    void seconds(double s) { runner->frames(std::lround(s * 60.0)); }
    Engine& engine() { return runner->engine(); }
    // Valid only once an opened scene has created the manager, as the instance is dereferenced
    // unchecked.
    AdsManager& ads() { return *AdsManager::Instance; }
    FirebaseManager& fb() { return *FirebaseManager::Instance; }
    nlohmann::json record() { return services::worldRecord(); }
    int count(const char* list, const std::string& network, const std::string& format) {
        int n = 0;
        const nlohmann::json r = record();
        for (auto& e : r[list])
            if (e["network"] == network && e["format"] == format) ++n;
        return n;
    }
    // Counts matching lines, so text that occurs twice in one line counts once.
    int logCount(const std::string& text) {
        const auto& lines = Log::lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    // Declared before runner, so it is destroyed after the Runner that was given it.
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
    std::function<void()> beforeScene;
};

}  // namespace rs::test
