/*
 * Two things run side by side here. start() launches the LoadingScreen() routine while update()
 * raises loadingBar frame by frame, and barFull() is where they meet. The loaded scene is held by
 * allowSceneActivation until the bar is full, progress has reached 0.9 and, if a button was shown,
 * StartGame() has set isGameStarted.
 */
#include "menu/loading.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace rs {

namespace {
bool playButtonOnLoading() { return FirebaseManager::Instance && FirebaseManager::Instance->isPlayBtnOnLoading; }
}  // namespace

void Loading::start() {
    if (loadingObj) loadingObj->setActive(true);
    if (startBtn) startBtn->setActive(false);
    if (AdsManager::isAdsRemovedByReward && bannerAdBar) bannerAdBar->setActive(false);
    startRoutine(LoadingScreen(sceneName));
}

void Loading::update() {
    // Hiding loadingObj also stops the bar, as happens once the start button takes its place.
    if (!loadingObj || !loadingObj->activeInHierarchy() || !loadingBar || loadingBar->fillAmount > 1.f) return;
    // A speed that is not a positive time would never fill (or fill with NaN): show it full.
    if (!(FillbarSpeed > 0.f)) {
        loadingBar->fillAmount = 1.f;
        return;
    }
    // With FillbarSpeed at 3, a frame of 0.03 s adds 0.01.
    loadingBar->fillAmount += Time::unscaledDeltaTime() / FillbarSpeed;
}

// A missing bar counts as full, or LoadingScreen() would wait for it without end.
bool Loading::barFull() const { return !loadingBar || loadingBar->fillAmount >= 1.f; }

Routine Loading::LoadingScreen(std::string level) {
    asyncOperation = Engine::current().scenes().loadAsync(level);
    asyncOperation->allowSceneActivation = false;
    WaitUntil full = waitUntil([this] { return barFull(); });
    co_await full;
    // The switch is read once, when the bar is full: a fetch that lands later cannot leave the
    // screen waiting for a button it never showed.
    const bool waitForPlayer = playButtonOnLoading();
    if (waitForPlayer) {
        if (loadingObj) loadingObj->setActive(false);
        if (startBtn) startBtn->setActive(true);
    }
    for (;;) {
        if (asyncOperation->isDone) co_return;
        if (asyncOperation->progress < 0.9f) {
            co_await nextFrame();
            continue;
        }
        // The loop may come past here again after activation is allowed; isGameStarted stays true,
        // so the player is not asked for a second press.
        if (waitForPlayer) {
            WaitUntil pressed = waitUntil([this] { return isGameStarted; });
            co_await pressed;
        }
        asyncOperation->allowSceneActivation = true;
        co_await nextFrame();
    }
}

void Loading::StartGame() {
    isGameStarted = true;
    FirebaseManager* remote = FirebaseManager::Instance.get();
    AdsManager* ads = AdsManager::Instance.get();
    if (remote && remote->isNewInterstitialOnLoading && ads && ads->IsAdmobInterstitialLoadedOnLoading())
        ads->ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitialOnLoading);
}

void Loading::bind(ClassBinder<Loading>& b) {
    b.op("StartGame", &Loading::StartGame)
        .field("sceneName", &Loading::sceneName)
        .field("FillbarSpeed", &Loading::FillbarSpeed)
        .field("isGameStarted", &Loading::isGameStarted);
}

}  // namespace rs
