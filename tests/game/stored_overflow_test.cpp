// Stored values at the ends of the int range driven through the level operations that add to them
// (range, tournament and cannon):
// sums saturate (a counter never wraps, a balance never goes negative). The sanitizer build
// turns any wrap into a failure.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "cannon/cannon_level_controller.h"
#include "cannon/knock_counter.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "level_start.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/raycastfire.h"

namespace rs {
namespace {

// Runs a table of cases. Each one opens a level on a fresh runner, lets one frame pass, overwrites
// some stored keys with values at or near the ends of the int range, performs one operation and
// compares the store with the expected values. The mode decides both how the level is opened and
// which controller gets the call: cannon rows take their own path, while range and tournament rows
// share one. The extreme values go in only once the level is up, so the level itself opens on
// ordinary ones.
enum class Op { ShootBulls, Skip, Next, HomeFromWon, DoubleCoins, AdFreeReward };

struct Case {
    const char* what;
    int mode;                           // 0 cannon, 1 range, 2 tournament
    std::map<std::string, int> stored;  // written after the level's first frame
    Op op;
    // Only the keys named here are compared. A stored key left out, such as Level1 in the row for
    // the range's next at the maximum, may end with any value.
    std::map<std::string, int> after;
};

// Any mode but 1 yields the outdoor controller, 0 included, so run sends the cannon off before it
// asks here.
ShootingLevelController* controller(int mode) {
    if (mode == 1) return GameMangerIndoor::Instance.get();
    return GameManagerOutdoor::Instance.get();
}

// The cannon level controller and its knock counter.
void runCannon(Runner& r, Op op) {
    auto* ctl = TouchScreenTest::Instance.get();
    // A failed ASSERT leaves only this function; the test still goes on to compare the store.
    ASSERT_NE(ctl, nullptr);
    switch (op) {
        case Op::Skip: ctl->skiplevel(); break;
        case Op::Next: ctl->NextLevelMainMenu(); break;
        case Op::DoubleCoins:
            ASSERT_TRUE(KnockCounter::instance && KnockCounter::instance->levelCompRewardtext);
            // The reward is planted as the label's text, at an amount whose double no longer fits
            // an int.
            KnockCounter::instance->levelCompRewardtext->text = std::to_string(INT_MAX);
            ctl->Give2xGems();
            r.frames(120);
            break;
        case Op::AdFreeReward: ctl->RemoveAdsOnWatchAds(); break;
        // ShootBulls and HomeFromWon have no cannon branch. A row pairing them with mode 0 fails
        // here instead of doing nothing.
        default: FAIL() << "not a cannon operation";
    }
}

void run(Runner& r, int mode, Op op) {
    if (mode == 0) return runCannon(r, op);
    ShootingLevelController* ctl = controller(mode);
    ASSERT_NE(ctl, nullptr);
    auto* indoor = GameMangerIndoor::Instance.get();
    auto* outdoor = GameManagerOutdoor::Instance.get();
    switch (op) {
        case Op::ShootBulls:
            // Two hits of 15 add 30 to the running score: INT_MIN becomes INT_MIN + 30, while
            // INT_MAX - 5 has to stop at INT_MAX. The frames after them leave time for the level
            // reward to reach the coins.
            r.shoot("15");
            r.shoot("15");
            r.frames(150);
            break;
        case Op::Skip:
            if (mode == 1)
                indoor->skiplevel();
            else
                outdoor->skiplevel();
            break;
        case Op::Next:
            if (mode == 1)
                indoor->NextLevelMainMenu();
            else
                outdoor->NextLevelMainMenu();
            break;
        case Op::HomeFromWon:
            // The panel is switched on by hand, so a won level needs no shots here.
            raycastfire::instance->levelComplete->setActive(true);
            if (mode == 1)
                indoor->Home();
            else
                outdoor->Home();
            break;
        case Op::DoubleCoins:
            raycastfire::instance->levelCompleteCashText->text = std::to_string(INT_MAX);
            if (mode == 1)
                indoor->Give2xCash();
            else
                outdoor->Give2xCash();
            r.frames(120);
            break;
        case Op::AdFreeReward: ctl->RemoveAdsOnWatchAds(); break;
    }
}

std::unique_ptr<Runner> startCannon(std::ostream& out) {
    // Both keys are seeded before the scene opens, as the level would otherwise start on an empty
    // store.
    auto game = testing_support::bootTestGame(out, {.scene = "CanonShooting", .seed = [](PrefsStore& prefs) {
                                                        prefs.setInt(keys::Level, 1);
                                                        prefs.setInt(keys::OpenSceneNumber, 0);
                                                    }});
    EXPECT_TRUE(game.ok);
    // A member of a local is not moved implicitly and a unique_ptr cannot be copied, hence the
    // move. A failed boot is only recorded above; the runner is returned all the same.
    return std::move(game.runner);
}

TEST(StoredOverflow, SumsOnStoredValuesSaturateAtTheIntRange) {
    using namespace keys;
    const int kMax = INT_MAX, kMin = INT_MIN;
    // The low end differs by kind of value. A negative balance counts as nothing, so INT_MIN coins
    // and a reward of 150 give 150, whereas level counters simply add: a skip from INT_MIN gives
    // INT_MIN + 1. The doubled rewards that start from INT_MIN must leave INT_MAX / 2, which is
    // 1073741823.
    const Case cases[] = {
        {"coins at the maximum plus a level reward", 1, {{Score, kMax}}, Op::ShootBulls, {{Score, kMax}}},
        {"negative coins plus a level reward", 2, {{Score, kMin}}, Op::ShootBulls, {{Score, 150}}},
        {"running score near the maximum plus a hit",
         1,
         {{playerScore, kMax - 5}},
         Op::ShootBulls,
         {{playerScore, kMax}, {Score, 100}}},
        {"running score at the minimum plus a hit",
         2,
         {{playerScore, kMin}},
         Op::ShootBulls,
         {{playerScore, kMin + 30}}},
        {"range skip at the maximum",
         1,
         {{Level1, kMax}, {LevelUnlock1, kMax}},
         Op::Skip,
         {{Level1, kMax}, {LevelUnlock1, kMax}}},
        {"range skip at the minimum",
         1,
         {{Level1, kMin}, {LevelUnlock1, kMin}},
         Op::Skip,
         {{Level1, kMin + 1}, {LevelUnlock1, kMin + 1}}},
        {"tournament skip at the maximum",
         2,
         {{Level2, kMax}, {LevelUnlock2, kMax}},
         Op::Skip,
         {{Level2, kMax}, {LevelUnlock2, kMax}}},
        {"range next at the maximum", 1, {{Level1, kMax}, {LevelUnlock1, kMax}}, Op::Next, {{LevelUnlock1, kMax}}},
        {"tournament next at the maximum",
         2,
         {{Level2, kMax}, {LevelUnlock2, kMax}},
         Op::Next,
         {{Level2, kMax}, {LevelUnlock2, kMax}}},
        {"home from a won level at the maximum",
         2,
         {{Level2, kMax}, {LevelUnlock2, kMax}},
         Op::HomeFromWon,
         {{LevelUnlock2, kMax}}},
        {"range doubled reward of the maximum", 1, {{Score, kMax - 1}}, Op::DoubleCoins, {{Score, kMax}}},
        {"tournament doubled reward of the maximum", 2, {{Score, kMin}}, Op::DoubleCoins, {{Score, kMax / 2}}},
        {"ad-free reward count at the minimum", 1, {{WatchAds, kMin}}, Op::AdFreeReward, {{WatchAds, kMin + 1}}},
        {"ad-free reward count at the maximum", 2, {{WatchAds, kMax}}, Op::AdFreeReward, {{WatchAds, kMax}}},
        {"cannon skip at the maximum",
         0,
         {{Level, kMax}, {LevelUnlock, kMax}},
         Op::Skip,
         {{Level, kMax}, {LevelUnlock, kMax}}},
        {"cannon skip at the minimum",
         0,
         {{Level, kMin}, {LevelUnlock, kMin}},
         Op::Skip,
         {{Level, kMin + 1}, {LevelUnlock, kMin + 1}}},
        {"cannon next at the maximum",
         0,
         {{Level, kMax}, {LevelUnlock, kMax}},
         Op::Next,
         {{Level, kMax}, {LevelUnlock, kMax}}},
        {"cannon doubled reward of the maximum", 0, {{Gems, kMin}}, Op::DoubleCoins, {{Gems, kMax / 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the runner that writes to it, so it is destroyed after the runner.
        std::ostringstream out;
        auto r = c.mode == 0 ? startCannon(out) : testing_support::startLevel(out, c.mode, 1, 0);
        r->frames(1);
        auto& prefs = r->engine().prefs();
        for (const auto& [key, value] : c.stored) prefs.setInt(key, value);
        run(*r, c.mode, c.op);
        for (const auto& [key, value] : c.after) EXPECT_EQ(prefs.getInt(key), value) << key;
    }
}

}  // namespace
}  // namespace rs
