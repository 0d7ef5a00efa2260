// The range and the tournament as a player meets them: ring scoring, the win test, failing by
// time and by an empty gun, leaving a level, rewarded offers, rounds, the clock, hostile saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/content.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/wall_clock.h"
#include "headless/runner.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "menu/menu_manager.h"
#include "platform/analytics_client.h"
#include "game_boot.h"
#include "scenes/boot.h"
#include "scenes/scene_parts.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/raycastfire.h"

namespace rs {
namespace {

using Events = std::vector<std::string>;

// Two controller classes run these modes, so the fixture keeps the current one in `mode` and
// `ctl()` and `op()` pick the matching singleton from it.
enum class Mode { Range, Tournament };

// Gives the mode's own level key, unlock key, scene name and number, so one case table can drive
// both modes. Anything other than Range is taken as the tournament.
const PlayMode& info(Mode m) {
    return playMode(m == Mode::Range ? GameModes::IndoorShooting : GameModes::TournamentShooting);
}

const char* modeName(Mode m) { return m == Mode::Range ? "range" : "tournament"; }

// Loads the content once per process, on the first call. A load failure is recorded with
// ADD_FAILURE because ASSERT macros need a void function; the tests then carry on with an empty
// Content, and the message appears only in the test that asked first.
const Content& defaultContent() {
    static const Content content = [] {
        std::string err;
        auto c = Content::load(Content::defaultPath(), err);
        if (!c) ADD_FAILURE() << err;
        return c ? *c : Content{};
    }();
    return content;
}

class ShootingTest : public ::testing::Test {
protected:
    // Length of one simulated frame, in step with `seconds()`, which turns one second into 60
    // frames. Clock tests use it to allow for the frame that runs before they read the timer.
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override { restart(); }
    void TearDown() override { runner.reset(); }

    // A fresh run on an empty store, as after a new install.
    void restart(const Content& content = defaultContent()) {
        // The old run goes first, so that anything it logs while closing is dropped by the clear
        // below and `Log::contains` sees only the new run. The content has to be in place before
        // the game boots.
        runner.reset();
        Log::setEcho(false);
        Log::clear();
        Content::set(content);
        auto game = testing_support::bootTestGame(out, {.shippedContent = false});
        runner = std::move(game.runner);
        // A fatal check leaves only this helper. From SetUp it also keeps the test body from
        // running, but a restart inside a case loop returns to the loop, where the `play()` check
        // comes next.
        ASSERT_TRUE(game.ok);
    }

    // Stores what the menu stores for a level, opens its scene and runs the first frame.
    [[nodiscard]] bool play(Mode m, int level, const std::map<std::string, int>& saved = {},
                            const std::function<void()>& beforeFirstFrame = {}) {
        // Set first because the `ctl()` call at the end of this function, and later `op()`, look
        // up the controller by it.
        mode = m;
        prefs().setInt(info(m).levelKey, level);
        prefs().setInt(keys::OpenSceneNumber, static_cast<int>(info(m).mode));
        // Written after the level and scene keys, so a saved entry with the same key wins, and
        // before the boot, so the scene already finds the values when it starts.
        for (const auto& [key, value] : saved) prefs().setInt(key, value);
        if (!bootGame(engine(), info(m).scene)) return false;
        // This hook runs when the scene's objects exist but no frame has passed, the one moment to
        // change the layout or the prefs before the level's own timing begins.
        if (beforeFirstFrame) beforeFirstFrame();
        runner->frames(1);
        // True only with a controller, a raycastfire and a gun in place, which is why tests wrap
        // the call in ASSERT_TRUE before they dereference any of them.
        return ctl() && raycastfire::instance && gun();
    }

    Engine& engine() { return runner->engine(); }
    PrefsStore& prefs() { return engine().prefs(); }
    int pref(const char* key) { return prefs().getInt(key); }
    const Events& events() { return AnalyticsClient::get().events(); }
    raycastfire& rf() { return *raycastfire::instance; }
    Gun* gun() { return weaponselector::instance ? weaponselector::instance->current() : nullptr; }
    // Returns the base type that both controllers share, which is enough for the timer, the state
    // and the other common members. Operations that must run on the concrete class go through
    // `op()`.
    ShootingLevelController* ctl() {
        if (mode == Mode::Range) return GameMangerIndoor::Instance.get();
        return GameManagerOutdoor::Instance.get();
    }
    // Runs an operation of the mode's own controller class.
    template <class F>
    void op(F f) {
        // Both branches are compiled for each callable, so a generic lambda passed here may only
        // use members that both controller classes have. A missing controller fails the test but
        // returns only from this helper.
        if (mode == Mode::Range) {
            ASSERT_TRUE(GameMangerIndoor::Instance);
            f(*GameMangerIndoor::Instance);
        } else {
            ASSERT_TRUE(GameManagerOutdoor::Instance);
            f(*GameManagerOutdoor::Instance);
        }
    }

    GameObject* find(const std::string& path) { return engine().scenes().find(path); }
    bool shown(const std::string& path) {
        GameObject* g = find(path);
        // A path that isn't found counts as not shown, the same as an object that is inactive
        // itself or has an inactive ancestor.
        return g && g->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        GameObject* g = find(path);
        Text* t = g ? g->getComponent<Text>() : nullptr;
        // The placeholder stands in for a missing object or Text, so a failed comparison names the
        // path instead of crashing on a null pointer.
        return t ? t->text : "(no text " + path + ")";
    }
    void click(const std::string& path) {
        GameObject* g = find(path);
        ASSERT_NE(g, nullptr) << path;
        // A player can't press a hidden button, so the click is refused unless the whole chain of
        // parents is active. This keeps a test from taking a route that the panels don't offer.
        ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
        g->getComponent<Button>()->click();
    }
    // Rounds to whole frames, so a product that lands just below a whole number doesn't lose one:
    // 0.45 s gives 27 frames and 0.1 s gives 6.
    void seconds(double s) { runner->frames(std::lround(s * 60.0)); }
    void shoot(const std::string& what) { EXPECT_TRUE(runner->shoot(what)) << "nothing to aim at: " << what; }
    // Thirty points: enough for every level asked about here.
    void winWithBulls() {
        // This spends two rounds, which tests that set the ammunition must count in. It falls
        // short on range level 11, which needs 35, so that test fires its own shots.
        shoot("15");
        shoot("15");
    }
    bool played(const std::string& clip) {
        const auto& p = rf().soundAudioSource->played;
        return std::find(p.begin(), p.end(), clip) != p.end();
    }
    // Runs frames until the active scene is replaced; true when the new one is `name`.
    bool sceneReplacedBy(const std::string& name, double within = 8.0) {
        // Compares the scene's address and not its name, because a restart opens a new scene with
        // the same name. The old pointer is only compared, not dereferenced, once the scene may be
        // gone. The first replacement decides the result; a timeout gives false, after 480 frames
        // by default.
        const Scene* before = &engine().scenes().active();
        for (long f = 0; f < std::lround(within * 60.0); ++f) {
            runner->frames(1);
            if (&engine().scenes().active() != before) return engine().scenes().active().name() == name;
        }
        return false;
    }
    // Objects already marked for destruction can still be in the scene's list, so they are left
    // out of the count.
    int countNamed(const std::string& name) {
        int n = 0;
        for (auto& o : engine().scenes().active().objects())
            if (o->name == name && !o->isPendingDestroy()) ++n;
        return n;
    }

    // Declared before `runner`, so it is destroyed after it: the game was booted with a reference
    // to this stream.
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
    Mode mode = Mode::Range;
};

// ---------------------------------------------------------------- ring scoring

TEST_F(ShootingTest, RingTagDecidesScoreHitListBadgeCheerAndCallOut) {
    struct Ring {
        const char* tag;
        int score;
        const char* listed;
        const char* digit;
        const char* badge;
        bool cheer;
        const char* callOut;
    };
    // Gold, red and blue go to 15, 10 and 9, and those three also cheer; lower rings share the
    // plain badge in silence. An untagged surface still counts as a shot worth 0: it takes a list
    // slot, a digit and a call-out, unlike the concrete wall in the next test.
    const Ring rings[] = {
        {"15", 15, "15", "digit_15", "badge_gold", true, "callout_15"},
        {"10", 10, "10", "digit_10", "badge_red", true, "callout_10"},
        {"9", 9, "9", "digit_9", "badge_blue", true, "callout_9"},
        {"8", 8, "8", "digit_8", "badge_plain", false, "callout_8"},
        {"1", 1, "1", "digit_1", "badge_plain", false, "callout_1"},
        {"Untagged", 0, "0", "digit_0", "badge_plain", false, "callout_0"},
    };
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.tag);
        // Each ring needs its own run, because the score, the hit list and the record of played
        // clips would otherwise carry over from the previous one.
        restart();
        ASSERT_TRUE(play(Mode::Range, 1));
        shoot(r.tag);
        EXPECT_EQ(pref(keys::playerScore), r.score);
        EXPECT_EQ(text("HUD/ScoreText"), std::to_string(r.score));
        EXPECT_EQ(text("HitList/Slot1"), r.listed);
        // A dash marks an empty slot, so this shows that one shot fills one slot.
        EXPECT_EQ(text("HitList/Slot2"), "-");
        EXPECT_EQ(rf().hitScoreDigit->sprite, r.digit);
        EXPECT_EQ(rf().hitScoreParent->sprite, r.badge);
        EXPECT_EQ(played("cheer"), r.cheer);
        // The normal impact mark stays on what was hit.
        ASSERT_TRUE(rf().decal);
        EXPECT_EQ(rf().decal->parent(), rf().hit.gameObject());
        EXPECT_EQ(rf().decal->getComponent<Effect>()->kind, "normal");

        // The two waits bracket the call-out's half-second delay: after 27 frames it must still be
        // silent, and after 33 it must have played.
        seconds(0.45);
        EXPECT_FALSE(played(r.callOut));
        seconds(0.1);
        EXPECT_TRUE(played(r.callOut));
    }
}

// Concrete is handled apart from a zero-point hit: the mark is of another kind and the list stays
// empty, where an untagged hit would be listed as 0.
TEST_F(ShootingTest, ConcreteWallKeepsTheMarkAndScoresNothing) {
    ASSERT_TRUE(play(Mode::Range, 1));
    shoot("BackWall");
    GameObject* wall = find("BackWall");
    ASSERT_TRUE(rf().decal);
    EXPECT_EQ(rf().decal->parent(), wall);
    EXPECT_EQ(rf().decal->getComponent<Effect>()->kind, "concrete");
    EXPECT_EQ(text("HitList/Slot1"), "-");
    EXPECT_EQ(pref(keys::playerScore), 0);
    // One second is well past the half-second call-out delay, so a delayed call-out would show up
    // in the loop, including `callout_0` for a hit wrongly scored as zero.
    seconds(1);
    for (int n = 0; n <= 10; ++n) EXPECT_FALSE(played("callout_" + std::to_string(n)));
}

TEST_F(ShootingTest, TournamentBigRingSetsBothBadgesAndTheBannerASecondLater) {
    ASSERT_TRUE(play(Mode::Tournament, 1));
    shoot("15");
    EXPECT_EQ(rf().hitScoreDigit->sprite, "digit_15");
    EXPECT_EQ(rf().hitScoreDigit2->sprite, "digit_15");
    // Both digits are set with the hit, but the animations wait. The checks at 0.9 s and 1.1 s
    // bracket the one-second delay.
    seconds(0.9);
    EXPECT_EQ(rf().amazingShot->triggerCount("HitHighest"), 0);
    seconds(0.2);
    EXPECT_EQ(rf().amazingShot->triggerCount("HitHighest"), 1);
    EXPECT_EQ(rf().HitScoreGO2->triggerCount("showScore"), 1);

    shoot("8");  // no banner for a small ring
    // Trigger counts add up over the run, so a count still at 1 after more than a second means the
    // 8 fired no banner of its own.
    seconds(1.2);
    EXPECT_EQ(rf().amazingShot->triggerCount("HitHighest"), 1);
}

// ---------------------------------------------------------------- winning

TEST_F(ShootingTest, RangeLevelOneIsWonWhenTheScoreReachesThirty) {
    // `Score` holds the player's cash and `playerScore` the points of this level. Starting from 50
    // shows that the reward is added to the balance, 50 + 100 = 150, and does not replace it.
    ASSERT_TRUE(play(Mode::Range, 1, {{keys::Score, 50}}));
    shoot("15");
    shoot("10");
    EXPECT_EQ(pref(keys::playerScore), 25);
    EXPECT_FALSE(ctl()->isTimeOver);
    EXPECT_EQ(pref(keys::Score), 50);

    // 25 + 5 lands exactly on 30, so the win test must include equality. The reward and the state
    // are checked before the panel's two-second delay has passed.
    shoot("5");
    EXPECT_EQ(pref(keys::playerScore), 30);
    EXPECT_EQ(pref(keys::Score), 150);
    EXPECT_EQ(ctl()->state, LevelPlayState::Won);
    EXPECT_TRUE(ctl()->isTimeOver);
    seconds(2.1);
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_EQ(text("LevelCompletePanel/ScoreText"), "30");
    // The panel shows the 100 earned by this level, not the new balance of 150.
    EXPECT_EQ(text("LevelCompletePanel/CashText"), "100");
}

TEST_F(ShootingTest, RangeLevelElevenNeedsThirtyFiveAndStopsTheClockAtOnce) {
    ASSERT_TRUE(play(Mode::Range, 11));
    EXPECT_EQ(text("HUD/RequiredScoreText"), "35");
    // Two bulls make 30, which wins level 1 but is 5 short here. The half-second without a win or
    // an event shows that the level's own requirement is used.
    shoot("15");
    shoot("15");
    seconds(0.5);
    EXPECT_FALSE(ctl()->isTimeOver);
    EXPECT_TRUE(events().empty());
    // First proves that the clock runs while the level is open; otherwise the unchanged timer
    // after the win would prove nothing.
    const float running = ctl()->timer;
    seconds(0.5);
    EXPECT_LT(ctl()->timer, running);

    shoot("5");
    EXPECT_EQ(events(), (Events{"InDoor_Shooting_Level_Won11"}));
    const float stopped = ctl()->timer;
    const std::string shownClock = text("HUD/TimerText");
    seconds(0.5);
    // Exact float equality is intended: a stopped clock has nothing subtracted from it, so not
    // even a rounding difference is allowed.
    EXPECT_EQ(ctl()->timer, stopped);
    EXPECT_EQ(text("HUD/TimerText"), shownClock);
}

TEST_F(ShootingTest, WonLevelSendsTheShotEventThenThePanelEventAfterTheLevelsDelay) {
    struct Case {
        Mode mode;
        int level;
        // Seconds from the winning shot to the panel. Range level 1 waits two seconds, while the
        // other two levels in the table wait one.
        double panelDelay;
        const char* wonEvent;
        const char* panelEvent;
    };
    const Case cases[] = {
        {Mode::Range, 1, 2.0, "InDoor_Shooting_Level_Won1", "Shooting_Range_Level_Won_1"},
        {Mode::Range, 7, 1.0, "InDoor_Shooting_Level_Won7", "Shooting_Range_Level_Won_7"},
        {Mode::Tournament, 4, 1.0, "OutDoor_Shooting_Level_Won4", "Shooting_Tournament_Level_Won_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " level " + std::to_string(c.level));
        restart();
        ASSERT_TRUE(play(c.mode, c.level));
        winWithBulls();
        EXPECT_EQ(events(), (Events{c.wonEvent}));
        // Checks a tenth of a second either side of the delay. For range level 1 the panel must be
        // hidden at 1.9 s and shown at 2.1 s.
        seconds(c.panelDelay - 0.1);
        EXPECT_FALSE(shown("LevelCompletePanel"));
        seconds(0.2);
        EXPECT_TRUE(shown("LevelCompletePanel"));
        // The extra second gives a repeated panel report time to appear; comparing the whole event
        // list would then catch it.
        seconds(1);
        EXPECT_EQ(events(), (Events{c.wonEvent, c.panelEvent}));
    }
}

TEST_F(ShootingTest, ShotAfterTheWinScoresButPaysNoSecondReward) {
    ASSERT_TRUE(play(Mode::Range, 1));
    winWithBulls();
    EXPECT_EQ(pref(keys::Score), 100);
    // The shot still scores, 30 + 10 = 40, and the total is still above the requirement, so the
    // win must be guarded by the level's state and not by the score alone.
    shoot("10");
    EXPECT_EQ(pref(keys::playerScore), 40);
    EXPECT_EQ(pref(keys::Score), 100);
    // Long enough for the delayed panel to open, which must not pay the reward again either.
    seconds(4);
    EXPECT_EQ(pref(keys::Score), 100);
    EXPECT_EQ(events(), (Events{"InDoor_Shooting_Level_Won1", "Shooting_Range_Level_Won_1"}));
}

TEST_F(ShootingTest, StarsFollowTheRoundsLeftAndTheLastRoundWinsWithoutAFail) {
    struct Case {
        int roundsLeft;
        int stars;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{4, 3}}) {
        SCOPED_TRACE("rounds left " + std::to_string(c.roundsLeft));
        restart();
        ASSERT_TRUE(play(Mode::Range, 1));
        ASSERT_NE(gun(), nullptr);
        // The two winning shots come out of this number, so with 0 rounds left the gun is loaded
        // with 2 and the win empties it.
        gun()->currentammo = c.roundsLeft + 2;
        winWithBulls();
        // Covers the two-second panel delay and also the one second after which an empty gun would
        // fail the level. In the zero-rounds case that fail must not arrive over the win, so the
        // fail panel, the time scale and the events are checked below.
        seconds(3.5);
        ASSERT_TRUE(shown("LevelCompletePanel"));
        auto* fx = rf().starsClone->getComponent<StarEffect>();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->starCount, c.stars);
        EXPECT_TRUE(shown("LevelCompletePanel/Stars"));
        EXPECT_FALSE(shown("LevelFailPanel"));
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(events(), (Events{"InDoor_Shooting_Level_Won1", "Shooting_Range_Level_Won_1"}));
    }
}

// ---------------------------------------------------------------- failing

TEST_F(ShootingTest, ClockAtHalfASecondFailsAtOnceWithTheFailPanelInTheSameFrame) {
    struct Case {
        Mode mode;
        int level;
        const char* causeEvent;
        const char* panelEvent;
    };
    const Case cases[] = {
        {Mode::Range, 12, "InDoor_Shooting_Level_Fail_By_TimeOver12", "Shooting_Range_Level_Fail_12"},
        {Mode::Tournament, 4, "OutDoor_Shooting_Level_Fail_By_TimeOver4", "Shooting_Tournament_Level_Fail_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        restart();
        ASSERT_TRUE(play(c.mode, c.level));
        // The limit is tested on the value the frame starts with. One frame takes 0.51 down to
        // about 0.493, below the half-second limit, yet the level must still be playing after it.
        ctl()->timer = 0.51f;
        runner->frames(1);  // 0.51 s left is still playing
        EXPECT_FALSE(shown("LevelFailPanel"));
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(events().empty());

        // Exactly 0.5 already fails, and there is no delay as with an empty gun: one frame shows
        // the panel and freezes time.
        ctl()->timer = 0.5f;
        runner->frames(1);
        EXPECT_TRUE(shown("LevelFailPanel"));
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_TRUE(ctl()->isTimeOver);
        EXPECT_EQ(ctl()->state, LevelPlayState::Lost);
        // The cause first, then the panel's own report.
        EXPECT_EQ(events(), (Events{c.causeEvent, c.panelEvent}));
    }
}

TEST_F(ShootingTest, EmptyGunStopsTheClockAndFailsOneSecondLater) {
    struct Case {
        Mode mode;
        int level;
        const char* causeEvent;
        const char* panelEvent;
    };
    // The tournament reports an empty gun under the range's event name.
    const Case cases[] = {
        {Mode::Range, 1, "InDoor_Shooting_Level_Fail_By_Ammo1", "Shooting_Range_Level_Fail_1"},
        {Mode::Tournament, 4, "InDoor_Shooting_Level_Fail_By_Ammo4", "Shooting_Tournament_Level_Fail_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        restart();
        ASSERT_TRUE(play(c.mode, c.level));
        ASSERT_NE(gun(), nullptr);
        gun()->currentammo = 1;
        // A shot at concrete uses the last round without scoring, so the level is neither won nor
        // helped towards a win.
        shoot("concrete");
        runner->frames(1);
        EXPECT_EQ(events(), (Events{c.causeEvent}));
        EXPECT_TRUE(ctl()->isTimeOver);
        const float stopped = ctl()->timer;
        // Together with the frame above this makes 55 frames, just short of the one-second delay.
        // The timer must hold its value although the panel has not yet frozen time.
        seconds(0.9);
        EXPECT_FALSE(shown("LevelFailPanel"));
        EXPECT_EQ(ctl()->timer, stopped);
        seconds(0.2);
        EXPECT_TRUE(shown("LevelFailPanel"));
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_EQ(ctl()->state, LevelPlayState::Lost);
        EXPECT_EQ(events(), (Events{c.causeEvent, c.panelEvent}));
    }
}

// The last round missed and the player pauses before the fail panel comes, then leaves: the
// fail still to come belongs to a level that has been left, so nothing reports it.
TEST_F(ShootingTest, ALevelLeftBeforeItsEmptyGunFailRunsNoFail) {
    struct Case {
        Mode mode;
        const char* button;
        const char* nextScene;
        const char* panelEvent;
    };
    const Case cases[] = {
        {Mode::Range, "PausePanel/Home", "MainMenu", "Shooting_Range_Level_Fail_4"},
        {Mode::Tournament, "PausePanel/Restart", "OutdoorShooting", "Shooting_Tournament_Level_Fail_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " " + c.button);
        restart();
        ASSERT_TRUE(play(c.mode, 4));
        gun()->currentammo = 1;
        shoot("concrete");
        // Leaves halfway through the one-second wait for the fail panel, so the fail is still
        // pending when the pause and the leaving click happen.
        seconds(0.5);
        click("HUD/PauseButton");
        click(c.button);
        EXPECT_TRUE(sceneReplacedBy(c.nextScene));
        // The empty gun's own report, sent as it emptied, and no fail panel's.
        ASSERT_FALSE(events().empty());
        // The full event list isn't compared, which leaves room for reports from the scene that
        // opens next. What counts is that the empty gun's report came first and the panel's is
        // absent.
        EXPECT_EQ(events().front(), "InDoor_Shooting_Level_Fail_By_Ammo4");
        EXPECT_EQ(std::find(events().begin(), events().end(), c.panelEvent), events().end());
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

// ---------------------------------------------------------------- leaving a level

enum class From { Won, Failed, Paused };
enum class Leave { Next, Restart, Home, Skip };

TEST_F(ShootingTest, LeavingALevelWritesTheKeysTheMenuAndTheNextLevelRead) {
    // Marks rows where the operation must leave `SceneJump` out of the store. The row then checks
    // that the key is absent, not that it holds -1.
    constexpr int kUnset = -1;
    struct Case {
        const char* what;
        Mode mode;
        int level, unlocked;
        From from;
        Leave leave;
        int levelAfter, unlockedAfter, sceneJump;
        const char* nextScene;
    };
    // A win at the unlock count raises it by one, 4 to 5; a win below it leaves it alone. Next at
    // the unlock count moves the stored level on only in the tournament, and the range keeps 4.
    // Next writes jump 2 for the range and 3 for the tournament, and Home writes 5. A skip after a
    // fail adds one to the count, 10 to 11, but from the won level 5 with 6 unlocked it ends at 8.
    const Case cases[] = {
        {"range next at the unlock count", Mode::Range, 4, 4, From::Won, Leave::Next, 4, 5, 2, "MainMenu"},
        {"tournament next at the unlock count", Mode::Tournament, 4, 4, From::Won, Leave::Next, 5, 5, 3, "MainMenu"},
        {"range next below the unlock count", Mode::Range, 2, 4, From::Won, Leave::Next, 2, 4, 2, "MainMenu"},
        {"tournament next below the unlock count", Mode::Tournament, 2, 4, From::Won, Leave::Next, 2, 4, 3, "MainMenu"},
        {"range restart at the unlock count", Mode::Range, 1, 1, From::Won, Leave::Restart, 1, 2, kUnset,
         "IndoorShooting"},
        {"range restart below the unlock count", Mode::Range, 2, 4, From::Won, Leave::Restart, 2, 4, kUnset,
         "IndoorShooting"},
        {"tournament restart below the unlock count", Mode::Tournament, 1, 3, From::Won, Leave::Restart, 1, 3, kUnset,
         "OutdoorShooting"},
        {"range restart from the pause panel", Mode::Range, 4, 4, From::Paused, Leave::Restart, 4, 4, kUnset,
         "IndoorShooting"},
        {"range home from a won level", Mode::Range, 4, 4, From::Won, Leave::Home, 4, 5, 5, "MainMenu"},
        {"tournament home from the fail panel", Mode::Tournament, 4, 4, From::Failed, Leave::Home, 4, 4, 5, "MainMenu"},
        {"range skip from the fail panel", Mode::Range, 5, 10, From::Failed, Leave::Skip, 6, 11, kUnset,
         "IndoorShooting"},
        {"tournament skip from the fail panel", Mode::Tournament, 5, 10, From::Failed, Leave::Skip, 6, 11, kUnset,
         "OutdoorShooting"},
        {"tournament skip from a won level", Mode::Tournament, 5, 6, From::Won, Leave::Skip, 6, 8, kUnset,
         "OutdoorShooting"},
        // A skip never unlocks past the last level, however far ahead the count is.
        {"range skip to the last level", Mode::Range, 14, 15, From::Failed, Leave::Skip, 15, 15, kUnset,
         "IndoorShooting"},
        {"tournament skip to the last level", Mode::Tournament, 14, 15, From::Failed, Leave::Skip, 15, 15, kUnset,
         "OutdoorShooting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(play(c.mode, c.level, {{info(c.mode).unlockKey, c.unlocked}}));
        std::string panel;
        switch (c.from) {
            case From::Won:
                winWithBulls();
                // Long enough for either panel delay, one second or two, so the same wait serves
                // all the won rows.
                seconds(2.2);
                panel = "LevelCompletePanel";
                break;
            case From::Failed:
                // Below the half-second limit, so a single frame is enough to bring the fail
                // panel.
                ctl()->timer = 0.4f;
                runner->frames(1);
                panel = "LevelFailPanel";
                break;
            case From::Paused:
                click("HUD/PauseButton");
                panel = "PausePanel";
                break;
        }
        ASSERT_TRUE(shown(panel));
        switch (c.leave) {
            case Leave::Next: click(panel + "/Next"); break;
            case Leave::Restart: click(panel + "/Restart"); break;
            case Leave::Home: click(panel + "/Home"); break;
            case Leave::Skip: op([](auto& ctl) { ctl.skiplevel(); }); break;
        }
        // The keys must be read before more frames run: once the menu scene starts it sets
        // `SceneJump` back to 0.
        EXPECT_EQ(pref(info(c.mode).levelKey), c.levelAfter);
        EXPECT_EQ(pref(info(c.mode).unlockKey), c.unlockedAfter);
        if (c.sceneJump == kUnset)
            EXPECT_FALSE(prefs().hasKey(keys::SceneJump));
        else
            EXPECT_EQ(pref(keys::SceneJump), c.sceneJump);
        // The fail and pause panels stop time, so leaving has to set the scale back to 1 before
        // the next scene runs.
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(shown("LoadingPanel"));
        EXPECT_TRUE(sceneReplacedBy(c.nextScene));
    }
}

TEST_F(ShootingTest, BackToMainMenuFromThePausedLevelStillReachesTheMenuAndWritesNothing) {
    for (Mode m : {Mode::Range, Mode::Tournament}) {
        SCOPED_TRACE(modeName(m));
        restart();
        ASSERT_TRUE(play(m, 4));
        click("HUD/PauseButton");
        ASSERT_EQ(Time::timeScale(), 0.f);
        op([](auto& ctl) { ctl.BackToMainMenu(); });
        // Unlike the operations in the leaving table, this one leaves time frozen. The scene
        // change must therefore not wait on scaled time, which doesn't advance at scale 0.
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_TRUE(sceneReplacedBy("MainMenu", 5));
        // The menu sets "SceneJump" back to 0 as it starts; what it read is what the level left.
        ASSERT_TRUE(MenuManager::instance);
        // Zero is also what the menu reads when no jump was stored, so this shows that the level
        // wrote none.
        EXPECT_EQ(MenuManager::instance->sceneNumber, 0);
        EXPECT_EQ(pref(info(m).levelKey), 4);
    }
}

// During an ad-free period the adaptive strip stays hidden only where a leaving operation takes the
// ad-free-aware form of the bar step, and the two modes take it in different places.
TEST_F(ShootingTest, LeavingSetsTheBannerStripInEachOperationsFormForEachMode) {
    enum class Op { Restart, Home, Back, Next, Skip };
    struct Case {
        Mode mode;
        Op leave;
        bool stripShown;
    };
    // Home hides the strip in both modes, while Restart and Skip show it in both. The modes differ
    // on the other two: Back hides it only in the tournament, and Next hides it only on the range.
    const Case cases[] = {
        {Mode::Range, Op::Restart, true},    {Mode::Range, Op::Home, false},      {Mode::Range, Op::Back, true},
        {Mode::Range, Op::Next, false},      {Mode::Range, Op::Skip, true},       {Mode::Tournament, Op::Restart, true},
        {Mode::Tournament, Op::Home, false}, {Mode::Tournament, Op::Back, false}, {Mode::Tournament, Op::Next, true},
        {Mode::Tournament, Op::Skip, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " operation " + std::to_string(static_cast<int>(c.leave)));
        restart();
        ASSERT_TRUE(play(c.mode, 2));
        ASSERT_TRUE(FirebaseManager::Instance);
        // Both flags are set after the first frame, so the level has already opened without them.
        FirebaseManager::Instance->NewAdaptiveBannerF = true;
        AdsManager::isAdsRemovedByReward = true;
        // Next belongs to the level-complete panel, so the level is won first and given time to
        // show it. The other operations run straight from the level in play.
        if (c.leave == Op::Next) {
            winWithBulls();
            seconds(2.2);
        }
        op([&](auto& ctl) {
            switch (c.leave) {
                case Op::Restart: ctl.Restart(); break;
                case Op::Home: ctl.Home(); break;
                case Op::Back: ctl.BackToMainMenu(); break;
                case Op::Next: ctl.NextLevelMainMenu(); break;
                case Op::Skip: ctl.skiplevel(); break;
            }
        });
        EXPECT_TRUE(shown("LoadingPanel"));
        EXPECT_EQ(shown("Canvas/BannerAdBar"), c.stripShown);
    }
}

// ---------------------------------------------------------------- rewarded offers

TEST_F(ShootingTest, FiveAdFreeRewardsStartTheAdFreePeriod) {
    ASSERT_TRUE(play(Mode::Range, 5));
    // With this flag set, the offer takes the place of the level-complete panel after the win;
    // that panel comes only once the offer's success panel is closed.
    FirebaseManager::Instance->FiveAdsRewardPanel = true;
    winWithBulls();
    seconds(1.1);
    EXPECT_TRUE(shown("RemoveAdsPanel"));
    EXPECT_FALSE(shown("LevelCompletePanel"));
    EXPECT_EQ(text("RemoveAdsPanel/NoOfAdsLeft"), "0/5");

    // The first four rewards only raise the stored count and the label. The fifth starts the
    // period and puts the count back to 0, ready for another round of five.
    for (int watched = 1; watched <= 4; ++watched) {
        ctl()->RemoveAdsOnWatchAds();
        EXPECT_EQ(pref(keys::WatchAds), watched);
        EXPECT_EQ(text("RemoveAdsPanel/NoOfAdsLeft"), std::to_string(watched) + "/5");
        EXPECT_FALSE(AdsManager::isAdsRemovedByReward);
        EXPECT_FALSE(shown("SuccessPanel"));
    }
    ctl()->RemoveAdsOnWatchAds();
    EXPECT_TRUE(AdsManager::isAdsRemovedByReward);
    EXPECT_TRUE(shown("SuccessPanel"));
    EXPECT_FALSE(shown("RemoveAdsPanel"));
    EXPECT_EQ(pref(keys::WatchAds), 0);
    // The period starts now: its start is stored for the next launch to compare.
    EXPECT_EQ(pref(keys::Year), WallClock::now().tm_year + 1900);
    EXPECT_TRUE(Log::contains("Ads Are Removed For 24 Hours"));

    // Closing the success panel brings the level-complete panel half a second later.
    click("SuccessPanel/Ok");
    seconds(0.6);
    EXPECT_TRUE(shown("LevelCompletePanel"));
}

TEST_F(ShootingTest, AdFreeRewardBeyondTheFifthChangesNothing) {
    // A stored count already past five must neither grow nor be taken as a finished set, or a
    // damaged save would start an ad-free period with a single reward.
    ASSERT_TRUE(play(Mode::Range, 1, {{keys::WatchAds, 7}}));
    ctl()->RemoveAdsOnWatchAds();
    EXPECT_EQ(pref(keys::WatchAds), 7);
    EXPECT_FALSE(AdsManager::isAdsRemovedByReward);
    EXPECT_FALSE(shown("SuccessPanel"));
}

TEST_F(ShootingTest, DoubledRewardCountsUpAndPaysTheRewardOnceMore) {
    struct Case {
        Mode mode;
        int level;
        int reward;
    };
    for (const Case& c : {Case{Mode::Range, 1, 100}, Case{Mode::Tournament, 4, 210}}) {
        SCOPED_TRACE(modeName(c.mode));
        restart();
        ASSERT_TRUE(play(c.mode, c.level));
        winWithBulls();
        seconds(2.2);
        ASSERT_TRUE(shown("LevelCompletePanel"));
        EXPECT_EQ(text("LevelCompletePanel/CashText"), std::to_string(c.reward));
        EXPECT_EQ(pref(keys::Score), c.reward);

        op([](auto& ctl) { ctl.Give2xCash(); });
        // Ten frames is a sixth of a second, far enough for the count-up to have begun and too
        // early for it to finish. For range level 1 the text must lie strictly between 100 and
        // 200.
        runner->frames(10);
        const int midway = std::stoi(text("LevelCompletePanel/CashText"));
        EXPECT_GT(midway, c.reward);
        EXPECT_LT(midway, 2 * c.reward);
        seconds(1);
        EXPECT_EQ(text("LevelCompletePanel/CashText"), std::to_string(2 * c.reward));
        EXPECT_EQ(pref(keys::Score), 2 * c.reward);
        // The controller's Restartbutton is up, and it is the panel's only Restart.
        ASSERT_TRUE(ctl()->Restartbutton);
        EXPECT_TRUE(ctl()->Restartbutton->activeInHierarchy());
        int restarts = 0;
        // Looks for buttons among the panel's direct children by their visible label and not by
        // object name, and skips hidden ones, so it counts the Restart buttons that a player would
        // see.
        for (Transform* child : find("LevelCompletePanel")->transform.children()) {
            GameObject* g = child->gameObject();
            if (!g->getComponent<Button>() || !g->activeInHierarchy()) continue;
            for (Transform* part : g->transform.children())
                if (Text* t = part->gameObject()->getComponent<Text>(); t && t->text == "Restart") ++restarts;
        }
        EXPECT_EQ(restarts, 1);
        EXPECT_FALSE(shown("LevelCompletePanel/Get2xCoins"));
        // Waits once more after the count-up has ended, to catch a second payment of the doubled
        // reward.
        seconds(1);
        EXPECT_EQ(pref(keys::Score), 2 * c.reward);
    }
}

// ---------------------------------------------------------------- rounds and clock

TEST_F(ShootingTest, GunsStartWithTheLevelsRoundsOrTheirOwnMagazine) {
    Content content = defaultContent();
    // The sizes are indexed by gun number, 0 to 3. Distinct values tell the two sources apart: a
    // sniper on range 1 must get the level's 5 and not its own 12, and a CQ16 there must get its
    // own 9.
    content.magazineSizes = {6, 9, 8, 12};  // the sniper's own count differs from the table's 5
    struct Case {
        const char* what;
        Mode mode;
        int level;
        int gun;
        int rounds;
    };
    const Case cases[] = {
        {"sniper, range 1", Mode::Range, 1, 3, 5},
        {"CQ16, range 1", Mode::Range, 1, 1, 9},
        {"revolver, range 13", Mode::Range, 13, 0, 10},
        {"sniper, tournament 4 after range 13", Mode::Tournament, 4, 3, 12},
        {"carbine, tournament 3", Mode::Tournament, 3, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(content);
        // Tournament rows also store range level 13, a level that sets its own rounds for the
        // revolver. The sniper on tournament 4 must still start with its own 12, so the range's
        // stored level has no say there.
        ASSERT_TRUE(
            play(c.mode, c.level, {{keys::gun, c.gun}, {keys::Level1, c.mode == Mode::Tournament ? 13 : c.level}}));
        ASSERT_NE(gun(), nullptr);
        EXPECT_EQ(weaponselector::instance->selected, c.gun);
        EXPECT_EQ(weaponselector::instance->currentammo, c.rounds);
        // The level's rounds change only what is loaded. The revolver on range 13 starts with 10
        // while its clip size stays at 6.
        EXPECT_EQ(gun()->clipSize, content.magazineSizes[static_cast<size_t>(c.gun)]);
    }
}

TEST_F(ShootingTest, ClockShowsTheRoundedTimeLeftAndTurnsRedAtTenSeconds) {
    struct Case {
        float left;
        const char* shows;
        bool red;
    };
    // In this order: once red, the clock stays red.
    const Case cases[] = {
        {59.6f, "01:00", false},
        {10.4f, "00:10", false},
        {9.4f, "00:09", true},
        {10.4f, "00:10", true},
    };
    ASSERT_TRUE(play(Mode::Range, 1));
    EXPECT_EQ(text("HUD/TimerText"), "01:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // The frame takes one frame's length off before the text is written, so it is added here:
        // 59.6 is then what gets shown, rounded to 60 seconds, or 01:00.
        ctl()->timer = c.left + kFrame;
        runner->frames(1);
        EXPECT_EQ(text("HUD/TimerText"), c.shows);
        EXPECT_EQ(find("HUD/TimerText")->getComponent<Text>()->color == Color::red(), c.red);
    }
}

// ---------------------------------------------------------------- hostile saves and full lists

TEST_F(ShootingTest, LevelNumberWithoutARowStartsAPlainLevelThatScoresButNeverWins) {
    struct Case {
        Mode mode;
        int level;
    };
    // Rows exist for levels 1 to 15, so 0 and 16 are the nearest misses on each side; the negative
    // and the very large number stand for a damaged save.
    const Case cases[] = {{Mode::Range, 0},     {Mode::Range, 16},     {Mode::Range, -3},
                          {Mode::Range, 99999}, {Mode::Tournament, 0}, {Mode::Tournament, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " level " + std::to_string(c.level));
        restart();
        ASSERT_TRUE(play(c.mode, c.level));
        // `rfind` with position 0 tests for a prefix: it returns 0 only when the name starts with
        // "Layout". So no layout was placed for the unknown level.
        for (auto& o : engine().scenes().active().objects()) EXPECT_NE(o->name.rfind("Layout", 0), 0u) << o->name;
        EXPECT_NEAR(ctl()->timer, 25.f - kFrame, 1e-4);
        EXPECT_EQ(text("HUD/TimerText"), "00:25");
        EXPECT_EQ(text("HUD/RequiredScoreText"), "30");

        // Without a layout there may be nothing to aim at, so the test puts up its own stand and
        // gives it one frame before shooting.
        parts::targetStand(engine().scenes().active(), nullptr, "TestStand", {0.f, 0.f, 8.f});
        runner->frames(1);
        // 3 x 15 = 45 is above the 30 shown as required, and the wait below outlasts the
        // two-second panel delay, so a win would have shown itself.
        for (int i = 0; i < 3; ++i) shoot("15");
        EXPECT_EQ(pref(keys::playerScore), 45);
        EXPECT_EQ(text("HitList/Slot3"), "15");
        seconds(2.5);
        EXPECT_FALSE(shown("LevelCompletePanel"));
        EXPECT_EQ(pref(keys::Score), 0);
    }
}

TEST_F(ShootingTest, StoredGunOutsideTheShopFallsBackToTheRevolver) {
    // One value above and one below the valid gun numbers 0 to 3. The shot at the end shows that
    // the fallback gun can be fired, not just selected.
    for (int stored : {7, -1}) {
        SCOPED_TRACE(stored);
        restart();
        ASSERT_TRUE(play(Mode::Range, 1, {{keys::gun, stored}}));
        ASSERT_NE(gun(), nullptr);
        EXPECT_EQ(gun()->kind(), GunKind::Revolver);
        EXPECT_EQ(weaponselector::instance->currentammo, 6);
        shoot("15");
        EXPECT_EQ(pref(keys::playerScore), 15);
    }
}

TEST_F(ShootingTest, FullHitListKeepsScoringAndTheWinTestGoesOn) {
    ASSERT_TRUE(play(Mode::Range, 1));
    ASSERT_NE(gun(), nullptr);
    // Twelve shots follow, so the gun needs more than its usual rounds or it would run empty and
    // fail the level first.
    gun()->currentammo = 20;
    for (int i = 0; i < 10; ++i) shoot("1");
    EXPECT_EQ(text("HitList/Slot10"), "1");
    // Shots eleven and twelve find all ten slots taken. They must still add up, 10 + 15 + 5 = 30,
    // and reach the win test without overwriting the last slot.
    shoot("15");
    shoot("5");
    EXPECT_EQ(pref(keys::playerScore), 30);
    EXPECT_EQ(text("HitList/Slot10"), "1");
    EXPECT_EQ(events(), (Events{"InDoor_Shooting_Level_Won1"}));
    seconds(2.1);
    EXPECT_TRUE(shown("LevelCompletePanel"));
}

TEST_F(ShootingTest, SpawnCyclesWithEveryPointTakenPlaceNothingAndStillEnd) {
    struct Case {
        int level;
        const char* point;  // spawn points "<point>0".. under "<point>s"
        int count;
        const char* target;
        double cycles;  // seconds the twenty cycles take
    };
    const Case cases[] = {{3, "RoboSpawnPoint", 6, "Robot", 2 + 20 * 5}, {8, "DogSpawnPoint", 5, "Dog", 20 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        restart();
        // The blockers must stand before the first frame, or a cycle could take a free point. A
        // child object is what makes a spawn point count as taken. The stored music volume serves
        // as a marker for the end of the cycles.
        ASSERT_TRUE(play(Mode::Range, c.level, {}, [&] {
            prefs().setFloat(keys::Music, 0.25f);
            Scene& scene = engine().scenes().active();
            for (int i = 0; i < c.count; ++i) {
                const std::string name = std::string(c.point) + std::to_string(i);
                GameObject* point = scene.find(std::string(c.point) + "s/" + name);
                ASSERT_NE(point, nullptr);
                scene.createObject("Blocker", point);
            }
        }));
        ctl()->timer = 1e4f;  // the clock must not end the level first
        // The music returns to the stored 0.25 only when the cycles end, so a different volume at
        // half time means they are still running. Level 3 takes 2 + 20 x 5 = 102 s and level 8
        // takes 60 s; one more second allows for the finish.
        seconds(c.cycles / 2);
        EXPECT_NE(ctl()->musicSource->volume, 0.25f);  // the cycles are still running
        seconds(c.cycles / 2 + 1);
        EXPECT_FLOAT_EQ(ctl()->musicSource->volume, 0.25f);
        // Only the level's opening target: the robot at the layout's point, the dog at any point.
        EXPECT_EQ(countNamed(c.target), 1);
        EXPECT_TRUE(Log::contains("spawn point is taken"));
    }
}

}  // namespace
}  // namespace rs
