/*
 * Turns the level scenes' banner moments into calls on AdsManager, which are skipped when no
 * manager exists. The adaptive step also asks FirebaseManager: a missing one counts as the switch
 * being off, and the strip is set even without an ads manager.
 */
#include "level/banner_steps.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/game_object.h"

namespace rs {

void adaptiveBarStep(GameObject* bannerAdBar, bool adFreeAware) {
    AdsManager* ads = AdsManager::Instance.get();
    bool on = FirebaseManager::Instance && FirebaseManager::Instance->NewAdaptiveBannerF;
    if (on) {
        if (ads) ads->ShowAdaptiveBanner();
        if (bannerAdBar) bannerAdBar->setActive(!(adFreeAware && AdsManager::isAdsRemovedByReward));
    } else {
        if (ads) ads->HideAdaptiveBanner();
        if (bannerAdBar) bannerAdBar->setActive(false);
    }
}

void showPanelBanner() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    if (ads->isMediumBannerLoaded)
        ads->ShowMediumRectBanner();
    else
        ads->ShowFacebookBanner();
}

void panelBannerStep() {
    // Hidden first, so the normal banner is told to go before the panel banner is asked for.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->HideBanner();
    showPanelBanner();
}

void hideMediumAndFacebookBanners() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    ads->HideMediumRectBanner();
    if (ads->isFbBannerShowing) ads->HideFacebookBanner();
}

}  // namespace rs
