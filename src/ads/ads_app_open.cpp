// The app-open ad: kept loaded and shown when the game comes back to the foreground.
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/frame_thread.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

void AdsManager::LoadAppOpenAd() {
    FirebaseManager* fb = FirebaseManager::Instance.get();
    if (isAdsRemovedByReward || !fb || !fb->admob || !fb->IsAppOpenAd) return;
    Log::info("Loading the app open ad.");
    AdCallbacks cb;
    cb.loaded = onFrameThread(
        this, [](AdsManager&, std::string info) { Log::info("App open ad loaded with response : " + info); });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::error("app open ad failed to load an ad with error : " + error);
        a.appOpenAd.reset();
    });
    cb.closed = onFrameThread(this, [](AdsManager& a, ShowOutcome) {
        a.appOpenAd.reset();
        a.LoadAppOpenAd();
        Log::info("App open ad full screen content closed.");
    });
    cb.failedToShow = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.appOpenAd.reset();
        a.LoadAppOpenAd();
        Log::error("App open ad failed to open full screen content with error : " + error);
    });
    if (appOpenAd) appOpenAd->destroy();
    appOpenAd = AdNetworkClient::admob().load(AdFormat::AppOpen, admobAppOpenId, std::move(cb));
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
    count("DestroyAppOpenAd");
    if (!appOpenAd) return;
    appOpenAd->destroy();
    appOpenAd.reset();
}

}  // namespace rs
