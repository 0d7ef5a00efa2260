// Every stored key, set to each hostile value in turn, through each scene's main operations (the
// first scene's load into the menu included):
// shoot, buy, skip, next, restart, rewards. The verdict is the absence of a crash, a hang (ctest's
// timeout) or a sanitizer report (the sanitizer build aborts on one). One scene per test, so each
// runs in its own process.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cannon/cannon_level_controller.h"
#include "core/content.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "headless/runner.h"
#include "menu/menu_manager.h"
#include "game_boot.h"
#include "scenes/boot.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/raycastfire.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

// Crosses a list of stored keys with a list of bad values, boots a scene for each pair and drives
// it with clicks, shots and controller calls. With 31 keys and 9 values that makes 279 boots per
// scene. For each pair the sweep first seeds the prefs and boots, then runs the path the test
// passed in. The running game is held by the fixture and replaced at each boot, while the
// controllers are reached through static references that are tested again after scene changes.
const char* const kKeys[] = {
    keys::Score,        keys::Gems,         keys::Level,     keys::Level1,     keys::Level2,     keys::LevelUnlock,
    keys::LevelUnlock1, keys::LevelUnlock2, keys::FirstGame, keys::FirstGame1, keys::FirstGame2, keys::OpenSceneNumber,
    keys::SceneJump,    keys::playerScore,  keys::gun,       keys::Revolver,   keys::CQ16,       keys::Carbine,
    keys::Sniper,       keys::canonTex,     keys::Music,     keys::Sound,      keys::Senstivity, keys::WatchAds,
    keys::Year,         keys::Month,        keys::Day,       keys::Hour,       keys::Min,        keys::Sec,
    "Cannon1Btn",  // a cannon ownership entry (string)
};

// An empty tag of its own, since this value is not set through the prefs like the others but
// written straight into a database file.
struct RawNaN {};  // a float row whose value NaN became in the file (SQLite keeps it as NULL)
using Hostile = std::variant<int, float, std::string, RawNaN>;

// Picks a value whose type differs from the one the key is stored with: an int for the cannon's
// string and for the three settings, a float for the rest.
Hostile ofAnotherType(const std::string& key) {
    if (key == "Cannon1Btn") return 1;
    if (key == keys::Music || key == keys::Sound || key == keys::Senstivity) return 7;
    return 2.5f;
}

// INT_MIN and INT_MAX leave no room for one step further down or up, and 1e30 is far outside the
// range of int, so a plain cast of it is undefined. The string has 102400 characters.
std::vector<Hostile> hostileValues(const std::string& key) {
    return {INT_MIN, -1, 0, 1, INT_MAX, 1e30f, RawNaN{}, std::string(100 * 1024, 'x'), ofAnotherType(key)};
}

// A variant holds one alternative, so just one of the four tests adds text. A string is shown by
// its size to keep 100 KB out of each failure message.
std::string describe(const std::string& key, const Hostile& v) {
    std::ostringstream s;
    s << key << " = ";
    if (auto* i = std::get_if<int>(&v)) s << *i;
    if (auto* f = std::get_if<float>(&v)) s << *f << "f";
    if (auto* str = std::get_if<std::string>(&v)) s << "a string of " << str->size() << " bytes";
    if (std::holds_alternative<RawNaN>(v)) s << "NaN in the file";
    return s.str();
}

class HostileValues : public testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        std::string err;
        auto content = Content::load(Content::defaultPath(), err);
        ASSERT_TRUE(content) << err;
        Content::set(*content);
        // mkdtemp writes the final name over the X's in place, so it needs a mutable string, and
        // the path is taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "hostile_values_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The game goes first, so that nothing still uses the prefs file when its folder is
        // removed. The error_code overload keeps a failed removal from throwing.
        runner_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts `scene` with the hand-over keys the menu would write, then the hostile value on top.
    void start(const char* scene, const std::string& key, const Hostile& value) {
        // Ends the previous game before anything of the next is set up. nanFile() deletes and
        // rebuilds the same prefs.db each time, which must not be open in a running game then.
        runner_.reset();
        Log::clear();
        testing_support::BootDef def{.scene = scene,
                                     .seed =
                                         [&](PrefsStore& p) {
                                             // Loading and MainMenu are not play modes, so the
                                             // lookup may give null and no hand-over keys are
                                             // written. The comma puts both writes under the one
                                             // if.
                                             if (const PlayMode* m = playModeOfScene(scene))
                                                 p.setInt(keys::OpenSceneNumber, static_cast<int>(m->mode)),
                                                     p.setInt(m->levelKey, 2);
                                             // Written after the hand-over keys, so that when the
                                             // key under test is one of them, the hostile value
                                             // replaces the normal one.
                                             if (auto* i = std::get_if<int>(&value)) p.setInt(key, *i);
                                             if (auto* f = std::get_if<float>(&value)) p.setFloat(key, *f);
                                             if (auto* s = std::get_if<std::string>(&value)) p.setString(key, *s);
                                         },
                                     .shippedContent = false};
        if (std::holds_alternative<RawNaN>(value)) def.prefs = nanFile(key);
        auto game = testing_support::bootTestGame(out_, def);
        runner_ = std::move(game.runner);
        // A failed ASSERT returns from this function only; the caller has to look at
        // HasFatalFailure() before going on.
        ASSERT_TRUE(game.ok);
        runner_->frames(2);
    }

    // Builds the prefs table by hand with a single row. SQLite turns a bound NaN into NULL, which
    // the value column accepts because it has no NOT NULL.
    std::string nanFile(const std::string& key) {
        const std::string file = (dir_ / "prefs.db").string();
        fs::remove(file);
        sqlite3* db = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, 1, ?2)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return file;
    }

    GameObject* find(const std::string& path) { return runner_->engine().scenes().find(path); }
    // A click only where a player could click: shown and interactable.
    void click(const std::string& path) {
        // A missing, hidden or disabled button is skipped without a failure, as a hostile value
        // may well hide it. The frame below runs either way.
        GameObject* g = find(path);
        Button* b = g && g->activeInHierarchy() ? g->getComponent<Button>() : nullptr;
        if (b && b->interactable) b->click();
        runner_->frames(1);
    }
    // Runs frames until the active scene is replaced (a leave loads a scene in about 3 s).
    void untilSceneChanges() {
        // Detects the change by the active scene's address. If nothing loads, the loop gives up
        // after 400 frames and the path goes on in the same scene, without a failure.
        const Scene* before = &runner_->engine().scenes().active();
        for (int f = 0; f < 400 && &runner_->engine().scenes().active() == before; ++f) runner_->frames(1);
        runner_->frames(2);
    }

    // Each path needs its scene's controller alive: a value that kept it from starting fails here.
    void playMenu() {
        ASSERT_TRUE(MenuManager::instance) << "the menu did not start";
        // Grants on top of whatever the hostile value left: a balance of INT_MAX has no room for
        // 2000 more.
        MenuManager::instance->GiveFreeCash(2000);
        MenuManager::instance->GiveFreeGems(20);
        for (const char* gun : {"CQ16Button", "SniperButton", "RevolverButton"}) {
            click("MenuPanel/GunShop");
            click(gun);
            click("SelectWeaponBtn");
            // The second press meets the state the first one left, with a frame run in between by
            // click().
            click("SelectWeaponBtn");
            click("GunShopPage/Back");
        }
        for (const char* cannon : {"Cannon1Btn", "Cannon2Btn", "Cannon0Btn"}) {
            click("MenuPanel/CannonShop");
            click(cannon);
            click("CanonSelected");
            click("CannonShopPage/Back");
        }
        for (const char* mode : {"CannonMode", "TournamentMode", "IndoorMode"}) {
            click("MenuPanel/Play");
            click(mode);
            click("RightArrowButton");
            click("LeftArrowButton");
            click("LevelSelectionPanel/Back");
            click("ModeSelectionPanel/Back");
        }
        // Ends by entering a level from the menu, so the hostile value is also carried through
        // that scene load.
        click("MenuPanel/Play");
        click("IndoorMode");
        click("ShootingLevel1");
        untilSceneChanges();
    }

    // Takes the static reference itself, not the object, because the restart and the skip load
    // scenes. Each later test of it then sees the controller of the current scene, or null if
    // there is none.
    template <class Ctl>
    void playLevel(Ref<Ctl>& instance) {
        ASSERT_TRUE(instance) << "the level controller did not start";
        runner_->shoot("15");
        runner_->shoot("10");
        runner_->frames(130);
        if (instance) instance->Give2xCash();
        if (instance) instance->RemoveAdsOnWatchAds();
        runner_->frames(80);
        // Clicks only if the shots completed the level and the panel is showing; otherwise the
        // wait below runs out its frames and the skip follows in the same scene.
        click("LevelCompletePanel/Restart");
        untilSceneChanges();
        if (instance) instance->skiplevel();
        untilSceneChanges();
        runner_->shoot("9");
        if (instance) instance->NextLevelMainMenu();
        untilSceneChanges();  // the menu starts on the hostile value too
    }

    void everyKeyAndValue(const char* scene, const std::function<void()>& path) {
        for (const char* key : kKeys)
            for (const Hostile& v : hostileValues(key)) {
                SCOPED_TRACE(describe(key, v));
                start(scene, key, v);
                // Also sees a fatal failure from the previous pair's path, since the flag stays
                // set for the whole test, so the sweep stops here after one more boot.
                if (HasFatalFailure()) return;
                path();
            }
    }

    fs::path dir_;
    std::ostringstream out_;
    // Declared after out_, so it is destroyed before the stream the game was booted with.
    std::unique_ptr<Runner> runner_;
};

TEST_F(HostileValues, Loading) {
    everyKeyAndValue("Loading", [this] {
        // Waits at most 600 frames for the menu and presses the start button once, at frame 300,
        // if it has not come up by then. When it never does, the assertion in playMenu() reports
        // it.
        for (int f = 0; f < 600 && !MenuManager::instance; ++f) {
            if (f == 300) click("StartBtn");
            runner_->frames(1);
        }
        playMenu();
    });
}

TEST_F(HostileValues, MainMenu) {
    everyKeyAndValue("MainMenu", [this] { playMenu(); });
}

TEST_F(HostileValues, IndoorShooting) {
    everyKeyAndValue("IndoorShooting", [this] { playLevel(GameMangerIndoor::Instance); });
}

TEST_F(HostileValues, OutdoorShooting) {
    everyKeyAndValue("OutdoorShooting", [this] { playLevel(GameManagerOutdoor::Instance); });
}

TEST_F(HostileValues, CanonShooting) {
    everyKeyAndValue("CanonShooting", [this] {
        // A reference to the static, so each check below reads the controller of the scene now
        // running, also after the restart and the skip.
        auto& ctl = TouchScreenTest::Instance;
        ASSERT_TRUE(ctl) << "the cannon controller did not start";
        for (int i = 0; i < 3; ++i) runner_->fireAt("Target");
        runner_->frames(60);
        if (ctl) ctl->Give2xGems();
        if (ctl) ctl->RemoveAdsOnWatchAds();
        runner_->frames(80);
        if (ctl) ctl->Restart();
        untilSceneChanges();
        if (ctl) ctl->skiplevel();
        untilSceneChanges();
        runner_->fireAt("Target");
        if (ctl) ctl->NextLevelMainMenu();
        untilSceneChanges();
    });
}

}  // namespace
}  // namespace rs
