/*
 * Runs a tournament level on top of the shared shooting controller: start-up, pause and resume,
 * and the exits by restart, home, next level and skip. start() publishes the object through two
 * static references, and raycastfire uses Instance to record a win. The exits settle the outcome
 * and the stored progress first and finish by handing a scene request to leave().
 * raycastfire::isAdsTournament links the two sides: a win or a failure can raise it, and
 * ADsOnOddLevels() shows an interstitial only while it is set.
 */
#include "shooting/game_manager_outdoor.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/balance.h"
#include "core/enums.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "level/banner_steps.h"
#include "shooting/raycastfire.h"

namespace rs {

Ref<GameManagerOutdoor> GameManagerOutdoor::instance;
Ref<GameManagerOutdoor> GameManagerOutdoor::Instance;

const ShootingMode GameManagerOutdoor::kMode{
    .gameMode = GameModes::TournamentShooting,
    .timeOverEvent = "OutDoor_Shooting_Level_Fail_By_TimeOver",
    .ammoEvent = "InDoor_Shooting_Level_Fail_By_Ammo",  // the tournament reports an empty gun under the range's name
    .gameModeName = "Shooting Tournament",
    .layout = &tournamentLayout,
    .loadingBarOnRealTime = true,
    .failCallBarAdFreeAware = false,
    .backToMenuBarAdFreeAware = true,
    .nextLevelBarAdFreeAware = false,
    .sceneJumpAfterWin = 3,
};

GameManagerOutdoor::GameManagerOutdoor() : ShootingLevelController(kMode) { game_mode = kMode.gameModeName; }

// Each reference is cleared only while it still points here, so a controller that registered later
// keeps its place.
void GameManagerOutdoor::onDestroy() {
    ShootingLevelController::onDestroy();
    if (instance.get() == this) instance.reset();
    if (Instance.get() == this) Instance.reset();
}

// A plain start-up, no waits and no robots.
void GameManagerOutdoor::start() {
    hideMediumAndFacebookBanners();
    if (auto* ads = AdsManager::Instance.get()) ads->ShowAdaptiveBanner();
    Instance = this;
    // The flag is static and outlives the scene, so it is cleared before the new level can act on
    // the last one's result.
    raycastfire::isAdsTournament = false;
    Time::setTimeScale(1.f);
    resetHitList();
    if (loadingPanel) loadingPanel->setActive(false);
    // raycastfire adds each hit to this stored score and tests the total against the win row, so
    // points left from an earlier level would count towards this one.
    Prefs::setInt(keys::playerScore, 0);
    instance = this;
    LevelLoading();
    if (musicSource) musicSource->volume = Prefs::getFloat(keys::Music);
    // The last level has no successor, and skiplevel() would move the stored level past it.
    if (level() == play().levels && skipLevelBtn) skipLevelBtn->setActive(false);
}

// Raises the flag on even levels, while the tournament's win table raises it on odd ones: level 4
// sets it on a failure, level 5 on a win.
void GameManagerOutdoor::LevelFailAdsAvailabilityCheck() {
    if (level() % 2 == 0) raycastfire::isAdsTournament = true;
}

void GameManagerOutdoor::Pause() {
    if (auto* ads = AdsManager::Instance.get()) ads->HideBanner();
    showPanelBanner();
    ShowAdMobUnity();
    adaptiveBarStep(false);
    // The scale is global and stays at 0 until Resume(), Restart(), Home() or skiplevel() sets it
    // back to 1.
    Time::setTimeScale(0.f);
}

void GameManagerOutdoor::Resume() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowAdaptiveBanner();
    hideMediumAndFacebookBanners();
    Time::setTimeScale(1.f);
}

void GameManagerOutdoor::Restart() {
    ++deaths;
    auto* rf = raycastfire::instance.get();
    if (rf) rf->ADsOnOddLevels();
    if (FirebaseManager::Instance) FirebaseManager::Instance->LogCustomEvent(play().eventMode, "Level_Start", level());
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
        // The first call acts on a flag that a win has left; this one acts on a flag the check
        // above may just have raised.
        if (rf) rf->ADsOnOddLevels();
    }
    // The unlock test comes before the time-speed step here, and the doubled-reward panel stays.
    unlockNextIfWonAtTop();
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    hideLevelComplete();
    leave({.scene = play().scene, .interstitial = true});
}

void GameManagerOutdoor::Home() {
    Time::setTimeScale(1.f);
    if (auto* rf = raycastfire::instance.get()) rf->ADsOnOddLevels();
    if (anyFailOrPausePanel()) {
        LevelFailAdsAvailabilityCheck();
        state = LevelPlayState::Lost;
    }
    unlockNextIfWonAtTop();
    Prefs::setInt(keys::SceneJump, 5);
    hideLevelComplete();
    leave({.scene = scenes::MainMenu, .barAdFreeAware = true});
}

void GameManagerOutdoor::NextLevelMainMenu() {
    if (auto* rf = raycastfire::instance.get()) rf->ADsOnOddLevels();
    state = LevelPlayState::Won;
    // The tournament moves the stored level on as well.
    const PlayMode& m = play();
    // Progress moves only from the highest unlocked level. With level 6 played and 6 unlocked both
    // values become 7; replaying 3 changes neither.
    if (level() == Prefs::getInt(m.unlockKey)) {
        Prefs::setInt(m.levelKey, addSaturated(Prefs::getInt(m.levelKey), 1));
        Prefs::setInt(m.unlockKey, addSaturated(Prefs::getInt(m.unlockKey), 1));
    }
    Prefs::setInt(keys::SceneJump, kMode.sceneJumpAfterWin);
    hideLevelComplete();
    leave({.scene = scenes::MainMenu, .barAdFreeAware = kMode.nextLevelBarAdFreeAware});
}

void GameManagerOutdoor::skiplevel() {
    ++deaths;
    // leave() loads the same scene again, so the stored level has to move on before that.
    Prefs::setInt(play().levelKey, addSaturated(Prefs::getInt(play().levelKey), 1));
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
    }
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    // Skipping from a won top level unlocks one more before the unconditional step.
    unlockNextIfWonAtTop();
    raiseUnlockCountOnSkip(play().unlockKey, play().levels);
    leave({.scene = play().scene});
}

void GameManagerOutdoor::Give2xCash() {
    payDoubledCoins();
    if (get2xGemsButton) get2xGemsButton->setActive(false);
    OkButton();
    if (Restartbutton) Restartbutton->setActive(true);
    auto* rf = raycastfire::instance.get();
    if (rf && rf->DoubleCoinsCashPanel) rf->DoubleCoinsCashPanel->setActive(false);
    // Goes back through raycastfire to fill in the coin text and show the level-complete panel
    // with its stars again.
    if (rf) rf->LevelCompletePanel();
}

void GameManagerOutdoor::bind(ClassBinder<GameManagerOutdoor>& b) { bindLevelController(b); }

}  // namespace rs
