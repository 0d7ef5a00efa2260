// The stored "OpenSceneNumber" picks the play mode; a number from a damaged or edited store that
// names no mode is played as cannon mode and said once.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/log.h"
#include "headless/runner.h"

namespace {

using rs::GameModes;

// Boots one headless runner and feeds it seven stored numbers in turn, checking the mode and the
// log after each. 0, 1 and 2 give cannon, indoor and tournament without a word; the other four
// fall back to cannon with one line each.
TEST(PlayMode, StoredNumberPicksTheModeAndAnUnknownOneIsCannonModeWithOneLogLine) {
    rs::Log::setEcho(false);
    std::ostringstream out;
    rs::Runner runner(rs::RunnerOptions{}, out);
    ASSERT_TRUE(runner.boot());
    auto& prefs = runner.engine().prefs();
    struct Case {
        int stored;
        GameModes mode;
        bool logged;
    };
    for (const Case& c : {Case{0, GameModes::Cannon, false}, Case{1, GameModes::IndoorShooting, false},
                          Case{2, GameModes::TournamentShooting, false}, Case{3, GameModes::Cannon, true},
                          Case{-1, GameModes::Cannon, true}, Case{INT_MIN, GameModes::Cannon, true},
                          Case{INT_MAX, GameModes::Cannon, true}}) {
        SCOPED_TRACE(c.stored);
        // Cleared before the number is stored, so the count below holds nothing from the boot or
        // an earlier case.
        rs::Log::clear();
        prefs.setInt(rs::keys::OpenSceneNumber, c.stored);
        EXPECT_EQ(rs::currentMode().mode, c.mode);
        // Read a second time on purpose: for 3 the mode stays cannon and the count must still be
        // 1, not 2.
        EXPECT_EQ(rs::currentMode().mode, c.mode);
        const std::string line = "OpenSceneNumber = " + std::to_string(c.stored) + " names no play mode";
        int said = 0;
        for (const std::string& l : rs::Log::lines()) said += l.find(line) != std::string::npos;
        EXPECT_EQ(said, c.logged ? 1 : 0);
    }
}

}  // namespace
