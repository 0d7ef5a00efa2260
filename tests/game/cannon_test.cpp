// Cannon mode as a player meets it: touch aiming, the two stands, rewards and stars, the fail
// paths, leaving a level, rewarded offers, hostile saves and content.
#include <gtest/gtest.h>
#include <climits>

#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/services.h"
#include "cannon/cannon_level_controller.h"
#include "cannon/cannon_levels.h"
#include "cannon/fire_ball_script.h"
#include "cannon/knock_counter.h"
#include "cannon/tags.h"
#include "cannon_start.h"
#include "core/clock_text.h"
#include "core/keys.h"
#include "engine/animator.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "headless/cannon_aim.h"
#include "headless/cannon_bot.h"
#include "menu/menu_manager.h"
#include "platform/ad_network_client.h"
#include "platform/analytics_client.h"

namespace rs {
namespace {

using testing_support::startCannonLevel;

class Cannon : public ::testing::Test {
protected:
    // May be called again within a test. The new runner replaces the old one, so pointers and
    // references taken before the call must not be used after it.
    void start(int level, int unlocked = 1) {
        runner = startCannonLevel(out, level, unlocked);
        runner->frames(2);
    }
    // Looks the controller up on each call, because a reload of the scene puts another one in its
    // place. It needs a started level.
    TouchScreenTest& ctl() { return *TouchScreenTest::Instance; }
    KnockCounter& kc() { return *KnockCounter::instance; }
    PrefsStore& prefs() { return runner->engine().prefs(); }
    GameObject* find(const std::string& path) { return runner->engine().scenes().find(path); }
    // A path that does not exist also gives false, so a negative check alone does not prove that
    // the object is there.
    bool shown(const std::string& path) {
        GameObject* g = find(path);
        return g && g->activeInHierarchy();
    }
    // Targets of the stand in play now, in build order.
    std::vector<Collider*> targets() {
        std::vector<Collider*> found;
        // A target already counted has its collider disabled, so it is passed over and a later
        // knock takes fresh ones.
        for (auto& o : runner->engine().scenes().active().objects())
            if (o->tag == tags::Target && o->activeInHierarchy())
                if (auto* c = o->getComponent<Collider>(); c && c->enabled()) found.push_back(c);
        return found;
    }
    // Counts n targets of the stand as knocked off (the volume's exit events).
    void knock(int n) {
        // The list is taken once before the loop, since counting a target takes it out of play. A
        // failed ASSERT here leaves this helper, not the test that called it.
        auto ts = targets();
        ASSERT_GE(static_cast<int>(ts.size()), n);
        // Calls the handler directly, so the exact number is counted at once, with no ball and no
        // frame run.
        for (int i = 0; i < n; ++i) kc().onTriggerExit(*ts[static_cast<size_t>(i)]);
    }
    int target(int level, int stage) {
        // Levels start at 1 and have two entries each, first stand then second: level 4, stage 1
        // is entry 2 x 3 + 1 = 7.
        return CannonLevels::get().TargetPerLevel[static_cast<size_t>(2 * (level - 1) + stage)];
    }
    int reward(int level, int stage) {
        return CannonLevels::get().LevelCompleteScore[static_cast<size_t>(2 * (level - 1) + stage)];
    }
    // The press and the release are queued a frame apart, and both frames are run before it
    // returns. The point is in screen pixels.
    void tap(glm::vec2 p) {
        runner->queueInput([p] { Input::setPointer(p, true); });
        runner->queueInput([p] { Input::setPointer(p, false); }, 1);
        runner->frames(2);
    }
    // The key has to be set before the scene opens, because the start-up reads the chosen cannon.
    // Anything found in the earlier scene is gone afterwards.
    void reopenWithCannon(int canonTex) {
        prefs().setInt(keys::canonTex, canonTex);
        runner->engine().scenes().openNow("CanonShooting");
        runner->frames(2);
    }
    int liveBalls() {
        int n = 0;
        // A ball marked for destruction may still be in the scene's list, so it is left out.
        for (auto& o : runner->engine().scenes().active().objects())
            n += o->tag == tags::FireBall && !o->isPendingDestroy();
        return n;
    }
    // Wins the first stand and opens the second one.
    void winFirstStand() {
        // Takes the level from the prefs, so it follows whatever start was given. The 61 frames
        // are just over the second the panel waits; the same wait after Next lets firing come
        // back.
        knock(target(Prefs::getInt(keys::Level), 0));
        runner->frames(61);
        ASSERT_TRUE(kc().isLevelCleared);
        ctl().Next();
        runner->frames(61);
    }

    // Declared before the runner and so destroyed after it: the runner was given this stream to
    // write to.
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
};

TEST(CannonClock, RoundsOnceThenSplits) {
    struct Case {
        float left;
        const char* shown;
    };
    // Rounding comes before the split into minutes and seconds: 59.6 becomes 60 and shows 01:00,
    // never 00:60. Times below zero show as 00:00.
    for (Case c :
         {Case{27.f, "00:27"}, {59.6f, "01:00"}, {59.4f, "00:59"}, {0.49f, "00:00"}, {-3.f, "00:00"}, {90.f, "01:30"}})
        EXPECT_EQ(clockText(c.left), c.shown) << c.left;
}

TEST(CannonAim, YawByColumnAndNothingInTheOuterColumns) {
    // Whole-number division gives columns of 174 pixels. Eleven of them cover 1914, which leaves
    // six pixels at the right edge.
    const int w = 1920 / 11;
    const float yaws[9] = {-18, -12, -8, -4, 0, 4, 8, 12, 18};
    // A value no column gives, so a yaw that was never written would be noticed.
    float yaw = 99.f;
    EXPECT_FALSE(TouchScreenTest::yawForTouch(0.f, w, yaw));
    EXPECT_FALSE(TouchScreenTest::yawForTouch(w - 0.5f, w, yaw));
    for (int col = 1; col <= 9; ++col) {
        // Tries both edges of the column. Column 3 runs from 522 up to just under 696 and must
        // give -8 at either end.
        ASSERT_TRUE(TouchScreenTest::yawForTouch(static_cast<float>(col * w), w, yaw)) << col;
        EXPECT_EQ(yaw, yaws[col - 1]) << col;
        ASSERT_TRUE(TouchScreenTest::yawForTouch(static_cast<float>((col + 1) * w) - 0.01f, w, yaw));
        EXPECT_EQ(yaw, yaws[col - 1]) << col;
    }
    // 10 x 174 = 1740 is where the last full column begins. Pixel 1919 lies past 1914, in the
    // leftover strip, and gives no yaw either.
    EXPECT_FALSE(TouchScreenTest::yawForTouch(10.f * w, w, yaw));
    EXPECT_FALSE(TouchScreenTest::yawForTouch(1919.f, w, yaw));
}

TEST_F(Cannon, TouchTurnsTheCannonAndPitchesByHalfOuterColumnsCostNothing) {
    start(1);
    const float w = static_cast<float>(ctl().desiredWidth);
    EXPECT_EQ(ctl().desiredWidth, 174);
    // Half the screen's height. A touch at y 800 lies above it and leaves the pitch at 0, one at y
    // 200 lies below it and gives 8.
    EXPECT_EQ(ctl().desiredHeight, 540);
    int left = ctl().ballsPerLevel;
    // 5.5 x 174 = 957 is the middle of column 5, whose yaw is 0.
    tap({5.5f * w, 800.f});
    glm::vec3 e = find("Canon")->transform.localEuler();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 0.f, 1e-3f);
    EXPECT_EQ(ctl().ballsPerLevel, left - 1);
    EXPECT_EQ(find("HUD/NumberOfBalls")->getComponent<Text>()->text, std::to_string(left - 1));
    EXPECT_EQ(find("Canon")->getComponent<Animator>()->triggerCount("FireInTheHole"), 1);
    // 2.5 x 174 = 435 falls in column 2, so the yaw is -12.
    tap({2.5f * w, 200.f});
    e = find("Canon")->transform.localEuler();
    EXPECT_NEAR(e.x, 8.f, 1e-3f);
    EXPECT_NEAR(e.y, -12.f, 1e-3f);
    // The points are in columns 0, 0, 10 and in the leftover strip. None fires, so the count stays
    // two below where it began.
    for (float x : {10.f, w - 1.f, 10.f * w + 1.f, 1915.f}) tap({x, 300.f});
    EXPECT_EQ(ctl().ballsPerLevel, left - 2);
}

TEST_F(Cannon, ImpulseGrowsWithTheDistanceAndTheBallPassesThroughTheAimedPoint) {
    start(1);
    const float w = static_cast<float>(ctl().desiredWidth);
    tap({5.5f * w, 700.f});
    glm::vec3 aim = find("TargetNew")->transform.position();
    EXPECT_NEAR(aim.z, 0.f, 1e-4f);
    glm::vec3 muzzle = find("InsStartPos")->transform.position();
    // The vector runs from the muzzle to the aimed point and keeps its length, so a farther point
    // means a faster ball.
    EXPECT_NEAR(glm::length(ctl().dir - (aim - muzzle)), 0.f, 1e-4f);
    GameObject* ball = ctl().ball.get();
    ASSERT_TRUE(ball);
    // Not normalised: the ball leaves at |dir| * force / mass.
    float speed = glm::length(ball->getComponent<Rigidbody>()->velocity());
    float expected =
        glm::length(ctl().dir) * static_cast<float>(ctl().force) / ball->getComponent<Rigidbody>()->def.mass;
    // The speed is read after the frames tap has run, when gravity has already acted on the ball;
    // the five per cent leaves room for that.
    EXPECT_NEAR(speed, expected, expected * 0.05f);
    // Gravity allowed for: where the ball crosses the aiming plane is the aimed point.
    Ref<GameObject> flying(ball);
    glm::vec3 before = ball->transform.position();
    // Keeps the last position before the plane, because the ball moves in steps and rarely stops
    // exactly on it. Sixty frames bound the wait if it never arrives.
    for (int f = 0; f < 60 && flying && flying->transform.position().z < aim.z; ++f) {
        before = flying->transform.position();
        runner->frames(1);
    }
    ASSERT_TRUE(flying);
    glm::vec3 after = flying->transform.position();
    ASSERT_GE(after.z, aim.z);
    // Takes the point on the line between the two steps where z meets the plane. From z -0.2 to
    // 0.3, for example, that is 0.2 / 0.5 = 0.4 of the way.
    glm::vec3 crossing = glm::mix(before, after, (aim.z - before.z) / (after.z - before.z));
    EXPECT_NEAR(crossing.x, aim.x, 0.03f);
    EXPECT_NEAR(crossing.y, aim.y, 0.03f);
}

// A tap where the nearest target's centre shows knocks that target off, on every stand: the ball
// must reach what the player sees under the finger, not fall short of it on the pad in front.
TEST_F(Cannon, ACentreTapKnocksTheNearestTargetOnEveryStand) {
    // Misses are collected and not reported one by one, so a single run names all the stands, such
    // as " 7b" for the second stand of level 7.
    std::string missed;
    for (int level = 1; level <= CannonLevels::kLevels; ++level) {
        for (int stage : {0, 1}) {
            start(level, level);
            if (stage == 1) {
                // Goes on to the second stand without winning the first, which would cost a
                // further second on each level.
                ctl().Next();
                runner->frames(61);  // firing comes back a second after the stand is set up
            }
            Ref<GameObject> aimed(nearestInPlay(runner->engine().scenes(), tags::Target));
            ASSERT_TRUE(aimed) << level << stage;
            ASSERT_TRUE(runner->fireAt(tags::Target));
            runner->frames(90);
            // The Ref comes first: a target that has been destroyed must not be asked for its
            // collider.
            bool knocked = !aimed || !aimed->getComponent<Collider>()->enabled();  // counted: out of play
            if (!knocked) missed += ' ' + std::to_string(level) + (stage ? 'b' : 'a');
        }
    }
    EXPECT_EQ(missed, "") << "a centre tap knocked nothing off on these stands";
}

TEST_F(Cannon, ExtraBallOnTheSecondStandOf22And24And26) {
    // Level 23 is the counter-example, an ordinary level between those with the extra ball.
    for (int level : {22, 24, 26, 23}) {
        start(level, level);
        winFirstStand();
        EXPECT_EQ(ctl().isExtraBall, level != 23) << level;
        // Level 26 has the extra ball but does not show the text.
        EXPECT_EQ(shown("HUD/ExtraBallText"), level == 22 || level == 24) << level;
        int left = ctl().ballsPerLevel;
        int before = liveBalls();
        tap({5.5f * static_cast<float>(ctl().desiredWidth), 700.f});
        // Counts the balls this tap added. Two fly on the extra-ball stands, yet the next check
        // finds that the shot cost one.
        EXPECT_EQ(liveBalls() - before, level != 23 ? 2 : 1) << level;
        EXPECT_EQ(ctl().ballsPerLevel, left - 1) << level;
    }
    EXPECT_EQ(TouchScreenTest::firstStageTime(22), 90.f);
}

TEST_F(Cannon, FirstStandPaysOnceAndOpensItsPanelOnce) {
    start(3);
    int t = target(3, 0), r = reward(3, 0);
    int gems = Prefs::getInt(keys::Gems);
    knock(t);
    // The gems are paid with the knock that reaches the target, a second before the panel opens.
    EXPECT_EQ(Prefs::getInt(keys::Gems), gems + r);
    EXPECT_EQ(find("LevelCompletePanel/RewardText")->getComponent<Text>()->text, std::to_string(r));
    // This needs a stand with at least one target more than it asks for; the assert in knock fails
    // if there is none.
    knock(1);  // one more before the panel opens
    EXPECT_EQ(Prefs::getInt(keys::Gems), gems + r);
    EXPECT_FALSE(shown("LevelCompletePanel"));
    runner->frames(61);
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_TRUE(ctl().isTimeOver);
    // While this is true the cannon holds its fire. It is false again once the second stand is
    // ready.
    EXPECT_TRUE(ctl().isFire);
    // Winning the first stand does not complete the level, so this stays false until the second
    // one is won.
    EXPECT_FALSE(kc().isLevelComp);
    EXPECT_EQ(ctl().state, TouchScreenTest::LevelPlayState::Won);
    EXPECT_EQ(find("LevelCompletePanel/Stars")->getComponent<StarEffect>()->plays, 1);
    // A cleared stand that won in cannon mode reports nothing until the level is complete.
    EXPECT_TRUE(AnalyticsClient::get().events().empty() ||
                AnalyticsClient::get().events().back().find("Level_Won") == std::string::npos);
}

TEST_F(Cannon, SecondStandPaysOnceCompletesTheLevelAndReportsIt) {
    start(4, 4);
    // Taken before either stand is won, so the sum below catches a reward that is missing or paid
    // twice on either.
    int gems0 = Prefs::getInt(keys::Gems);
    winFirstStand();
    EXPECT_EQ(ctl().levelCounter, 1);
    // The count starts again from zero, so targets knocked off the first stand do not help with
    // the second.
    EXPECT_EQ(kc().counter, 0);
    EXPECT_FALSE(shown("LevelCompletePanel"));
    EXPECT_TRUE(shown("Bosses/Boss4"));
    EXPECT_FALSE(shown("Levels/Level4"));
    EXPECT_FALSE(ctl().isFire);
    int t = target(4, 1);
    // The second call goes past the target within the wait for the panel, and must not add a
    // reward.
    knock(t);
    knock(1);
    EXPECT_EQ(Prefs::getInt(keys::Gems), gems0 + reward(4, 0) + reward(4, 1));
    EXPECT_TRUE(kc().isLevelComp);
    EXPECT_FALSE(shown("LevelCompletePanel/StageButtons"));
    runner->frames(61);
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_TRUE(shown("LevelCompletePanel/Get2xGems"));
    const auto& ev = AnalyticsClient::get().events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Canon_Shooting_Level_Won_4"), ev.end());
}

TEST_F(Cannon, StarsByBallsLeftWhenThePanelOpens) {
    struct Case {
        int left, stars;
    };
    // No ball left gives one star, one ball two, and two or more give three.
    for (Case c : {Case{0, 1}, {1, 2}, {2, 3}, {5, 3}}) {
        start(1);
        knock(target(1, 0));
        // Set after the winning knock and before the panel, so the stars pass only if the balls
        // are read when it opens. At 0 the out-of-balls check also starts, but its three seconds
        // are longer than this wait.
        ctl().ballsPerLevel = c.left;  // a ball fired in the second before the panel counts
        runner->frames(61);
        auto* fx = find("LevelCompletePanel/Stars")->getComponent<StarEffect>();
        EXPECT_EQ(fx->starCount, c.stars) << c.left;
        EXPECT_EQ(shown("LevelCompletePanel/Stars/Star3"), c.stars == 3);
    }
}

TEST_F(Cannon, FiveAdsOfferOnLevel7NotOn8) {
    for (int level : {7, 8}) {
        start(level, level);
        // The offer's switch and the ads already watched are put in place before the level is won,
        // since they are read when the panel is due.
        FirebaseManager::Instance->FiveAdsRewardPanel = true;
        prefs().setInt(keys::WatchAds, 2);
        winFirstStand();
        knock(target(level, 1));
        runner->frames(61);
        EXPECT_EQ(shown("RemoveAdsPanel"), level == 7) << level;
        EXPECT_EQ(shown("LevelCompletePanel"), level == 8) << level;
        if (level == 7) {
            EXPECT_EQ(find("RemoveAdsPanel/NoOfAdsLeft")->getComponent<Text>()->text, "2/5");
            runner->queueInput([this] { find("RemoveAdsPanel/Back")->getComponent<Button>()->click(); });
            runner->frames(1);
            EXPECT_FALSE(shown("RemoveAdsPanel"));
            // With the click's frame this makes 26 frames, still too early for the complete panel.
            // Ten more bring it, so it follows Back by roughly half a second.
            runner->frames(25);
            EXPECT_FALSE(shown("LevelCompletePanel"));
            runner->frames(10);
            EXPECT_TRUE(shown("LevelCompletePanel"));
        }
    }
}

TEST_F(Cannon, NextAfterTheLevelUnlocksTheNextOnlyFromTheHighest) {
    // Level played and levels unlocked before, then both as expected in the menu. Replaying level
    // 9 with 12 unlocked changes neither; winning level 12 with 12 unlocked raises both to 13.
    struct Case {
        int level, unlocked, levelAfter, unlockedAfter;
    };
    // Level 30 raises the count to 31; the menu's start brings it back to 30.
    for (Case c : {Case{12, 12, 13, 13}, {9, 12, 9, 12}, {30, 30, 31, 30}}) {
        start(c.level, c.unlocked);
        winFirstStand();
        knock(target(c.level, 1));
        runner->frames(61);
        ctl().Next();
        // Waits for the menu by its name, as the loading screen takes a number of frames not fixed
        // here. The limit of 400 ends the wait if it never comes.
        for (int i = 0; i < 400 && runner->engine().scenes().active().name() != "MainMenu"; ++i) runner->frames(1);
        EXPECT_EQ(runner->engine().scenes().active().name(), "MainMenu") << c.level;
        EXPECT_EQ(Prefs::getInt(keys::Level), c.levelAfter) << c.level;
        EXPECT_EQ(Prefs::getInt(keys::LevelUnlock), c.unlockedAfter) << c.level;
        // The menu has read the screen to open (and set the key back to 0).
        ASSERT_TRUE(MenuManager::instance);
        EXPECT_EQ(MenuManager::instance->sceneNumber, 1);
        EXPECT_EQ(Prefs::getInt(keys::SceneJump), 0);
    }
}

TEST_F(Cannon, RestartAndHomeRaiseTheUnlockOnlyAfterTheWholeLevel) {
    enum class Leave { Restart, Home };
    for (Leave how : {Leave::Restart, Leave::Home})
        for (bool secondStandWon : {false, true}) {
            start(5, 5);
            if (secondStandWon) {
                winFirstStand();
                knock(target(5, 1));
            } else {
                // Half a level won must leave the unlock count at 5.
                knock(target(5, 0));
            }
            runner->frames(61);
            ASSERT_TRUE(shown("LevelCompletePanel"));
            // This flag is static and outlives a scene, so it is compared with its value just
            // before the call and not with a fixed one.
            bool wasShowAds = TouchScreenTest::isShowADs;
            how == Leave::Restart ? ctl().Restart() : ctl().Home();
            // Read right after the call: the count must be raised on the way out, not by the scene
            // that loads next.
            EXPECT_EQ(Prefs::getInt(keys::LevelUnlock), secondStandWon ? 6 : 5);
            EXPECT_EQ(TouchScreenTest::isShowADs, wasShowAds);  // the complete panel is no failure
            const char* scene = how == Leave::Restart ? "CanonShooting" : "MainMenu";
            runner->frames(300);
            EXPECT_EQ(runner->engine().scenes().active().name(), scene);
            // Unlike Next, neither way out moves on to another level, even when the whole level
            // was won.
            EXPECT_EQ(Prefs::getInt(keys::Level), 5);
        }
}

TEST_F(Cannon, RestartFromAFailMarksAnInterstitialAndReportsTheStart) {
    start(2, 2);
    // No complete panel is open, so leaving now counts as a loss.
    ctl().Restart();
    EXPECT_TRUE(TouchScreenTest::isShowADs);
    EXPECT_EQ(ctl().state, TouchScreenTest::LevelPlayState::Lost);
    const auto& ev = AnalyticsClient::get().events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Canon_Shooting_Level_Start_2"), ev.end());
    runner->frames(300);
    EXPECT_EQ(runner->engine().scenes().active().name(), "CanonShooting");
    EXPECT_FALSE(TouchScreenTest::isShowADs);  // start-up clears it
}

TEST_F(Cannon, SkipLevelPlaysTheNextAndUnlocksOneMore) {
    start(7, 20);
    // The two values move separately: the level played goes from 7 to 8, the unlock count from 20
    // to 21.
    ctl().skiplevel();
    EXPECT_EQ(Prefs::getInt(keys::Level), 8);
    EXPECT_EQ(Prefs::getInt(keys::LevelUnlock), 21);
    runner->frames(300);
    EXPECT_EQ(runner->engine().scenes().active().name(), "CanonShooting");
    EXPECT_TRUE(shown("Levels/Level8"));
    // Never past the last level, however far ahead the count is (skips from 26 with 28 unlocked
    // left 32 unlocked).
    start(29, 30);
    ctl().skiplevel();
    EXPECT_EQ(Prefs::getInt(keys::Level), 30);
    EXPECT_EQ(Prefs::getInt(keys::LevelUnlock), 30);
}

TEST_F(Cannon, LastLevelHidesItsSkipButton) {
    start(30, 30);
    // Asks for the button's own switch. The panel around it is closed, so a check through the
    // hierarchy would be false on either level.
    EXPECT_FALSE(find("LevelFailPanel/SkipLevel")->activeSelf());
    start(29, 30);
    EXPECT_TRUE(find("LevelFailPanel/SkipLevel")->activeSelf());
}

TEST_F(Cannon, DoublingFortyCountsUpToEightyAndAddsForty) {
    start(1);
    knock(target(1, 0));
    runner->frames(61);
    // The amount to double is read from this label, so writing to it chooses the amount.
    kc().levelCompRewardtext->text = "40";
    // The stand's own reward is in this number already, so the difference below comes from the
    // doubling alone.
    int gems = Prefs::getInt(keys::Gems);
    ctl().Give2xGems();
    EXPECT_FALSE(shown("LevelCompletePanel/Get2xGems"));
    EXPECT_TRUE(shown("LevelCompletePanel/DoneButtons"));
    // Twenty frames land in the middle of the count, where the label must be strictly between its
    // two ends.
    runner->frames(20);
    int mid = std::stoi(kc().levelCompRewardtext->text);
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 80);
    runner->frames(60);
    EXPECT_EQ(kc().levelCompRewardtext->text, "80");
    // The first forty were paid when the stand was won, so doubling adds forty and not eighty.
    EXPECT_EQ(Prefs::getInt(keys::Gems), gems + 40);
    // Not a number: from 0 to 0, nothing added.
    kc().levelCompRewardtext->text = "lots";
    ctl().Give2xGems();
    runner->frames(80);
    EXPECT_EQ(kc().levelCompRewardtext->text, "0");
    EXPECT_EQ(Prefs::getInt(keys::Gems), gems + 40);
}

TEST_F(Cannon, GemsSaturateAtTheTop) {
    start(1);
    // Seven below the largest 32-bit int, so a larger reward would overflow if it were simply
    // added.
    prefs().setInt(keys::Gems, 2147483640);
    knock(target(1, 0));
    EXPECT_EQ(Prefs::getInt(keys::Gems), 2147483647);
    runner->frames(61);
    // Twice this amount does not fit an int either, so the doubled label and the sum are both put
    // to the test.
    kc().levelCompRewardtext->text = "2000000000";
    ctl().Give2xGems();
    runner->frames(90);
    EXPECT_EQ(Prefs::getInt(keys::Gems), 2147483647);
}

TEST_F(Cannon, PauseKeepsTheClockAndThePhysicsRunning) {
    start(1);
    ctl().timer = 5.f;
    // The click is queued, so it happens inside a frame as a player's press would.
    runner->queueInput([this] { find("HUD/PauseButton")->getComponent<Button>()->click(); });
    runner->frames(1);
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    int left = ctl().ballsPerLevel;
    tap({5.5f * static_cast<float>(ctl().desiredWidth), 700.f});
    EXPECT_EQ(ctl().ballsPerLevel, left);  // firing is blocked behind the panel
    // Five seconds use up the clock and four more outlast the 3.5 s before a time-up fail. The
    // fail panel therefore opens while the pause panel is still there.
    runner->frames(5 * 60 + 4 * 60);
    EXPECT_TRUE(shown("LevelFailPanel"));
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
}

// The UI is drawn in object order: the pause panel must come after the HUD's tap hints, or "Tap to
// fire" shows on it.
TEST_F(Cannon, ThePausePanelIsDrawnOverEveryHudPiece) {
    start(1);
    const auto& objects = runner->engine().scenes().active().objects();
    // Gives an object's place in the scene's list, or -1 if it is not there. With the pause panel
    // missing, every comparison below would fail and none could pass by accident.
    auto order = [&](const GameObject* g) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == g) return static_cast<long>(i);
        return -1L;
    };
    GameObject* hud = find("HUD");
    ASSERT_NE(hud, nullptr);
    long pause = order(find("PausePanel"));
    for (const auto& o : objects) {
        if (o->transform.isChildOf(&hud->transform)) {
            EXPECT_LT(order(o.get()), pause) << o->name;
        }
    }
    // The loop cannot notice a missing tap hint, so one is asked for by name.
    ASSERT_NE(find("HUD/HandTap0"), nullptr);
}

TEST_F(Cannon, TimeUpFailsAfterThreeAndAHalfSeconds) {
    start(1);
    EXPECT_EQ(find("HUD/TimerText")->getComponent<Text>()->text, "00:27");
    // Ten frames leave about 0.43 s, which rounds to 00:00; by then the time already counts as
    // over, though the timer is not at zero.
    ctl().timer = 0.6f;
    runner->frames(10);
    EXPECT_TRUE(ctl().isTimeOver);
    EXPECT_TRUE(ctl().isPlaying);
    EXPECT_EQ(find("HUD/TimerText")->getComponent<Text>()->text, "00:00");
    // This makes 210 frames since the timer was set. Time ran out a few frames after that, so its
    // 3.5 s are not quite over; the next 20 frames pass them.
    runner->frames(200);
    EXPECT_FALSE(shown("LevelFailPanel"));
    runner->frames(20);
    EXPECT_TRUE(shown("LevelFailPanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    const auto& ev = AnalyticsClient::get().events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Canon_Shooting_Level_Fail_1"), ev.end());
}

TEST_F(Cannon, OutOfBallsFailsThreeSecondsAfterTheLastUnlessEnoughFell) {
    for (bool enough : {false, true}) {
        start(1);
        if (enough) knock(target(1, 0));
        // Sets the count directly, so no ball is in flight to knock something off during the wait.
        ctl().ballsPerLevel = 0;
        runner->frames(3 * 60 + 5);
        EXPECT_EQ(shown("LevelFailPanel"), !enough);
        EXPECT_EQ(shown("LevelCompletePanel"), enough);
        if (!enough) {
            EXPECT_EQ(find("LevelFailPanel/ScoreText")->getComponent<Text>()->text, "0");
            // Running out of balls leaves time running, whereas a time-up fail stops it.
            EXPECT_EQ(Time::timeScale(), 1.f);
        }
    }
}

// Time up, then enough targets fall within the 3.5 s: the second stand must be playable.
TEST_F(Cannon, AStandWonAtTheBuzzerLeavesASecondStandThatFires) {
    start(1);
    ctl().timer = 0.6f;
    runner->frames(10);
    // True here means that the time-up check is under way, so the stand below is won while it is
    // still pending.
    ASSERT_TRUE(ctl().isPlaying);
    knock(target(1, 0));
    runner->frames(61);
    ASSERT_TRUE(shown("LevelCompletePanel"));
    ctl().Next();
    runner->frames(61);
    // Had this stayed set from the first stand, the second would begin as if its time were already
    // up.
    EXPECT_FALSE(ctl().isPlaying);
    int left = ctl().ballsPerLevel;
    tap({5.5f * static_cast<float>(ctl().desiredWidth), 700.f});
    EXPECT_EQ(ctl().ballsPerLevel, left - 1);
    runner->frames(4 * 60);  // the first stand's time-up check would have come by now
    EXPECT_FALSE(shown("LevelFailPanel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Cannon, SecondStandOutOfBallsAlsoFailsWhenTheFirstEndedOnItsLastBall) {
    start(1);
    knock(target(1, 0));
    ctl().ballsPerLevel = 0;     // the winning ball was the stand's last
    runner->frames(3 * 60 + 5);  // its out-of-balls check finds the stand won
    ASSERT_FALSE(shown("LevelFailPanel"));
    ctl().Next();
    runner->frames(61);
    // The first stand has used its out-of-balls check once. The second must be able to start one
    // of its own, or the player would be left with no balls and no end.
    ctl().ballsPerLevel = 0;
    runner->frames(3 * 60 + 5);
    EXPECT_TRUE(shown("LevelFailPanel"));
}

// A stand won on its last ball or at the buzzer still has its fail check to come when Next
// raises "Level" and resets the stage; leaving a level mid-check is the same. Nothing may judge
// the level afterwards: no fail panel, no fail event behind the loading screen.
TEST_F(Cannon, ALevelWonOrLeftRunsNoFailCheckStillToCome) {
    enum class End { LastBall, Buzzer };
    enum class Leave { Next, Home, Restart, Skip };
    struct Case {
        const char* name;
        bool win;  // the second stand is won, else the first stand has too few down
        End end;
        Leave leave;
    };
    const Case cases[] = {
        {"second stand won on its last ball, Next", true, End::LastBall, Leave::Next},
        {"second stand won at the buzzer, Next", true, End::Buzzer, Leave::Next},
        {"out of balls, Home", false, End::LastBall, Leave::Home},
        {"time up, Restart", false, End::Buzzer, Leave::Restart},
        {"out of balls, skip", false, End::LastBall, Leave::Skip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, 1);
        if (c.win) winFirstStand();
        if (c.end == End::LastBall) {
            ctl().ballsPerLevel = 0;
            // Two frames let the controller see the empty count and start its check, so that it is
            // really pending when the level is left.
            runner->frames(2);
            ASSERT_TRUE(ctl().isFailed);
        } else {
            ctl().timer = 0.6f;
            runner->frames(10);
            ASSERT_TRUE(ctl().isTimeOver);
        }
        // A second later: the panel of the won stand, or the pause panel's buttons. The loading
        // screen then outlasts the check.
        if (c.win) knock(target(1, 1));
        runner->frames(61);
        if (c.win) {
            ASSERT_TRUE(shown("LevelCompletePanel"));
        }
        // Does two jobs: it is watched for the panel opening, and it turns false when the level's
        // scene is destroyed, which shows that the level was left.
        Ref<GameObject> failPanel = find("LevelFailPanel");
        ASSERT_TRUE(failPanel && !failPanel->activeInHierarchy());
        // Remembers how many events were sent before leaving, so the check below judges the later
        // ones alone.
        size_t sent = AnalyticsClient::get().events().size();
        switch (c.leave) {
            case Leave::Next: ctl().Next(); break;
            case Leave::Home: ctl().Home(); break;
            case Leave::Restart: ctl().Restart(); break;
            case Leave::Skip: ctl().skiplevel(); break;
        }
        // Past both checks' delays, and through the loading screen into the next scene.
        bool failShown = false;
        // Looks at the panel before each frame, because it could open and vanish again with the
        // scene. Six seconds are longer than both the 3 s and the 3.5 s checks.
        for (int i = 0; i < 6 * 60 && failPanel; ++i) {
            failShown = failShown || failPanel->activeInHierarchy();
            runner->frames(1);
        }
        EXPECT_FALSE(failShown);
        EXPECT_FALSE(failPanel) << "the level's scene was never left";
        const auto& ev = AnalyticsClient::get().events();
        for (size_t i = sent; i < ev.size(); ++i) EXPECT_EQ(ev[i].find("Level_Fail"), std::string::npos) << ev[i];
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

TEST_F(Cannon, ABallIsGoneFiveSecondsAfterItWasFired) {
    start(1);
    // Column 1 turns the cannon by -18 degrees, so the ball flies clear.
    tap({1.5f * static_cast<float>(ctl().desiredWidth), 1000.f});  // far off the stand
    ASSERT_EQ(liveBalls(), 1);
    // With tap's two frames the ball is at most 292 frames old, under the 300 of five seconds.
    // Fifteen more take it past.
    runner->frames(4 * 60 + 50);
    EXPECT_EQ(liveBalls(), 1);
    runner->frames(15);
    EXPECT_EQ(liveBalls(), 0);
}

TEST_F(Cannon, LevelsOutsideTheTableShowNothingAndNeverEnd) {
    for (int level : {31, 0, -4}) {
        start(level);
        // No balls and no time would normally start both fail checks at once, so the eight seconds
        // below give either of them time to show a panel.
        EXPECT_EQ(ctl().ballsPerLevel, 0) << level;
        EXPECT_EQ(ctl().perLevelTimer, 0.f) << level;
        runner->frames(8 * 60);
        EXPECT_TRUE(ctl().isTimeOver);
        EXPECT_FALSE(shown("LevelFailPanel")) << level;
        EXPECT_FALSE(shown("LevelCompletePanel")) << level;
        EXPECT_TRUE(Log::contains("is not a cannon level")) << level;
        ctl().Next();  // loads no stand
        EXPECT_EQ(ctl().levelCounter, 0);
    }
}

TEST_F(Cannon, ASkipOrRestartFromAStoredLevelOutsideTheTableNamesNoLevelOutsideIt) {
    for (int level : {-4, 31, INT_MAX}) {
        SCOPED_TRACE(level);
        start(level);
        // Drops the events of the start itself, so those of the two calls below are the ones
        // examined.
        AnalyticsClient::get().reset();
        Log::clear();  // a warning given once in an earlier test would not be given again
        // No frame runs between the two calls, so both work on the scene that was started. With
        // INT_MAX, adding one to the level would overflow.
        ctl().skiplevel();
        ctl().Restart();
        // Having no event passes, since a level outside the table may well name none; the log
        // check after the loop covers that. An event that was sent must name a level from 1 to 30.
        for (const std::string& e : AnalyticsClient::get().events()) {
            const std::string prefix = "Canon_Shooting_Level_Start_";
            ASSERT_EQ(e.rfind(prefix, 0), 0u) << e;
            const std::string n = e.substr(prefix.size());
            // The digit test comes first, so "-4" is turned down before the text is converted to a
            // number.
            EXPECT_TRUE(n.find_first_not_of("0123456789") == std::string::npos && std::stoi(n) >= 1 &&
                        std::stoi(n) <= 30)
                << e;
        }
        EXPECT_TRUE(Log::contains("is not one of its levels (1 to 30): no Canon_Shooting_Level_Start event"));
    }
}

TEST_F(Cannon, HostileCannonAndBallNumbersAreLoggedAndPlayGoesOn) {
    start(1);
    reopenWithCannon(77);
    EXPECT_TRUE(Log::contains("canonTex 77 names no cannon"));
    ctl().FireBallTexture();  // another value: the ball keeps its look
    // Set after the scene has been reopened, because the start-up chooses the index from the
    // cannon and would overwrite it.
    TouchScreenTest::index = 9;
    int left = ctl().ballsPerLevel;
    tap({5.5f * static_cast<float>(ctl().desiredWidth), 700.f});
    // The bad index costs the ball its look, not the shot: one ball is used and one flies.
    EXPECT_EQ(ctl().ballsPerLevel, left - 1);
    EXPECT_TRUE(Log::contains("TouchScreenTest.index 9 names no ball"));
    EXPECT_EQ(liveBalls(), 1);
}

TEST_F(Cannon, FireBallTextureDressesEveryLaterBall) {
    start(1);
    // The scene is not reopened here, so the call below has to read the new value itself and apply
    // it to balls fired later.
    prefs().setInt(keys::canonTex, 13);
    ctl().FireBallTexture();
    tap({5.5f * static_cast<float>(ctl().desiredWidth), 700.f});
    Color want = CannonLevels::get().ballMaterials[6].color;
    EXPECT_EQ(ctl().ball->getComponent<MeshRenderer>()->color, want);
}

TEST_F(Cannon, RemoveAdsAfterTheFifthAd) {
    start(1);
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_TRUE(ads);
    // The test keeps its own hold on the ad, so it can still ask whether the ad was destroyed
    // after the manager has let go of it.
    std::shared_ptr<SimAd> appOpen = AdNetworkClient::admob().load(AdFormat::AppOpen, "app-open", {});
    ads->appOpenAd = appOpen;
    for (int i = 1; i <= 4; ++i) {
        ctl().RemoveAdsOnWatchAds();
        EXPECT_EQ(ctl().noOfAdsLeft->text, std::to_string(i) + "/5");
    }
    // The fifth ad completes the set, and the stored count goes back to 0, not on to 5.
    ctl().RemoveAdsOnWatchAds();
    EXPECT_TRUE(AdsManager::isAdsRemovedByReward);
    EXPECT_EQ(Prefs::getInt(keys::WatchAds), 0);
    EXPECT_TRUE(shown("SuccessPanel"));
    // The app-open ad held for the next return to the game is gone with the rest.
    EXPECT_FALSE(ads->appOpenAd);
    EXPECT_TRUE(appOpen->destroyed());
    EXPECT_TRUE(Log::contains("Ads Are Removed For 24 Hours"));
}

TEST_F(Cannon, TheBannerMovesBottomLeftOnlyOnceTheNormalBannerHasLoaded) {
    start(1);
    // Online: offline, the connection watch destroys a loaded banner every frame.
    services::setNet(true);
    AdsManager* ads = AdsManager::Instance.get();
    // Half a second online without a loaded banner must leave the position alone, so the move
    // below is due to the flag.
    runner->frames(30);
    EXPECT_EQ(ads->selectedBannerPosition, AdPosition::Top);
    ads->isBannerLoaded = true;
    runner->frames(2);
    EXPECT_EQ(ads->selectedBannerPosition, AdPosition::BottomLeft);
}

TEST_F(Cannon, TheChosenCannonPicksItsBallThroughItsIndexProvider) {
    start(1);
    EXPECT_EQ(TouchScreenTest::index, 0);
    // Cannon 9 fires ball 1, so the two numbers are not the same. The barrel's colour below is
    // looked up with the cannon's number.
    reopenWithCannon(9);
    EXPECT_EQ(TouchScreenTest::index, 1);
    Color want = CannonLevels::get().cannonMaterials[9].color;
    EXPECT_EQ(find("Canon/Barrel")->getComponent<MeshRenderer>()->color, want);
}

}  // namespace
}  // namespace rs
