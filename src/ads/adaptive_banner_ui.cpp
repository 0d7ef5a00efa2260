/*
 * Shifts the listed interface elements once FirebaseManager reports both the adaptive banner and
 * AdMob in use. Enabling starts a coroutine that waits for this; in an ad-free period it turns the
 * backdrop off and zeroes the anchored positions instead.
 */
#include "ads/adaptive_banner_ui.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace rs {

Ref<AdaptiveBannerUI> AdaptiveBannerUI::Instance;

void AdaptiveBannerUI::start() { Instance = this; }

void AdaptiveBannerUI::onDestroy() {
    // Another object may have started since and taken the pointer; only the current holder clears
    // it.
    if (Instance.get() == this) Instance.reset();
}

void AdaptiveBannerUI::onEnable() {
    if (AdsManager::isAdsRemovedByReward)
        OnResetUI();
    else
        startRoutine(Adjust());
}

Routine AdaptiveBannerUI::Adjust() {
    if (isAdjustedUI) co_return;
    WaitUntil inUse = waitUntil([] {
        FirebaseManager* fb = FirebaseManager::Instance.get();
        return fb && fb->isAdaptiveBanner && fb->admob;
    });
    co_await inUse;
    // The ad-free period may have begun during the wait, after onEnable tested it.
    if (AdsManager::isAdsRemovedByReward) co_return;
    setBackdrop(true);
    for (auto& u : uiObjects)
        if (u.obj) u.obj->anchoredPosition = u.position;
    isAdjustedUI = true;
}

void AdaptiveBannerUI::OnResetUI() {
    setBackdrop(false);
    for (auto& u : uiObjects)
        if (u.obj) u.obj->anchoredPosition = glm::vec2(0.f);
}

void AdaptiveBannerUI::setBackdrop(bool on) {
    if (Image* img = gameObject()->getComponent<Image>()) img->setEnabled(on);
}

void AdaptiveBannerUI::bind(ClassBinder<AdaptiveBannerUI>& b) {
    b.instance(&Instance).op("OnResetUI", &AdaptiveBannerUI::OnResetUI);
}

}  // namespace rs
