// The soak's random walk and the runner blocks it leans on.
#include <gtest/gtest.h>

#include <sstream>

#include "core/scene_names.h"
#include "engine/game_object.h"
#include "headless/runner.h"
#include "level_start.h"

namespace rs::test {
namespace {

using testing_support::startLevel;
using testing_support::useShippedContent;

std::string walk(uint32_t seed, long frames) {
    std::ostringstream out;
    RunnerOptions o;
    o.seed = seed;
    o.walkFrames = frames;
    Runner runner(o, out);
    EXPECT_EQ(runner.run(), kExitOk) << out.str();
    return out.str();
}

TEST(Walk, TheSameSeedWalksTheSameWayForItsLength) {
    useShippedContent();
    std::string a = walk(7, 1500), b = walk(7, 1500), c = walk(8, 1500);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::string last = a.substr(a.rfind("walk: "));
    long frames = std::stol(last.substr(6));
    EXPECT_GE(frames, 1500);
    EXPECT_LT(frames, 1500 + 60 * 60) << "one step ran far past the walk's length";
    EXPECT_NE(a.find("enters MainMenu"), std::string::npos) << a;
}

// The fire area is hidden for a moment after each release; a shot waits for it. A level that goes
// meanwhile (its panel's Home, a skip) frees it: the shot ends there, it touches nothing freed.
TEST(Walk, AShotWaitingForTheFireAreaEndsWhenTheLevelGoes) {
    std::ostringstream out;
    auto started = startLevel(out, 1, 1, 0);
    Runner& runner = *started;
    runner.frames(2);
    GameObject* area = runner.engine().scenes().active().find("FireArea");
    ASSERT_NE(area, nullptr);
    area->setActive(false);
    runner.engine().scenes().loadScene(scenes::MainMenu);
    EXPECT_FALSE(runner.shoot("15"));
    EXPECT_EQ(runner.engine().scenes().active().name(), scenes::MainMenu);
}

}  // namespace
}  // namespace rs::test
