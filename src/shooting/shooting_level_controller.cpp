/*
 * Runs a timed shooting level from placing its layout to leaving its scene. LevelLoading looks up
 * the row for the stored level number and sets the clock; update counts it down until time or
 * ammunition runs out, which latches isTimeOver and leads to the fail panel. A win is not kept
 * here but read from the complete panel that raycastfire holds. Leaving goes through leave, which
 * shows the loading panel; update fills its bar, and LoadingScreen waits for that bar before it
 * loads the next scene. Values that differ between modes come from mode_ and play_.
 */
#include "shooting/shooting_level_controller.h"

#include <cmath>
#include <cstdio>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/balance.h"
#include "core/clock_text.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/log.h"
#include "engine/scene_load.h"
#include "engine/time.h"
#include "kit/weapon_selector.h"
#include "level/back_key.h"
#include "level/banner_steps.h"
#include "level/double_reward.h"
#include "level/level_comp_enable.h"
#include "shooting/raycastfire.h"

namespace rs {

// Read from the preferences on each call and not cached, so the result changes as soon as the
// stored level is rewritten, even while the old level is still on screen.
int ShootingLevelController::level() const { return Prefs::getInt(play_.levelKey); }

void ShootingLevelController::logLevelEvent(const char* name) const {
    const int n = level();
    // The row lookup serves only as a validity test here, so a stored number outside the table
    // can't produce an event name.
    if (!mode_.layout(n)) {
        Log::warnOnce(std::string("event-level:") + name,
                      std::string(play_.levelKey) + " = " + std::to_string(n) + " is no level: no " + name + " event");
        return;
    }
    if (FirebaseManager::Instance) FirebaseManager::Instance->LogCustomEvent(name + std::to_string(n));
}

// The rs:: prefix is needed: unqualified, the name would find this member and call itself without
// end.
std::string ShootingLevelController::clockText(float secondsLeft) { return rs::clockText(secondsLeft); }

void ShootingLevelController::adaptiveBarStep(bool adFreeAware) { rs::adaptiveBarStep(bannerAdBar.get(), adFreeAware); }

void ShootingLevelController::resetHitList() {
    for (auto& t : HitScoreText)
        if (t) t->text.assign(1, '-');  // not = "-": g++ 12 warns falsely (-Wrestrict)
}

GameObject* ShootingLevelController::placeLayout(int levelsEntry, int spawnEntry) {
    // Both indices are checked before the casts to size_t, where a negative value would turn into
    // a huge one. An empty spawn reference is refused as well, since its transform is read below.
    if (levelsEntry < 0 || levelsEntry >= static_cast<int>(Levels.size()) || spawnEntry < 0 ||
        spawnEntry >= static_cast<int>(SpawnPoint.size()) || !SpawnPoint[static_cast<size_t>(spawnEntry)]) {
        Log::warnOnce("layout", gameObject()->name + ": no layout " + std::to_string(levelsEntry) + " at spawn point " +
                                    std::to_string(spawnEntry) + "; nothing placed");
        return nullptr;
    }
    Transform& at = SpawnPoint[static_cast<size_t>(spawnEntry)]->transform;
    return instantiate(*gameObject()->scene(), Levels[static_cast<size_t>(levelsEntry)], at.position(), at.rotation());
}

void ShootingLevelController::LevelLoading() {
    int n = level();
    const LayoutRow* row = mode_.layout(n);
    // Without a row the method returns before touching timer, which keeps its initial 25 s, and
    // onLayoutPlaced is not called.
    if (!row) {
        Log::warnOnce("level-row", std::string(play_.levelKey) + " = " + std::to_string(n) +
                                       " has no level row; the clock starts at 25 s and the level cannot be won");
        return;
    }
    timer = levelTime = row->levelTime;
    if (requiredScoreText) requiredScoreText->text = row->requiredScoreText;
    if (fillImageTopBar) fillImageTopBar->fillAmount = row->topBarFill;
    // A negative entry marks a row with no layout to place. The clock, texts and bar are still
    // set, and onLayoutPlaced still runs.
    if (row->levelsEntry >= 0) placeLayout(row->levelsEntry, row->spawnPointEntry);
    onLayoutPlaced(n);
}

void ShootingLevelController::update() {
    if (Input::getKeyDown(Input::kBackKey) || Input::getKeyDown(action::kPause)) backKey();
    // 1. The loading bar fills in 3 s while the loading panel shows.
    if (loadingPanel && loadingPanel->activeSelf() && loadingBar && loadingBar->fillAmount <= 1.f) {
        // On game time the range's bar would stand still when leaving from a paused level.
        float dt =
            mode_.loadingBarOnRealTime || Time::timeScale() == 0.f ? Time::unscaledDeltaTime() : Time::deltaTime();
        // A frame of 0.03 s adds 0.01. The test above precedes the addition, so the last step may
        // take the fill slightly past 1. This block must stay ahead of the isTimeOver return, or
        // the bar would stop after a fail and LoadingScreen would keep waiting.
        loadingBar->fillAmount += dt / 3.f;
    }
    // 2. Play statistics.
    secondsElapsed += Time::deltaTime();
    // 3. The level has ended: no clock, no fail test.
    if (isTimeOver) return;
    // Time is tested before ammunition, so when both run out in the same frame only the time-over
    // event is sent. Each branch sets isTimeOver, which keeps later frames from reporting the fail
    // again.
    if (timer <= 0.5f) {
        // 4. Time over. The cause is reported before the panel reports the fail.
        Time::setTimeScale(0.f);
        logLevelEvent(mode_.timeOverEvent);
        if (LevelFailPanel) LevelFailPanel->setActive(true);
        adaptiveBarStep(false);
        state = LevelPlayState::Lost;
        panelBannerStep();
        isTimeOver = true;
    } else if (weaponselector::instance && weaponselector::instance->currentammo <= 0) {
        // 5. The gun is empty.
        invoke("LevelFailCall", 1.f, [this] { LevelFailCall(); });
        // The event goes out at once, while the panel follows a second later through
        // LevelFailCall, which therefore logs nothing itself.
        logLevelEvent(mode_.ammoEvent);
        isTimeOver = true;
    }
    // 6.-8. The clock, also in the frame that ended the level.
    timer -= Time::deltaTime();
    // These two are split from the unrounded time, so they can differ from the shown text: at 59.6
    // s they hold 0 and 59.6 while the clock reads "01:00".
    minutes = std::floor(timer / 60.f);
    seconds = std::fmod(timer, 60.f);
    if (timerText) {
        timerText->text = clockText(timer);
        if (timer <= 10.f) timerText->color = Color::red();
    }
}

void ShootingLevelController::pauseButton() {
    if (pausePanel) pausePanel->setActive(true);
    Pause();
}

void ShootingLevelController::resumeButton() {
    if (pausePanel) pausePanel->setActive(false);
    Resume();
}

// The back key (level/back_key.h): over a result, an offer or the loading screen it does nothing.
void ShootingLevelController::backKey() {
    // Without a raycastfire its four panels are passed as empty references, so the list keeps its
    // shape and the fail and loading panels are still considered.
    auto* rf = raycastfire::instance.get();
    levelBackKey(
        {rf ? rf->levelComplete : Ref<GameObject>(), rf ? rf->DoubleCoinsCashPanel : Ref<GameObject>(),
         rf ? rf->removeAdsPanel : Ref<GameObject>(), rf ? rf->successPanel : Ref<GameObject>(), LevelFailPanel,
         loadingPanel},
        pausePanel, [this] { pauseButton(); }, [this] { resumeButton(); });
}

// Second half of the empty-gun fail, run by the delayed call that update queues. Until then game
// time keeps running and state is not yet Lost; leave cancels the call if the player goes first.
void ShootingLevelController::LevelFailCall() {
    Time::setTimeScale(0.f);
    state = LevelPlayState::Lost;
    if (LevelFailPanel) LevelFailPanel->setActive(true);
    adaptiveBarStep(mode_.failCallBarAdFreeAware);
    panelBannerStep();
}

void ShootingLevelController::ShowADMob() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}
void ShootingLevelController::ShowAdMobUnity() { ShowADMob(); }

void ShootingLevelController::ShowRewardedVideoAd() {
    auto* ads = AdsManager::Instance.get();
    if (!AdsManager::isNetConnected) {
        hideMediumAndFacebookBanners();
        if (internetNotConnected) internetNotConnected->setActive(true);
        return;
    }
    // One loaded network is enough; which of them plays is left to ShowRewardedAdPriority. With
    // none loaded, the banners are hidden before the notice opens, as in the offline case.
    if (ads && (ads->IsAdmobRewardedVideoLoaded() || ads->IsFacebookRewardedVideoLoaded() ||
                ads->IsUnityRewardedVideoLoaded())) {
        ads->ShowRewardedAdPriority();
        return;
    }
    hideMediumAndFacebookBanners();
    if (noAdAvailablePanel) noAdAvailablePanel->setActive(true);
}

void ShootingLevelController::InternetConnenctedCheck() {
    if (AdsManager::isNetConnected) return;
    hideMediumAndFacebookBanners();
    if (internetNotConnected) internetNotConnected->setActive(true);
}

void ShootingLevelController::OkButton() {
    auto* rf = raycastfire::instance.get();
    // The notice may have been opened from the remove-ads offer. While that panel is still up, the
    // banner stays away.
    if (rf && rf->removeAdsPanel && rf->removeAdsPanel->activeSelf()) return;
    showPanelBanner();
}

void ShootingLevelController::payDoubledCoins() {
    isDoubleCoins = true;
    auto* rf = raycastfire::instance.get();
    payDoubledReward(*this, rf ? rf->levelCompleteCashText : nullptr, keys::Score);
}

// Counts watched rewards in the preferences, so progress outlasts the level. Stored values 0 to 3
// move up by one and show "1/5" to "4/5"; the call that finds 4 is the fifth reward, which removes
// the banners, swaps the offer for the success panel and resets the count to 0.
void ShootingLevelController::RemoveAdsOnWatchAds() {
    if (!Prefs::hasKey(keys::WatchAds)) Prefs::setInt(keys::WatchAds, 0);
    int w = Prefs::getInt(keys::WatchAds);
    auto* rf = raycastfire::instance.get();
    if (w <= 3) {
        Prefs::setInt(keys::WatchAds, w + 1);
        if (rf && rf->noOfAdsLeft) rf->noOfAdsLeft->text = std::to_string(w + 1) + "/5";
    } else if (w == 4) {
        Prefs::setInt(keys::WatchAds, 4);
        if (bannerAdBar) bannerAdBar->setActive(false);
        if (auto* ads = AdsManager::Instance.get()) {
            ads->SaveDate();
            ads->HideBanner();
            ads->HideAdaptiveBanner();
            ads->DestroyBanner();
            ads->DestroyAdaptiveBanner();
            ads->HideFacebookBanner();
        }
        AdsManager::isAdsRemovedByReward = true;
        if (LevelCompleteAdBar && LevelCompleteAdBar->bannerAdBar) LevelCompleteAdBar->bannerAdBar->setActive(false);
        if (rf && rf->removeAdsPanel) rf->removeAdsPanel->setActive(false);
        if (rf && rf->successPanel) rf->successPanel->setActive(true);
        Prefs::setInt(keys::WatchAds, 0);
        Log::info("Ads Are Removed For 24 Hours");
    }
}

// The scene name is taken by value because the coroutine outlives the call that started it; a
// reference into the LeaveDef would dangle after the first wait. From an empty bar the wait lasts
// about 2.7 s, as 0.9 of a 3 s fill, and with no bar it ends at once.
Routine ShootingLevelController::LoadingScreen(std::string level) {
    WaitUntil barFull = waitUntil([this] { return !loadingBar || loadingBar->fillAmount > 0.9f; });
    co_await barFull;
    if (raycastfire::instance) raycastfire::instance->ConfetiDestroy();
    asyncOperation = Engine::current().scenes().loadAsync(level);
    // Holds the loaded scene back, so the switch happens under activateWhenReady and not as soon
    // as loading finishes.
    asyncOperation->allowSceneActivation = false;
    co_await activateWhenReady(asyncOperation);
}

void ShootingLevelController::leave(const LeaveDef& def) {
    // An empty gun's fail still to come belongs to the level being left (after a skip "Level"
    // already names the next one): it must not open the panel and report a fail behind the loading screen.
    cancelInvoke("LevelFailCall");
    // The panel has to be active for update to fill the bar that LoadingScreen waits on.
    if (loadingPanel) loadingPanel->setActive(true);
    adaptiveBarStep(def.barAdFreeAware);
    if (def.interstitial) ShowAdMobUnity();
    startRoutine(LoadingScreen(def.scene));
}

void ShootingLevelController::BackToMainMenu() {
    leave({.scene = scenes::MainMenu, .barAdFreeAware = mode_.backToMenuBarAdFreeAware});
}

// Call this before hideLevelComplete and before the stored level changes, since it depends on
// both. With level 5 won and 5 as the highest unlocked, the key becomes 6; replaying level 3
// leaves it alone, and so does a second call, because 5 no longer equals 6. The addition
// saturates, so the largest value can't wrap around.
void ShootingLevelController::unlockNextIfWonAtTop() {
    if (levelCompleteShown() && level() == Prefs::getInt(play_.unlockKey))
        Prefs::setInt(play_.unlockKey, addSaturated(Prefs::getInt(play_.unlockKey), 1));
}

void ShootingLevelController::hideLevelComplete() {
    auto* rf = raycastfire::instance.get();
    if (rf && rf->levelComplete) rf->levelComplete->setActive(false);
}

bool ShootingLevelController::anyFailOrPausePanel() const {
    return (LevelFailPanel && LevelFailPanel->activeSelf()) || (pausePanel && pausePanel->activeSelf());
}

bool ShootingLevelController::levelCompleteShown() const {
    auto* rf = raycastfire::instance.get();
    return rf && rf->levelComplete && rf->levelComplete->activeSelf();
}

void ShootingLevelController::awake() { registerRewardReceiver(this, this); }

void ShootingLevelController::onDestroy() {
    // The seconds are cut to a whole number, so 59.9 is logged as 59. They add up scaled frame
    // time, so a stretch with the time scale at 0 adds nothing.
    std::map<std::string, std::string> stats{{"game_mode", game_mode},
                                             {"seconds_played", std::to_string(static_cast<int>(secondsElapsed))},
                                             {"deaths", std::to_string(deaths)}};
    Log::info("play stats: game_mode=" + stats["game_mode"] + " seconds_played=" + stats["seconds_played"] +
              " deaths=" + stats["deaths"]);
}

}  // namespace rs
