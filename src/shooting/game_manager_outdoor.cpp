#include "shooting/game_manager_outdoor.h"

#include "ads/ads_manager.h"
#include "ads/banner_steps.h"
#include "ads/firebase_manager.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "shooting/raycastfire.h"

namespace rs {

Ref<GameManagerOutdoor> GameManagerOutdoor::instance;
Ref<GameManagerOutdoor> GameManagerOutdoor::Instance;

const ShootingMode GameManagerOutdoor::kMode{
    scenes::OutdoorShooting,
    keys::Level2,
    keys::LevelUnlock2,
    "Shooting_Tournament",
    "OutDoor_Shooting_Level_Fail_By_TimeOver",
    "InDoor_Shooting_Level_Fail_By_Ammo",  // the tournament reports an empty gun under the range's name
    "Shooting Tournament",
    &tournamentLayout,
    /*loadingBarOnRealTime=*/true,
    /*failCallBarAdFreeAware=*/false,
};

GameManagerOutdoor::GameManagerOutdoor() : ShootingLevelController(kMode) { game_mode = kMode.gameModeName; }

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
    raycastfire::isAdsTournament = false;
    Time::setTimeScale(1.f);
    resetHitList();
    if (loadingPanel) loadingPanel->setActive(false);
    Prefs::setInt(keys::playerScore, 0);
    instance = this;
    LevelLoading();
    if (musicSource) musicSource->volume = Prefs::getFloat(keys::Music);
    if (level() == 15 && skipLevelBtn) skipLevelBtn->setActive(false);
}

void GameManagerOutdoor::LevelFailAdsAvailabilityCheck() {
    if (level() % 2 == 0) raycastfire::isAdsTournament = true;
}

void GameManagerOutdoor::Pause() {
    if (auto* ads = AdsManager::Instance.get()) ads->HideBanner();
    showPanelBanner();
    ShowAdMobUnity();
    adaptiveBarStep(false);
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
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->LogCustomEvent("Shooting_Tournament", "Level_Start", level());
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
        if (rf) rf->ADsOnOddLevels();
    }
    // The unlock test comes before the time-speed step here.
    if (levelCompleteShown() && level() == Prefs::getInt(keys::LevelUnlock2))
        Prefs::setInt(keys::LevelUnlock2, Prefs::getInt(keys::LevelUnlock2) + 1);
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    if (rf && rf->levelComplete) rf->levelComplete->setActive(false);
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(false);
    ShowAdMobUnity();
    startRoutine(LoadingScreen(scenes::OutdoorShooting));
}

void GameManagerOutdoor::Home() {
    Time::setTimeScale(1.f);
    auto* rf = raycastfire::instance.get();
    if (rf) rf->ADsOnOddLevels();
    if (anyFailOrPausePanel()) {
        LevelFailAdsAvailabilityCheck();
        state = LevelPlayState::Lost;
    }
    if (levelCompleteShown() && level() == Prefs::getInt(keys::LevelUnlock2))
        Prefs::setInt(keys::LevelUnlock2, Prefs::getInt(keys::LevelUnlock2) + 1);
    Prefs::setInt(keys::SceneJump, 5);
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(true);
    if (rf && rf->levelComplete) rf->levelComplete->setActive(false);
    startRoutine(LoadingScreen(scenes::MainMenu));
}

void GameManagerOutdoor::BackToMainMenu() {
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(true);
    startRoutine(LoadingScreen(scenes::MainMenu));
}

void GameManagerOutdoor::NextLevelMainMenu() {
    auto* rf = raycastfire::instance.get();
    if (rf) rf->ADsOnOddLevels();
    state = LevelPlayState::Won;
    if (level() == Prefs::getInt(keys::LevelUnlock2)) {
        Prefs::setInt(keys::Level2, Prefs::getInt(keys::Level2) + 1);
        Prefs::setInt(keys::LevelUnlock2, Prefs::getInt(keys::LevelUnlock2) + 1);
    }
    Prefs::setInt(keys::SceneJump, 3);
    if (rf && rf->levelComplete) rf->levelComplete->setActive(false);
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(false);
    startRoutine(LoadingScreen(scenes::MainMenu));
}

void GameManagerOutdoor::skiplevel() {
    ++deaths;
    Prefs::setInt(keys::Level2, Prefs::getInt(keys::Level2) + 1);
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
    }
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    if (levelCompleteShown() && level() == Prefs::getInt(keys::LevelUnlock2))
        Prefs::setInt(keys::LevelUnlock2, Prefs::getInt(keys::LevelUnlock2) + 1);
    Prefs::setInt(keys::LevelUnlock2, Prefs::getInt(keys::LevelUnlock2) + 1);
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(false);
    startRoutine(LoadingScreen(scenes::OutdoorShooting));
}

void GameManagerOutdoor::Give2xCash() {
    int c = beginDoubleCoins();
    startRoutine(AddTotalCoinsText(c, 2 * c));
    if (get2xGemsButton) get2xGemsButton->setActive(false);
    OkButton();
    if (Restartbutton) Restartbutton->setActive(true);
    auto* rf = raycastfire::instance.get();
    if (rf && rf->DoubleCoinsCashPanel) rf->DoubleCoinsCashPanel->setActive(false);
    if (rf) rf->LevelCompletePanel();
}

void GameManagerOutdoor::bind(ClassBinder<GameManagerOutdoor>& b) { bindLevelController(b); }

}  // namespace rs
