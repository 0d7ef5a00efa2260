// Boots the game on a fresh headless runner the way a scene is handed over: the content the game
// ships with, the store (in memory unless a file is named), the keys the menu would have written,
// then the scene through bootGame. Shared by the tests and the benchmarks.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "headless/runner.h"
#include "scenes/boot.h"

namespace rs::testing_support {

// The content the game ships with, as the runs in tests use it; the echo of the log off.
inline bool useShippedContent() {
    Log::setEcho(false);
    std::string err;
    auto content = Content::load(Content::defaultPath(), err);
    if (!content) {
        Log::error("shipped content: " + err);
        return false;
    }
    Content::set(*content);
    return true;
}

struct BootDef {
    std::string scene{};                      // empty: the runner only, no scene opened
    std::string prefs = ":memory:";           // the store's file
    std::function<void(PrefsStore&)> seed{};  // written before the scene opens
    bool shippedContent = true;               // false: the content already set stays
};

struct BootedGame {
    std::unique_ptr<Runner> runner;
    bool ok = false;  // the content loaded, the runner booted and the scene opened
};

inline BootedGame bootTestGame(std::ostream& out, const BootDef& def) {
    BootedGame game;
    const bool content = !def.shippedContent || useShippedContent();
    RunnerOptions options;
    options.prefs = def.prefs;
    game.runner = std::make_unique<Runner>(options, out);
    const bool booted = game.runner->boot();
    if (def.seed) def.seed(game.runner->engine().prefs());
    const bool opened = def.scene.empty() || bootGame(game.runner->engine(), def.scene);
    game.ok = content && booted && opened;
    return game;
}

}  // namespace rs::testing_support
