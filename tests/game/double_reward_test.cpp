// The doubled reward of a rewarded ad is in the balance when the reward arrives, before its
// count-up has shown it: a game that quits during the count-up keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ads/reward_dispatch.h"
#include "cannon/knock_counter.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "level_start.h"
#include "platform/service_world.h"
#include "shooting/raycastfire.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

// Boots one game per mode on a prefs file on disk, hands it a double-coins reward, and reads the
// balance twice: from the running game and from the file once that game is gone. Each case pairs a
// balance key with the getter for the panel text holding the won amount. The order matters: the
// text must be set before the dispatch, and the game must end before the file is reopened.
struct Case {
    GameModes mode;
    const char* balanceKey;
    // A function, not a pointer, because the table is built before any game has booted and the
    // text is looked up afterwards.
    std::function<Text*()> rewardText;  // the level-complete panel's reward
};

// Removes SQLite's side files with the database, so a leftover journal cannot carry rows into the
// next case. A missing file is no error for fs::remove.
void removeStore(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

// Gives null without a controller, so the test fails on its ASSERT_NE instead of crashing.
Text* cashText() { return raycastfire::instance ? raycastfire::instance->levelCompleteCashText.get() : nullptr; }
Text* gemsText() { return KnockCounter::instance ? KnockCounter::instance->levelCompRewardtext.get() : nullptr; }

TEST(DoubleReward, AQuitRightAfterTheRewardArrivesKeepsTheDoubledReward) {
    const fs::path file = fs::temp_directory_path() / ("ringshot_double_" + std::to_string(::getpid()) + ".db");
    const Case cases[] = {
        {GameModes::IndoorShooting, keys::Score, cashText},
        {GameModes::TournamentShooting, keys::Score, cashText},
        {GameModes::Cannon, keys::Gems, gemsText},
    };
    for (const Case& c : cases) {
        const PlayMode& mode = playMode(c.mode);
        SCOPED_TRACE(mode.scene);
        removeStore(file);
        {
            std::ostringstream out;
            auto game = testing_support::bootTestGame(
                out, {.scene = mode.scene, .prefs = file.string(), .seed = [&](PrefsStore& p) {
                          p.setInt(keys::FirstGame, 1);
                          p.setInt(mode.levelKey, 1);
                          p.setInt(keys::OpenSceneNumber, static_cast<int>(c.mode));
                          // A starting balance other than zero shows that the reward is added: 500
                          // + 40 = 540.
                          p.setInt(c.balanceKey, 500);
                      }});
            ASSERT_TRUE(game.ok);
            Runner& runner = *game.runner;
            auto& prefs = runner.engine().prefs();
            runner.frames(2);
            Text* reward = c.rewardText();
            ASSERT_NE(reward, nullptr);
            reward->text = "40";  // what the won level's panel shows
            ASSERT_TRUE(dispatchReward(RewardAdType::DoubleCoins, mode.scene));
            // No frame runs between the dispatch and this check, so the count-up has had no chance
            // to add anything.
            EXPECT_EQ(prefs.getInt(c.balanceKey), 540);
            EXPECT_EQ(ServiceWorld::get().record()["rewardsPaid"], 1);
        }  // the game ends here: the engine shuts down
        PrefsStore store(file.string());
        EXPECT_EQ(store.getInt(c.balanceKey), 540);
    }
    removeStore(file);
}

}  // namespace
}  // namespace rs
