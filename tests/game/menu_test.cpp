// The menu on a fresh headless runner: start-up of the saved state, the screen a level asks for,
// level lists, the way into a level, the shops, and stored or remote values that are out of range.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <sstream>

#include "ads/ads_manager.h"
#include "ads/services.h"
#include "core/content.h"
#include "core/keys.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_pointer.h"
#include "headless/runner.h"
#include "menu/menu_manager.h"
#include "menu/on_level_select_game.h"
#include "menu/selected_cannon_frame.h"
#include "menu/store_link.h"
#include "platform/analytics_client.h"
#include "game_boot.h"
#include "scenes/boot.h"

namespace rs {
namespace {

// Drives the menu scene on a headless runner and checks stored values, panel visibility, sprites,
// analytics events and log lines after each action. A test first calls start(), which seeds the
// store, boots the scene and runs its start-up frame; until then runner is null and the helpers
// below have nothing to work on. Tests then call the MenuManager methods directly, click buttons,
// or queue pointer and key input that takes effect as frames run. Tests that loop over cases call
// start() again for each one, so every case begins from its own store. Prices come from the loaded
// content, so the expectations follow the data.
class MenuTest : public ::testing::Test {
protected:
    // Boots the menu on a store set up by `seed`, and runs its first frame (the start-up).
    void start(const std::function<void(PrefsStore&)>& seed = {}) {
        Log::setEcho(false);
        // The log is shared by the whole process. Clearing it before the boot makes a later
        // Log::contains answer for this run alone.
        Log::clear();
        auto game = testing_support::bootTestGame(out, {.scene = "MainMenu", .seed = seed});
        // On a second start() within one test, this assignment destroys the previous runner after
        // the new one has booted. References taken from the old run, such as prefs() or objects
        // from find(), end here.
        runner = std::move(game.runner);
        ASSERT_TRUE(game.ok);
        runner->frames(1);
        ASSERT_TRUE(MenuManager::instance);
    }
    PrefsStore& prefs() { return runner->engine().prefs(); }
    MenuManager& menu() { return *MenuManager::instance; }
    GameObject* find(const std::string& path) { return runner->engine().scenes().find(path); }
    // An object that isn't found counts as inactive. A true answer therefore proves that the path
    // exists, while a false one does not.
    bool active(const std::string& path) { return find(path) && find(path)->activeInHierarchy(); }
    // Gives null when the object or its Button is missing, so a test that clicks the result
    // directly relies on the path being right.
    Button* button(const std::string& path) { return find(path) ? find(path)->getComponent<Button>() : nullptr; }
    // Reads the Image that sits on the same object as the button; an object without one can't be
    // passed here.
    std::string sprite(const Ref<Button>& b) { return b->gameObject()->getComponent<Image>()->sprite; }
    std::string sceneName() { return runner->engine().scenes().active().name(); }
    // A finger's tap at p, as `touch X Y` plays it: pressed for one frame, lifted on the next.
    void tap(glm::vec2 p) {
        runner->queueInput([p] { Input::setPointer(p, true); });
        // The delay of 1 puts the release one frame after the press. The two frames run below play
        // both, so the effect of the tap can be checked as soon as tap() returns.
        runner->queueInput([p] { Input::setPointer(p, false); }, 1);
        runner->frames(2);
    }
    glm::vec2 centreOf(const std::string& path) { return find(path)->getComponent<RectTransform>()->screenCenter(); }

    // Declared before runner because members are destroyed in reverse order: the runner is booted
    // with this stream and must go first.
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
};

// Compares the whole store with a map, so an additional key fails the test just as a missing key
// or a wrong value does.
TEST_F(MenuTest, FreshInstallWritesExactlyTheFirstStartKeys) {
    start();
    std::map<std::string, std::string> have;
    // Values become text so that one map can hold both kinds. std::to_string writes a float with
    // six decimals, which is why 0.5 is expected as "0.500000" and an integer 1 as "1".
    for (const auto& [key, v] : prefs().all())
        have[key] = v.type == PrefValue::Type::Float ? std::to_string(v.f) : std::to_string(v.i);
    std::map<std::string, std::string> want = {
        {"LevelUnlock", "1"},  {"LevelUnlock1", "1"},      {"LevelUnlock2", "1"}, {"Music", "1.000000"},
        {"Sound", "1.000000"}, {"Senstivity", "0.500000"}, {"FirstGame", "1"},    {"FirstGame1", "1"},
        {"FirstGame2", "1"},   {"OpenSceneNumber", "0"},   {"SceneJump", "0"},    {"Revolver", "2"}};
    EXPECT_EQ(have, want);
    // Default screen; the shop shows the Revolver equipped without a price, the others for sale.
    EXPECT_TRUE(active("MenuPanel"));
    EXPECT_FALSE(active("ModeSelectionPanel"));
    EXPECT_FALSE(active("LoadingPanel"));
    EXPECT_EQ(sprite(menu().SelectWeaponBtn), "btn_equipped");
    // A single space, not an empty string, is what the label holds when there is no price to show.
    EXPECT_EQ(menu().gunPrice->text, " ");
    // Gun numbers start at 0 with the Revolver, which has no price, so gun n is priced at index n
    // - 1: gun 3 reads gunPrices[2].
    menu().GunSelection(3);
    EXPECT_EQ(sprite(menu().SelectWeaponBtn), "btn_buy");
    EXPECT_EQ(menu().gunPrice->text, std::to_string(Content::get().gunPrices[2]));
    EXPECT_FLOAT_EQ(menu().GunSlider[4]->fillAmount, 0.4f);
}

// Each first-run step has its own mark in the store. Steps whose mark is present are skipped and
// their unlock count is only bounded: 34 becomes 30 for the cannons and 99 becomes 15 for the
// tournament. The range has no mark, so its 16 is replaced by 1 rather than lowered to 15.
TEST_F(MenuTest, StartClampsUnlockCountsAndRunsOnlyTheMissingFirstRunSteps) {
    start([](PrefsStore& p) {
        p.setInt(keys::FirstGame, 1);
        p.setInt(keys::FirstGame2, 1);
        p.setInt(keys::LevelUnlock, 34);
        p.setInt(keys::LevelUnlock2, 99);
        p.setInt(keys::LevelUnlock1, 16);  // no "FirstGame1": set to 1 by its first run
    });
    EXPECT_EQ(prefs().getInt(keys::LevelUnlock), 30);
    EXPECT_EQ(prefs().getInt(keys::LevelUnlock1), 1);
    EXPECT_EQ(prefs().getInt(keys::FirstGame1), 1);
    EXPECT_EQ(prefs().getInt(keys::LevelUnlock2), 15);
    // With FirstGame and FirstGame2 already marked, the default settings are not written, and the
    // absent keys stay absent.
    EXPECT_FALSE(prefs().hasKey(keys::Music));
    EXPECT_FALSE(prefs().hasKey(keys::Senstivity));
}

TEST_F(MenuTest, SceneJumpOpensTheScreenTheLevelAskedFor) {
    struct Case {
        int jump;
        bool levelSelection;
        GameModes mode;
        const char* header;
        bool cannonList;
    };
    // Values 1 to 3 each open a level selection. 0 and the unknown 5 both end on the menu panel in
    // cannon mode, and for these two the header field is not checked.
    for (const Case& c : {Case{0, false, GameModes::Cannon, "header_cannon", true},
                          Case{1, true, GameModes::Cannon, "header_cannon", true},
                          Case{2, true, GameModes::IndoorShooting, "header_range", false},
                          Case{3, true, GameModes::TournamentShooting, "header_tournament", false},
                          Case{5, false, GameModes::Cannon, "header_cannon", true}}) {
        SCOPED_TRACE(c.jump);
        start([&](PrefsStore& p) {
            p.setInt(keys::SceneJump, c.jump);
            // Any value other than 0 would do here; it makes the reset checked below visible.
            p.setInt(keys::OpenSceneNumber, 2);
        });
        // The request is used up at start-up, so the next visit to the menu opens the default
        // screen. The menu keeps the value it read in sceneNumber.
        EXPECT_EQ(prefs().getInt(keys::SceneJump), 0);
        EXPECT_EQ(prefs().getInt(keys::OpenSceneNumber), 0);
        EXPECT_EQ(menu().sceneNumber, c.jump);
        EXPECT_EQ(active("MenuPanel"), !c.levelSelection) << "the level selection covers the menu panel";
        EXPECT_FALSE(active("ModeSelectionPanel"));
        EXPECT_EQ(active("LevelSelectionPanel"), c.levelSelection);
        EXPECT_EQ(menu().CurrentGameMode, c.mode);
        if (c.levelSelection) {
            EXPECT_EQ(menu().Header->sprite, c.header);
            EXPECT_EQ(active("LevelSelectionPanel/CannonLevelList"), c.cannonList);
            EXPECT_EQ(active("LevelSelectionPanel/ShootingLevelList"), !c.cannonList);
            EXPECT_EQ(active("LevelSelectionPanel/Cannonbutton"), c.cannonList);
        }
    }
}

TEST_F(MenuTest, NewGunAlertOnlyWhenAnUnownedGunIsAffordable) {
    int cheapest = 0;
    for (int coins : {0, -1, 1}) {  // none, one coin short, exactly the price
        SCOPED_TRACE(coins);
        start([&](PrefsStore& p) {
            // Read inside the seed because the content is loaded by then. The one-coin-short case
            // needs gunPrices[0] to be the lowest price, otherwise another gun could be affordable
            // and raise the alert.
            cheapest = Content::get().gunPrices[0];
            p.setInt(keys::SceneJump, 2);
            // Turns the case marker into a balance. With a price of 100, marker 0 stores 0, -1
            // stores 99 and 1 stores 100.
            p.setInt(keys::Score, coins == 0 ? 0 : cheapest + (coins < 0 ? -1 : 0));
        });
        EXPECT_EQ(active("NewGunToBuy"), coins > 0);
    }
}

TEST_F(MenuTest, LevelButtonsAreInteractableExactlyUpToTheUnlockCount) {
    struct Case {
        const char* mode;
        const char* unlockKey;
        int unlocked;
        float listValue;  // where the list opens
    };
    for (const Case& c :
         {Case{"CannonMode", keys::LevelUnlock, 12, 0.5f}, Case{"CannonMode", keys::LevelUnlock, 30, 1.f},
          Case{"IndoorMode", keys::LevelUnlock1, 1, 0.f}, Case{"IndoorMode", keys::LevelUnlock1, 15, 1.f},
          Case{"TournamentMode", keys::LevelUnlock2, 7, 0.f}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.unlocked));
        start([&](PrefsStore& p) {
            // Without these marks the first-run steps would set the unlock counts back to 1 and
            // overwrite the value under test.
            p.setInt(keys::FirstGame, 1), p.setInt(keys::FirstGame1, 1), p.setInt(keys::FirstGame2, 1);
            p.setInt(c.unlockKey, c.unlocked);
        });
        menu().SelectGameMode(c.mode);
        bool cannon = std::string(c.mode) == "CannonMode";
        auto& buttons = cannon ? menu().LevelButtons : menu().LevelShootingButtons;
        // The range and the tournament share one list of 15 buttons; the cannon list has its own
        // 30.
        ASSERT_EQ(buttons.size(), cannon ? 30u : 15u);
        // Index i stands for level i + 1. With 12 levels unlocked, index 11 (level 12) is the last
        // that can be pressed and index 12 (level 13) is the first that can't.
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->interactable, static_cast<int>(i) < c.unlocked) << "level " << i + 1;
        EXPECT_FLOAT_EQ((cannon ? menu().CannonScrollBar : menu().ShootingRangeScrollBar)->value, c.listValue);
    }
}

TEST_F(MenuTest, UnknownModeChangesNothing) {
    start();
    // Moves away from the default cannon mode first. If an unknown name fell back to the default,
    // the check below would notice it.
    menu().SelectGameMode("IndoorMode");
    menu().SelectGameMode("DesertMode");
    menu().SelectGameMode("");
    EXPECT_EQ(menu().CurrentGameMode, GameModes::IndoorShooting);
    // Set directly because this is a mode the enum has but PlayLevel doesn't start: no loading
    // panel appears and the range's level key is not written.
    menu().CurrentGameMode = GameModes::DesertShooting;
    menu().PlayLevel(1);
    EXPECT_FALSE(active("LoadingPanel"));
    EXPECT_FALSE(prefs().hasKey(keys::Level1));
}

TEST_F(MenuTest, PlayLevelWritesTheModeKeysSendsTheEventAndLoadsNoSoonerThan2Point7Seconds) {
    struct Case {
        const char* mode;
        const char* levelKey;
        int openScene;
        const char* event;
        const char* scene;
        bool resetsScore;
    };
    for (const Case& c :
         {Case{"CannonMode", keys::Level, 0, "Canon_Shooting_Level_Start_4", "CanonShooting", false},
          Case{"IndoorMode", keys::Level1, 1, "Shooting_Range_Level_Start_4", "IndoorShooting", true},
          Case{"TournamentMode", keys::Level2, 2, "Shooting_Tournament_Level_Start_4", "OutdoorShooting", false}}) {
        SCOPED_TRACE(c.mode);
        // A non-zero score shows which mode clears it: the range sets it to 0, the other two leave
        // 77 in place.
        start([](PrefsStore& p) { p.setInt(keys::playerScore, 77); });
        menu().SelectGameMode(c.mode);
        menu().PlayLevel(4);
        // The checks from here to the loading panel come before any further frame is run, so
        // PlayLevel must have done all of this by the time it returns.
        EXPECT_EQ(prefs().getInt(c.levelKey), 4);
        EXPECT_EQ(prefs().getInt(keys::OpenSceneNumber), c.openScene);
        EXPECT_EQ(prefs().getInt(keys::playerScore), c.resetsScore ? 0 : 77);
        ASSERT_FALSE(AnalyticsClient::get().events().empty());
        EXPECT_EQ(AnalyticsClient::get().events().back(), c.event);
        EXPECT_TRUE(active("LoadingPanel"));
        // Frames stand for time at 60 a second, so 2.7 s is 162 frames. The limit of 600 ends the
        // loop if the level never opens, and the scene name check then fails.
        int frames = 0;
        while (sceneName() == "MainMenu" && frames < 600) runner->frames(1), ++frames;
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_GE(frames, 162) << "the level activated before 2.7 s";
    }
}

TEST_F(MenuTest, SharedListArrowsFollowTheScrollValue) {
    struct Case {
        float value;
        bool right, left;
    };
    start();
    menu().SelectGameMode("IndoorMode");
    for (const Case& c : {Case{0.f, true, false}, Case{0.95f, true, true}, Case{1.f, false, true}}) {
        SCOPED_TRACE(c.value);
        menu().ShootingRangeScrollBar->setValue(c.value);
        // The arrows are brought up to date while a frame runs, not when the value is set.
        runner->frames(1);
        EXPECT_EQ(menu().RightArrowButton->interactable, c.right);
        EXPECT_EQ(menu().LeftArrowButton->interactable, c.left);
    }
    // Between 0 and 0.05 they keep their state.
    menu().ShootingRangeScrollBar->setValue(0.02f);
    runner->frames(1);
    // The last case left the list at 1, with right off and left on. At 0.02 both keep that state,
    // although at exactly 0 they would be the other way round.
    EXPECT_FALSE(menu().RightArrowButton->interactable);
    EXPECT_TRUE(menu().LeftArrowButton->interactable);
    // A full step from 0.02 would go below 0, so the result is held at 0.
    menu().LeftArrow();
    EXPECT_FLOAT_EQ(menu().ShootingRangeScrollBar->value, 0.f);
}

// Each value is set closer to an end than one arrow step, so the step has to be cut short at 0 or
// 1.
TEST_F(MenuTest, ArrowsNeverPushAListPastItsEnds) {
    start();
    menu().SelectGameMode("CannonMode");
    auto& bar = *menu().CannonScrollBar;
    bar.setValue(0.05f);
    menu().LeftArrow();
    EXPECT_FLOAT_EQ(bar.value, 0.f);
    bar.setValue(0.95f);
    menu().RightArrow();
    EXPECT_FLOAT_EQ(bar.value, 1.f);
    auto& shop = *menu().CannonSelectionScrollBar;
    menu().CannonSelectionLeftArrow();
    EXPECT_FLOAT_EQ(shop.value, 0.f);
    shop.setValue(0.9f);
    menu().CannonSelectionRightArrow();
    EXPECT_FLOAT_EQ(shop.value, 1.f);
    // The shop hides its arrows as objects instead of making them non-interactable. activeSelf
    // reads the arrow's own flag, which works even though this test doesn't open the shop page.
    EXPECT_FALSE(find("CannonRightArrowButton")->activeSelf());
    EXPECT_TRUE(find("CannonLeftArrowButton")->activeSelf());
}

// A gun's key holds 0 when it is not owned, 1 when owned and 2 when equipped, and the gun key
// holds the number of the equipped one. Buying and equipping are separate presses of the same
// button.
TEST_F(MenuTest, GunShopBuysWithExactCoinsRefusesTooFewAndEquipsOwnedGuns) {
    int price = 0;
    start([&](PrefsStore& p) {
        price = Content::get().gunPrices[0];
        p.setInt(keys::Score, price);
    });
    menu().GunSelection(1);
    menu().BuYorEquipGun();
    EXPECT_EQ(prefs().getInt(keys::Score), 0);
    EXPECT_EQ(prefs().getInt(keys::CQ16), 1);
    // Buying gives ownership only: gun 0 stays equipped and the button now offers to equip the new
    // one.
    EXPECT_EQ(prefs().getInt(keys::gun), 0);
    EXPECT_EQ(sprite(menu().SelectWeaponBtn), "btn_equip");
    EXPECT_EQ(menu().gunPrice->text, " ");
    EXPECT_EQ(menu().scoreText->text, "0");

    menu().GunSelection(2);
    menu().BuYorEquipGun();
    EXPECT_TRUE(active("NotEnoughCash"));
    EXPECT_EQ(prefs().getInt(keys::Carbine), 0);

    // Equipping the Carbine while the Sniper is equipped.
    prefs().setInt(keys::Carbine, 1);
    // Sets up a consistent state by hand: gun 3, the Sniper, is the one marked 2, and gun names it
    // too.
    prefs().setInt(keys::Sniper, 2);
    prefs().setInt(keys::Revolver, 1);
    prefs().setInt(keys::gun, 3);
    menu().GunSelection(2);
    menu().BuYorEquipGun();
    EXPECT_EQ(prefs().getInt(keys::gun), 2);
    EXPECT_EQ(prefs().getInt(keys::Carbine), 2);
    // The gun that was equipped drops back to owned, so a single gun is left with the value 2.
    EXPECT_EQ(prefs().getInt(keys::Sniper), 1);
    EXPECT_EQ(sprite(menu().SelectWeaponBtn), "btn_equipped");
    EXPECT_EQ(sprite(menu().GunsChangeButtons[2]), "btn_gun_selected");
    EXPECT_EQ(sprite(menu().GunsChangeButtons[3]), "btn_gun_normal");

    // The equipped gun's button changes nothing.
    auto before = prefs().all().size();
    // Neither the equipped number nor the count of stored entries may change, so the press adds no
    // key.
    menu().BuYorEquipGun();
    EXPECT_EQ(prefs().getInt(keys::gun), 2);
    EXPECT_EQ(prefs().all().size(), before);
}

TEST_F(MenuTest, CannonShopBuysWithExactGemsRefusesTooFewAndSelectsOwnedCannons) {
    int price = 0;
    start([&](PrefsStore& p) {
        // Cannon 0 is free and has no price entry, so cannon 3 is priced at index 2.
        price = Content::get().cannonPrices[2];
        p.setInt(keys::Gems, price);
    });
    menu().CanonSelect(3);
    EXPECT_TRUE(menu().lockImage->activeSelf());
    EXPECT_EQ(menu().canonPriceText->text, std::to_string(price));
    EXPECT_EQ(sprite(menu().canonSelected), "btn_locked");
    menu().BuyNewCanonAndSelect();
    EXPECT_EQ(prefs().getInt(keys::Gems), 0);
    // Unlike a gun, a cannon is selected by the purchase itself, without a second press.
    EXPECT_EQ(prefs().getInt(keys::canonTex), 3);
    // Ownership is stored as text under the button's name, and the owned value is that name
    // followed by 1.
    EXPECT_EQ(prefs().getString("Cannon3Btn"), "Cannon3Btn1");
    EXPECT_FALSE(menu().lockImage->activeSelf());
    EXPECT_EQ(sprite(menu().canonSelected), "btn_selected");
    EXPECT_EQ(sprite(menu().CannonsTextures[3]), "cannon_card_unlocked");
    EXPECT_EQ(menu().gemsTextCannonSelect->text, "0");

    menu().CanonSelect(4);
    menu().BuyNewCanonAndSelect();
    EXPECT_TRUE(active("NotEnoughGems"));
    EXPECT_EQ(prefs().getInt(keys::canonTex), 3);
    EXPECT_FALSE(prefs().hasKey("Cannon4Btn"));

    // Cannon 0 needs no purchase; an owned cannon is selected for free.
    menu().CanonSelect(0);
    menu().SelectBtnCanon(0);
    EXPECT_EQ(sprite(menu().canonSelected), "btn_select");
    // Gems are at 0 by now, so this press and the one for cannon 3 below succeed only because
    // nothing is charged for a cannon already owned.
    menu().BuyNewCanonAndSelect();
    EXPECT_EQ(prefs().getInt(keys::canonTex), 0);
    menu().CanonSelect(3);
    menu().BuyNewCanonAndSelect();
    EXPECT_EQ(prefs().getInt(keys::canonTex), 3);
    EXPECT_EQ(prefs().getInt(keys::Gems), 0);

    // Out of range does nothing to the look.
    menu().SelectBtnCanon(20);
    EXPECT_EQ(sprite(menu().canonSelected), "btn_selected");
}

// Through the buttons, as a player touches them: each cannon button both shows its cannon and
// gives the action button its look, and a locked cannon must keep the locked look.
TEST_F(MenuTest, CannonButtonsKeepTheLockedLookAndOneFrameFollowsTheSelectedCannon) {
    start([](PrefsStore& p) {
        p.setString("Cannon2Btn", "Cannon2Btn1");
        p.setString("Cannon5Btn", "Cannon5Btn1");
        p.setInt(keys::canonTex, 5);
        // Enough to buy cannon 3 near the end of the test; its price must stay at or below this
        // amount for the last press to work.
        p.setInt(keys::Gems, 1000);
    });
    auto press = [&](const std::string& path) {
        ASSERT_TRUE(active(path)) << path;
        button(path)->click();
        runner->frames(1);
    };
    // Finds which cannon the selected frame sits on by comparing its anchored position with that
    // of each cannon card, and returns the card's index, or -1 when none matches. The comparison
    // is exact, so the frame must be given the very position of the card.
    auto frameAt = [&] {
        GameObject* content = find("CannonShopPage/CannonList/Content");
        int frames = 0;
        glm::vec2 at{0.f};
        for (Transform* c : content->transform.children())
            if (c->gameObject()->getComponent<SelectedCannonFrame>()) {
                ++frames;
                at = c->gameObject()->getComponent<RectTransform>()->anchoredPosition;
            }
        EXPECT_EQ(frames, 1) << "one selected frame in the list";
        for (size_t k = 0; k < menu().CannonsTextures.size(); ++k)
            if (menu().CannonsTextures[k]->gameObject()->getComponent<RectTransform>()->anchoredPosition == at)
                return static_cast<int>(k);
        return -1;
    };
    press("MenuPanel/CannonShop");
    EXPECT_EQ(frameAt(), 5);

    press("Cannon3Btn");
    EXPECT_EQ(sprite(menu().canonSelected), "btn_locked") << "a locked cannon's button never says select";
    EXPECT_EQ(menu().canonPriceText->text, std::to_string(Content::get().cannonPrices[2]));
    press("Cannon2Btn");
    EXPECT_EQ(sprite(menu().canonSelected), "btn_select");
    EXPECT_EQ(frameAt(), 5) << "showing a cannon does not select it";
    press("CanonSelected");
    EXPECT_EQ(sprite(menu().canonSelected), "btn_selected");
    EXPECT_EQ(frameAt(), 2);
    // Showing the locked cannon and then pressing the action button buys and selects it in one go,
    // and the frame moves along.
    press("Cannon3Btn");
    press("CanonSelected");
    EXPECT_EQ(prefs().getInt(keys::canonTex), 3);
    EXPECT_EQ(frameAt(), 3);
}

// The stored text must match the owned value in full. "Cannon7Btn11" begins with the owned value
// but doesn't count, and cannon 0 is unlocked with no entry at all.
TEST_F(MenuTest, OwnershipEntriesMarkTheCannonButtonsAtStart) {
    start([](PrefsStore& p) {
        p.setString("Cannon5Btn", "Cannon5Btn1");
        p.setString("Cannon6Btn", "Cannon6Btn");    // not the owned value
        p.setString("Cannon7Btn", "Cannon7Btn11");  // nor this
    });
    for (int k : {0, 5}) EXPECT_EQ(sprite(menu().CannonsTextures[static_cast<size_t>(k)]), "cannon_card_unlocked") << k;
    for (int k : {1, 6, 7, 19})
        EXPECT_EQ(sprite(menu().CannonsTextures[static_cast<size_t>(k)]), "cannon_card_locked") << k;
}

TEST_F(MenuTest, HostileStoredValuesAreBoundedAndLoggedOnce) {
    start([](PrefsStore& p) {
        p.setInt(keys::canonTex, 99);
        p.setInt(keys::gun, -5);
        p.setInt(keys::Score, INT_MAX - 50);
        p.setInt(keys::Gems, INT_MAX);
    });
    // An index outside the list falls back to item 0 in the store as well as on screen, and the
    // log names the rejected value.
    EXPECT_EQ(prefs().getInt(keys::canonTex), 0);
    EXPECT_EQ(prefs().getInt(keys::gun), 0);
    EXPECT_EQ(prefs().getInt(keys::Revolver), 2);
    EXPECT_EQ(menu().canonImage->sprite, "cannon_0");
    EXPECT_TRUE(menu().GunsPics[0]->gameObject()->activeSelf());
    EXPECT_TRUE(Log::contains("stored canonTex 99"));
    EXPECT_TRUE(Log::contains("stored gun -5"));

    // INT_MAX - 50 plus 200 doesn't fit in an int, and signed overflow is undefined in C++. The
    // balance must stop at INT_MAX instead.
    menu().GiveFreeCash(200);
    EXPECT_EQ(prefs().getInt(keys::Score), INT_MAX);
    EXPECT_TRUE(active("SuccessfullyWatchAdPanelCoins"));
    menu().GiveFreeGems(5);
    EXPECT_EQ(prefs().getInt(keys::Gems), INT_MAX);
    EXPECT_TRUE(active("SuccessfullyWatchAdPanelGems"));
    runner->frames(1);
    EXPECT_EQ(menu().scoreText->text, std::to_string(INT_MAX));

    // A negative payout cannot take a balance below 0.
    prefs().setInt(keys::Score, 10);
    // 10 - 500 would be -490; the balance stops at 0.
    menu().GiveFreeCash(-500);
    EXPECT_EQ(prefs().getInt(keys::Score), 0);
}

TEST_F(MenuTest, AShortPriceListLeavesTheItemUnbuyable) {
    start([](PrefsStore& p) {
        p.setInt(keys::Score, 1'000'000);
        p.setInt(keys::Gems, 1'000'000);
    });
    // Shortens the menu's own list after start-up, leaving a price for gun 1 alone. Gun 3 would
    // need index 2, and a missing price must not be taken as free even with a million coins at
    // hand.
    menu().WeaponUnLockPrice.resize(1);
    menu().GunSelection(3);
    EXPECT_EQ(menu().gunPrice->text, " ");
    menu().BuYorEquipGun();
    EXPECT_EQ(prefs().getInt(keys::Sniper), 0);
    EXPECT_EQ(prefs().getInt(keys::Score), 1'000'000);
    EXPECT_TRUE(Log::contains("no price for gun 3"));

    // Five prices cover cannons 1 to 5, while cannon 19 would need index 18.
    menu().CanonUnlockPrice.resize(5);
    menu().CanonSelect(19);
    menu().BuyNewCanonAndSelect();
    EXPECT_EQ(prefs().getInt(keys::canonTex), 0);
    EXPECT_EQ(prefs().getInt(keys::Gems), 1'000'000);
    EXPECT_TRUE(Log::contains("no price for cannon 19"));
}

TEST_F(MenuTest, BackKeyShowsTheExitPanelAndOnlyTheConfirmQuits) {
    start();
    // The second press comes while the panel is already open: it must neither close the panel nor
    // quit.
    for (int i = 0; i < 2; ++i) {
        runner->queueInput([] { Input::pressKey("Escape"); });
        runner->frames(1);
        EXPECT_TRUE(active("ExitPanel"));
    }
    EXPECT_FALSE(Application::quitRequested());
    button("ExitPanel/No")->click();
    EXPECT_FALSE(active("ExitPanel"));
    EXPECT_FALSE(Application::quitRequested());
    menu().ShowExitPanel();
    button("ExitPanel/Yes")->click();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuTest, StoreLinksCarryTheIdsEncoded) {
    start();
    // A copy is changed and then put in place of the loaded content. It happens after start(), so
    // the links show that the ids are read when the menu opens them.
    Content c = Content::get();
    c.storeUrl = "https://store.example";
    c.packageId = "com.ringshot.game";
    c.developerId = "Ringshot Studio&x=1";
    Content::set(c);
    menu().RateUs();
    menu().MoreGames();
    ASSERT_EQ(Application::openedLinks().size(), 2u);
    EXPECT_EQ(Application::openedLinks()[0], "https://store.example/store/apps/details?id=com.ringshot.game");
    // A space becomes %20, & becomes %26 and = becomes %3D. Left as it is, the & would end the id
    // and begin another query parameter.
    EXPECT_EQ(Application::openedLinks()[1], "https://store.example/store/apps/dev?id=Ringshot%20Studio%26x%3D1");
}

TEST_F(MenuTest, RewardedOffersWithoutNetworkOrAdShowTheirNotice) {
    start();
    // The connection is checked before the ad, so the same call shows a different notice once this
    // flag is true.
    AdsManager::isNetConnected = false;
    menu().ShowRewardedVideoAd();
    EXPECT_TRUE(active("InternetNotConnected"));
    AdsManager::isNetConnected = true;
    menu().ShowRewardedVideoAd();
    EXPECT_TRUE(active("NoAdAvailablePanel"));
    EXPECT_TRUE(Log::contains("no ad available"));
    EXPECT_TRUE(services::worldRecord()["adsShown"].empty());
}

TEST_F(MenuTest, LevelListsScrollToTheLastLevelPlayedHalfASecondAfterTheyOpen) {
    start([](PrefsStore& p) {
        p.setInt(keys::SceneJump, 2);
        p.setInt(keys::Level1, 12);
        p.setInt(keys::Level, 25);
    });
    ASSERT_TRUE(OnLevelSelectGame::instance);
    EXPECT_FLOAT_EQ(menu().ShootingRangeScrollBar->value, 0.f);  // one range level unlocked
    // Half a second is 30 frames; 35 leaves a small margin for the delayed scroll to have
    // happened.
    runner->frames(35);
    EXPECT_FLOAT_EQ(menu().ShootingRangeScrollBar->value, 0.96f);
    EXPECT_FLOAT_EQ(menu().CannonScrollBar->value, 0.98f);
    // 0.96 lies just beyond 0.95, where the shared list still keeps its right arrow on.
    EXPECT_FALSE(menu().RightArrowButton->interactable);
}

TEST_F(MenuTest, APanelKeepsTheTapFromTheButtonsItCovers) {
    struct Case {
        const char* what;
        int sceneJump;
        std::function<void()> open;  // shows the panel
        glm::vec2 at;                // on the panel, off its own buttons
        const char* covered;         // a button under that point
        const char* opens;           // what the covered button would show
    };
    // The open functions look up the menu and its buttons when called, so this table can be built
    // before the first start().
    const Case cases[] = {
        {"exit panel over Play",
         0,
         [this] { menu().ShowExitPanel(); },
         {960, 680},
         "MenuPanel/Play",
         "ModeSelectionPanel"},
        {"notice over Play",
         0,
         [this] { menu().InternetConnenctedCheck(); },
         {960, 680},
         "MenuPanel/Play",
         "ModeSelectionPanel"},
        {"settings over the gun shop button",
         0,
         [this] { button("MenuPanel/Settings")->click(); },
         {630, 460},
         "MenuPanel/GunShop",
         "GunShopPage"},
        // Back from a won range level: the gap between two level buttons, over the gun shop button.
        {"level selection after Next", 2, [] {}, {540, 460}, "MenuPanel/GunShop", "GunShopPage"},
        {"cannon shop over the level grid",
         1,
         [this] { button("LevelSelectionPanel/Cannonbutton")->click(); },
         {680, 630},
         "CannonLevelList/Content/CannonLevel2",
         "LoadingPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start([&](PrefsStore& p) {
            p.setInt(keys::SceneJump, c.sceneJump);
            p.setInt(keys::FirstGame, 1);
            // Five unlocked levels, kept by the FirstGame mark above, make cannon level 2
            // pressable. Otherwise the tap could do nothing simply because the level is locked.
            p.setInt(keys::LevelUnlock, 5);
        });
        c.open();
        runner->frames(1);
        GameObject* covered = find(c.covered);
        ASSERT_TRUE(covered);
        // Proves that the point really lies on the covered button; without it the test would pass
        // for a point that misses both.
        ASSERT_TRUE(covered->getComponent<RectTransform>()->contains(c.at));
        EXPECT_FALSE(active(c.opens));
        // Null means that no button takes the tap: the panel on top stops the search before it
        // reaches the covered button.
        EXPECT_EQ(UiPointer::topmostAt(runner->engine().scenes(), c.at), nullptr);
        // Copied before the tap, so an action behind the panel that sends an event is noticed even
        // if it opens nothing.
        std::vector<std::string> events = AnalyticsClient::get().events();
        tap(c.at);
        EXPECT_FALSE(active(c.opens));
        EXPECT_EQ(AnalyticsClient::get().events(), events);
    }
}

TEST_F(MenuTest, CannonShopCoversThePageItOpensFromAndGoesBackThere) {
    struct Case {
        int sceneJump;
        const char* opener;
        const char* from;
        const char* other;
    };
    // Both openers lead to the same page, so Back has to return to the page it came from. The last
    // field checks that the other one doesn't appear.
    for (const Case& c : {Case{0, "MenuPanel/CannonShop", "MenuPanel", "LevelSelectionPanel"},
                          Case{1, "LevelSelectionPanel/Cannonbutton", "LevelSelectionPanel", "MenuPanel"}}) {
        SCOPED_TRACE(c.opener);
        start([&](PrefsStore& p) { p.setInt(keys::SceneJump, c.sceneJump); });
        button(c.opener)->click();
        EXPECT_TRUE(active("CannonShopPage"));
        EXPECT_FALSE(active(c.from));
        button("CannonShopPage/Back")->click();
        EXPECT_FALSE(active("CannonShopPage"));
        EXPECT_TRUE(active(c.from));
        EXPECT_FALSE(active(c.other));
    }
}

TEST_F(MenuTest, TapsWhileALevelLoadsStartNothingMore) {
    start([](PrefsStore& p) {
        p.setInt(keys::FirstGame1, 1);
        p.setInt(keys::LevelUnlock1, 5);
    });
    menu().SelectGameMode("IndoorMode");
    menu().OpenLevelSelection();
    runner->frames(1);
    // Positions are taken while the list is showing. The later taps land on the same spots after
    // the loading panel has come up.
    glm::vec2 first = centreOf("ShootingLevel3"), second = centreOf("ShootingLevel4");
    std::vector<std::string> starts;
    auto startEvents = [&] {
        // Keeps the level start events only, since the menu may send others.
        for (const std::string& e : AnalyticsClient::get().events())
            if (e.find("_Level_Start_") != std::string::npos) starts.push_back(e);
    };
    tap(first);
    ASSERT_TRUE(active("LoadingPanel"));
    // Each tap takes two frames, so all three are over after six, long before the 162 frames a
    // level needs to open.
    tap(first);
    tap(second);
    while (sceneName() == "MainMenu" && runner->framesRun() < 600) runner->frames(1);
    EXPECT_EQ(sceneName(), "IndoorShooting");
    startEvents();
    EXPECT_EQ(starts, std::vector<std::string>{"Shooting_Range_Level_Start_3"});
    // Still 3: the tap on level 4 must not replace the level that is being loaded.
    EXPECT_EQ(prefs().getInt(keys::Level1), 3);
}

}  // namespace
}  // namespace rs
