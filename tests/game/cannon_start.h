// Starts a cannon level the way the menu hands it over, on a fresh headless runner.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "cannon/cannon_levels.h"
#include "core/keys.h"
#include "game_boot.h"

namespace rs::testing_support {

inline std::unique_ptr<Runner> startCannonLevel(std::ostream& out, int level, int unlocked = 1) {
    auto game = bootTestGame(out, {.scene = "CanonShooting", .seed = [&](PrefsStore& prefs) {
                                       prefs.setInt(keys::FirstGame,
                                                    1);  // the menu has had its first start: it keeps the unlock count
                                       prefs.setInt(keys::Level, level);
                                       prefs.setInt(keys::LevelUnlock, unlocked);
                                       prefs.setInt(keys::OpenSceneNumber, 0);
                                   }});
    EXPECT_TRUE(game.ok);
    return std::move(game.runner);
}

}  // namespace rs::testing_support
