// Every range and tournament level is won by good shooting and lost by poor shooting.
#include <gtest/gtest.h>

#include <sstream>

#include "core/keys.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "kit/weapon_selector.h"
#include "level_start.h"

namespace {

struct LevelCase {
    int mode;  // 1 range, 2 tournament
    int level;
    int gun;
};

std::string name(const testing::TestParamInfo<LevelCase>& p) {
    return std::string(p.param.mode == 1 ? "Range" : "Tournament") + std::to_string(p.param.level) + "Gun" +
           std::to_string(p.param.gun);
}

std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> out;
    for (int mode = 1; mode <= 2; ++mode)
        for (int level = 1; level <= 15; ++level) out.push_back({mode, level, (level + mode) % 4});
    return out;
}

class LevelPlayable : public testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        runner_ = rs::testing_support::startLevel(out_, GetParam().mode, GetParam().level, GetParam().gun);
        runner_->frames(1);
    }

    bool shown(const char* panel) {
        rs::GameObject* g = runner_->engine().scenes().active().find(panel);
        return g && g->activeInHierarchy();
    }

    // Shoots `what` once a second while rounds are left; returns true when the level was won.
    bool play(const std::string& what) {
        for (int f = 0; f < 70 * 60; ++f) {
            if (shown("LevelCompletePanel")) return true;
            if (shown("LevelFailPanel")) return false;
            // Levels 3 and 8 of the range wait for their targets to appear.
            if (f % 60 == 30 && rs::weaponselector::instance && rs::weaponselector::instance->currentammo > 0)
                runner_->shoot(what);
            runner_->frames(1);
        }
        return false;
    }

    std::ostringstream out_;
    std::unique_ptr<rs::Runner> runner_;
};

TEST_P(LevelPlayable, WonByBullsEyes) {
    EXPECT_TRUE(play("15"));
    EXPECT_GT(runner_->engine().prefs().getInt(rs::keys::Score), 0);
}

TEST_P(LevelPlayable, LostByOuterRings) {
    EXPECT_FALSE(play("1"));
    EXPECT_TRUE(shown("LevelFailPanel"));
    EXPECT_EQ(runner_->engine().prefs().getInt(rs::keys::Score), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPlayable, testing::ValuesIn(allLevels()), name);

}  // namespace
