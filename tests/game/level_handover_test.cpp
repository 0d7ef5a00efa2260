// Starting a shooting scene with a level, as the window's play does, hands the level over the way
// the menu would: the first-start settings, the level key and the mode.
#include <gtest/gtest.h>

#include <sstream>

#include "core/content.h"
#include "core/keys.h"
#include "engine/log.h"
#include "headless/runner.h"

namespace {

TEST(LevelHandOver, NewStoreGetsFirstStartSettingsAnOldOneKeepsItsOwn) {
    rs::Log::setEcho(false);
    std::string err;
    rs::Content::set(*rs::Content::load(rs::Content::defaultPath(), err));
    for (bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart);
        std::ostringstream out;
        rs::RunnerOptions o;
        o.start = "OutdoorShooting";
        o.level = 3;
        rs::Runner runner(o, out);
        runner.boot();
        auto& prefs = runner.engine().prefs();
        if (!firstStart) {
            prefs.setInt(rs::keys::FirstGame, 1);
            prefs.setFloat(rs::keys::Music, 0.25f);
        }
        ASSERT_TRUE(runner.openStartScene());
        EXPECT_EQ(prefs.getInt(rs::keys::Level2), 3);
        EXPECT_EQ(prefs.getInt(rs::keys::OpenSceneNumber), 2);
        EXPECT_FLOAT_EQ(prefs.getFloat(rs::keys::Music), firstStart ? 1.f : 0.25f);
        EXPECT_FLOAT_EQ(prefs.getFloat(rs::keys::Sound), firstStart ? 1.f : 0.f);
    }
}

}  // namespace
