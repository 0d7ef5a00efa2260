// The player's fire input, the aim rotation and the body, in a live shooting scene.
#include <gtest/gtest.h>

#include <sstream>

#include "core/content.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "level_start.h"

namespace {

using rs::playercontroller;

// Drives the player in a live level by calling its press and release handlers or queueing input,
// running a number of frames, then reading the state back. Time is counted in frames, 60 to the
// second. The helpers look up the player, gun and view through the running level at each call, so
// they follow a test that calls start() again.
class PlayerTest : public testing::Test {
protected:
    void start(const char* scene = "IndoorShooting", int level = 4) {
        int mode = static_cast<int>(rs::playModeOfScene(scene)->mode);
        // The right side of the next assignment runs before the old runner would be destroyed, so
        // without this reset two would exist together.
        runner_.reset();                                                  // one engine at a time
        runner_ = rs::testing_support::startLevel(out_, mode, level, 1);  // a 10-round gun
        // As the menu's first start leaves it: the usual feel of the aim.
        runner_->engine().prefs().setFloat(rs::keys::Senstivity, 0.5f);
        runner_->frames(2);
        // A failure here ends only start() itself. From SetUp it also keeps the test body from
        // running, but a test that calls start() again carries on.
        ASSERT_TRUE(playercontroller::instance);
    }
    void SetUp() override { start(); }

    playercontroller& pc() { return *playercontroller::instance; }
    rs::Gun& gun() { return *rs::weaponselector::instance->current(); }
    rs::camerarotate& view() {
        return *runner_->engine().scenes().active().find("MainCamera")->getComponent<rs::camerarotate>();
    }
    int ammo() { return gun().currentammo; }
    void frames(int n) { runner_->frames(n); }
    // Press, hold for `holdFrames`, release; returns the rounds it cost.
    int pressFor(int holdFrames) {
        int before = ammo();
        pc().OnKeyPressDown();
        frames(holdFrames);
        pc().OnKeyUp();
        // The release gets one frame to take effect before the rounds are counted.
        frames(1);
        return before - ammo();
    }

    // Declared before the runner that is given it, so it is destroyed after it.
    std::ostringstream out_;
    std::unique_ptr<rs::Runner> runner_;
};

TEST_F(PlayerTest, AShotNeedsTheAimHeldAtLeastThreeTenthsOfASecond) {
    // 15 frames are 0.25 s and 19 about 0.32 s, one case on each side of the limit; 60 shows that
    // a longer hold still costs one round.
    struct Case {
        int holdFrames;
        int shots;
    } cases[] = {{5, 0}, {15, 0}, {19, 1}, {60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdFrames);
        EXPECT_EQ(pressFor(c.holdFrames), c.shots);
        frames(1);  // the gun asks for the dial to be cleared; the player clears it next frame
        EXPECT_FLOAT_EQ(pc().AutoTimer, 0.f);
        EXPECT_FLOAT_EQ(pc().fillImageatimer->fillAmount, 0.f);
        frames(20);  // the fire area comes back
    }
}

TEST_F(PlayerTest, HoldingFiveSecondsFiresExactlyOnce) {
    int before = ammo();
    pc().OnKeyPressDown();
    // 295 frames, about 4.9 s: just short of the limit, which the 10 frames further down cross.
    frames(5 * 60 - 5);
    EXPECT_EQ(ammo(), before);
    EXPECT_GT(pc().AutoTimer, 4.8f);
    frames(10);
    EXPECT_EQ(ammo(), before - 1);
    EXPECT_FALSE(pc().isFire);
    frames(120);  // still holding: no second shot
    // The late release must not fire either, hence the same count as before it.
    pc().OnKeyUp();
    frames(2);
    EXPECT_EQ(ammo(), before - 1);
}

TEST_F(PlayerTest, ANewPressAfterAnArmedButUnfiredAimStartsUnarmed) {
    int before = ammo();
    pc().OnKeyPressDown();
    // About 0.42 s, past the 0.3 s that arms a shot.
    frames(25);
    EXPECT_TRUE(pc().doFire);
    gun().reloading = true;  // cannot fire when the aim ends: the pending shot is dropped
    pc().OnKeyUp();
    frames(1);
    gun().reloading = false;
    // Reloading is over by now, so a shot that was kept rather than dropped would have these
    // frames to go off; the last check would see the missing round.
    frames(20);
    EXPECT_EQ(pressFor(6), 0);  // a quick tap does not let the old arming go off
    EXPECT_EQ(ammo(), before);
}

TEST_F(PlayerTest, AnEmptyGunClicksOncePerPress) {
    gun().currentammo = 0;
    gun().reserve = 0;
    auto* src = gun().gameObject()->getComponent<rs::AudioSource>();
    // Counts from the start of the level, so the total is compared with the number of presses so
    // far.
    auto clicks = [&] { return std::count(src->played.begin(), src->played.end(), "empty_click"); };
    for (int press = 1; press <= 2; ++press) {
        pc().OnKeyPressDown();
        // Long enough to arm a shot, so a click repeated in each held frame would show up as more
        // than one.
        frames(40);
        pc().OnKeyUp();
        frames(20);
        EXPECT_EQ(clicks(), press);
    }
}

TEST_F(PlayerTest, AimCentringWindowsAroundPressAndRelease) {
    rs::playerrotate& body = *rs::playerrotate::instance;
    pc().OnKeyPressDown();
    frames(1);
    EXPECT_TRUE(body.isAimCenter);
    frames(11);  // 0.2 s after the press
    EXPECT_FALSE(body.isAimCenter);
    frames(10);
    pc().OnKeyUp();
    // Three frames are 0.05 s after the release, before the second window opens; the later checks
    // fall at 7 and 13 frames, inside it and past it.
    frames(3);
    EXPECT_FALSE(body.isAimCenter);
    frames(4);  // 0.1 s to 0.2 s after the release
    EXPECT_TRUE(body.isAimCenter);
    frames(6);
    EXPECT_FALSE(body.isAimCenter);
}

TEST_F(PlayerTest, DragTurnsAThirdAsFarWhileAimingAndPitchStopsAtSeventy) {
    rs::playerrotate& body = *rs::playerrotate::instance;
    float before = body.rotationX;
    runner_->queueInput([] { rs::Input::setAxis("Mouse X", 1.f); });
    // Back to zero one frame later, so the drag counts for a single frame.
    runner_->queueInput([] { rs::Input::setAxis("Mouse X", 0.f); }, 1);
    frames(2);
    float normal = body.rotationX - before;
    runner_->queueInput([] {
        rs::Input::setButton("Aim", true);
        rs::Input::setAxis("Mouse X", 1.f);
    });
    runner_->queueInput([] { rs::Input::setAxis("Mouse X", 0.f); }, 1);
    // Taken before the frames run, as queued input has not turned the body yet.
    before = body.rotationX;
    frames(2);
    EXPECT_NEAR(normal, 6.f, 0.01f);
    EXPECT_NEAR(body.rotationX - before, 2.f, 0.01f);

    // Nothing sets this axis back, so the push goes on for all three frames. The lower bound of 69
    // shows the view reached the stop and did not merely stay under it.
    runner_->queueInput([] { rs::Input::setAxis("Mouse Y", 100.f); });
    frames(3);
    EXPECT_LE(view().rotationY, 70.f + 0.05f);
    EXPECT_GT(view().rotationY, 69.f);
}

TEST(PlayerHealth, ReadOutRoundsHalvesToTheEvenNeighbour) {
    // Health is shown in tenths: 985 is 98.5 and goes down to 98, while 995 is 99.5 and goes up to
    // 100.
    struct Case {
        float hp;
        const char* shown;
    } cases[] = {{995, "100"}, {985, "98"}, {1000, "100"}, {15, "2"}, {25, "2"}, {4, "0"}};
    for (const Case& c : cases) EXPECT_EQ(playercontroller::healthText(c.hp), c.shown) << c.hp;
}

TEST_F(PlayerTest, HintsOnlyOnTheFirstTwoLevels) {
    auto shown = [&](const char* name) { return runner_->engine().scenes().active().find(name)->activeSelf(); };
    frames(100);
    EXPECT_FALSE(shown("DragToPlay"));  // level 4
    start("IndoorShooting", 2);
    frames(100);
    EXPECT_TRUE(shown("DragToPlay"));
    pc().OnKeyPressDown();
    frames(1);
    EXPECT_TRUE(shown("ReleaseToFire"));
    EXPECT_FALSE(shown("DragToPlay"));
}

// A fall hurts only when the body was airborne longer than the threshold.
TEST_F(PlayerTest, FallDamageOnlyAfterTwoSecondsInTheAir) {
    struct Case {
        float height;
        bool hurts;
    } cases[] = {{20.f, false}, {70.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        start("OutdoorShooting", 4);
        playercontroller& p = pc();
        // Without this, health could grow back before the check and hide the damage.
        p.regen = 0.f;
        p.transform().localPosition.y = c.height;
        // Runs until the body has landed, for at most 6 s. The first frames don't count, since the
        // grounded state from before the lift could end the loop at once.
        for (int i = 0; i < 6 * 60 && !(p.prevGrounded && p.airTime == 0.f && i > 10); ++i) frames(1);
        // Fails if the loop ran out of time with the body still in the air.
        EXPECT_TRUE(p.prevGrounded);
        EXPECT_EQ(p.hitpoints < p.maxhitpoints, c.hurts) << p.hitpoints;
    }
}

}  // namespace

namespace {

TEST_F(PlayerTest, ALadderTakesTheBodyUpAndPutsTheGunAway) {
    rs::GameObject* ladder = runner_->engine().scenes().active().find("Ladder");
    ASSERT_TRUE(ladder);
    playercontroller& p = pc();
    glm::vec3 at = ladder->transform.position();
    p.transform().setPosition({at.x + 0.3f, 0.8f, at.z});  // off the ground, in the volume
    // Stays pushed for the whole second, in which the body must climb from 0.8 to above 2.
    runner_->queueInput([] { rs::Input::setAxis("Vertical", 1.f); });
    frames(60);
    EXPECT_TRUE(p.climbladder);
    EXPECT_GT(p.transform().position().y, 2.f);
    EXPECT_FALSE(gun().gameObject()->activeSelf());
    EXPECT_TRUE(rs::playerrotate::instance->climbing);
}

}  // namespace
