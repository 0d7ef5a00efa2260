// Starts a shooting level the way the menu hands it over, on a fresh headless runner.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/keys.h"
#include "core/play_mode.h"
#include "game_boot.h"

namespace rs::testing_support {

// mode 1 is the range, 2 the tournament; gun is the stored gun number.
inline std::unique_ptr<Runner> startLevel(std::ostream& out, int mode, int level, int gun) {
    const PlayMode& play = playMode(static_cast<GameModes>(mode));
    auto game = bootTestGame(out, {.scene = play.scene, .seed = [&](PrefsStore& prefs) {
                                       prefs.setInt(play.levelKey, level);
                                       prefs.setInt(keys::OpenSceneNumber, mode);
                                       prefs.setInt(keys::gun, gun);
                                   }});
    EXPECT_TRUE(game.ok);
    return std::move(game.runner);
}

}  // namespace rs::testing_support
