// The app-open ad: kept loaded and shown when the game comes back to the foreground.
#include "ads/ad_units.h"
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

namespace {
constexpr FullScreenUnit kAppOpen{.ad = &AdsManager::appOpenAd,
                                  .id = &AdsManager::admobAppOpenId,
                                  .format = AdFormat::AppOpen,
                                  .reload = &AdsManager::LoadAppOpenAd,
                                  .loadingLine = "Loading the app open ad.",
                                  .loadedLine = "App open ad loaded with response : ",
                                  .failedLine = "app open ad failed to load an ad with error : ",
                                  .closedLine = "App open ad full screen content closed.",
                                  .showFailedLine = "App open ad failed to open full screen content with error : ",
                                  .replacesOld = true};
}  // namespace

void AdsManager::LoadAppOpenAd() {
    FirebaseManager* fb = FirebaseManager::Instance.get();
    if (isAdsRemovedByReward || !fb || !fb->admob || !fb->IsAppOpenAd) return;
    loadFullScreen(kAppOpen);
}

void AdsManager::ShowAppOpenAd() {
    // No test of the ad-free period: an ad loaded before it began may still show.
    if (appOpenAd && appOpenAd->canShow()) {
        Log::info("Showing app open ad.");
        appOpenAd->show();
    } else {
        Log::error("App open ad is not ready yet.");
    }
}

void AdsManager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->destroy();
    appOpenAd.reset();
}

}  // namespace rs
