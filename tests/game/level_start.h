// Starts a shooting level the way the menu hands it over, on a fresh headless runner.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/content.h"
#include "core/keys.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "scenes/boot.h"

namespace rs::testing_support {

// The content the game ships with, as the runs in these tests use it; the echo of the log off.
inline void useShippedContent() {
    Log::setEcho(false);
    std::string err;
    auto content = Content::load(Content::defaultPath(), err);
    EXPECT_TRUE(content) << err;
    if (content) Content::set(*content);
}

// mode 1 is the range, 2 the tournament; gun is the stored gun number.
inline std::unique_ptr<Runner> startLevel(std::ostream& out, int mode, int level, int gun) {
    useShippedContent();
    auto runner = std::make_unique<Runner>(RunnerOptions{}, out);
    runner->boot();
    auto& prefs = runner->engine().prefs();
    prefs.setInt(mode == 1 ? keys::Level1 : keys::Level2, level);
    prefs.setInt(keys::OpenSceneNumber, mode);
    prefs.setInt(keys::gun, gun);
    EXPECT_TRUE(bootGame(runner->engine(), mode == 1 ? "IndoorShooting" : "OutdoorShooting"));
    return runner;
}

}  // namespace rs::testing_support
