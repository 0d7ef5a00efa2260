#include "ads/ads_manager.h"

#include <map>

#include "core/keys.h"
#include "engine/application.h"
#include "ads/single_instance.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace rs {

Ref<AdsManager> AdsManager::Instance;
bool AdsManager::isNetConnected = false;
bool AdsManager::isAdsRemovedByReward = false;

namespace {
std::map<std::string, int>& calls() {
    static std::map<std::string, int> c;
    return c;
}
void count(const char* op) { calls()[op]++; }
}  // namespace

int AdsManager::callCount(const std::string& op) {
    auto it = calls().find(op);
    return it == calls().end() ? 0 : it->second;
}

void AdsManager::resetStatics() {
    Instance.reset();
    isNetConnected = false;
    isAdsRemovedByReward = false;
    calls().clear();
}

void AdsManager::awake() { keepFirstInstance(Instance, this); }

void AdsManager::update() {
    isNetConnected = Application::internetReachability() != Application::Reachability::NotReachable;
}

void AdsManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

// The networks are not started yet: every request below does nothing and every test says no.
void AdsManager::ShowInterstitialAdPriority() { count("ShowInterstitialAdPriority"); }
void AdsManager::ShowInterstitialAd(InterstitialAdnetwork) { count("ShowInterstitialAd"); }
bool AdsManager::IsAdmobInterstitialLoadedOnLoading() { return false; }
void AdsManager::ShowRewardedAdPriority() { count("ShowRewardedAdPriority"); }
bool AdsManager::IsAdmobRewardedVideoLoaded() { return false; }
bool AdsManager::IsFacebookRewardedVideoLoaded() { return false; }
bool AdsManager::IsUnityRewardedVideoLoaded() { return false; }
void AdsManager::ShowBanner() { count("ShowBanner"); }
void AdsManager::HideBanner() { count("HideBanner"); }
void AdsManager::DestroyBanner() { count("DestroyBanner"); }
void AdsManager::ShowAdaptiveBanner() { count("ShowAdaptiveBanner"); }
void AdsManager::HideAdaptiveBanner() { count("HideAdaptiveBanner"); }
void AdsManager::DestroyAdaptiveBanner() { count("DestroyAdaptiveBanner"); }
void AdsManager::ShowMediumRectBanner() { count("ShowMediumRectBanner"); }
void AdsManager::HideMediumRectBanner() { count("HideMediumRectBanner"); }
void AdsManager::DestroyMediumRectBanner() { count("DestroyMediumRectBanner"); }
void AdsManager::ShowFacebookBanner() { count("ShowFacebookBanner"); }
void AdsManager::HideFacebookBanner() {
    count("HideFacebookBanner");
    isFbBannerShowing = false;
}
bool AdsManager::IsFacebookBannerShowing() { return isFbBannerShowing; }
Routine AdsManager::ChangeBannerPosition(AdPosition position) {
    Ref<AdsManager> self(this);
    WaitUntil loaded = waitUntil([self] { return !self || self->isBannerLoaded; });
    co_await loaded;
    if (!self) co_return;
    self->selectedBannerPosition = position;
    count("ChangeBannerPosition");
}

void AdsManager::SaveDate() { count("SaveDate"); }
void AdsManager::DestroyAppOpenAd() { count("DestroyAppOpenAd"); }

void AdsManager::bind(ClassBinder<AdsManager>& b) {
    b.instance(&Instance)
        .op("ShowInterstitialAdPriority", &AdsManager::ShowInterstitialAdPriority)
        .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .op("IsAdmobInterstitialLoadedOnLoading", &AdsManager::IsAdmobInterstitialLoadedOnLoading)
        .op("ShowRewardedAdPriority", &AdsManager::ShowRewardedAdPriority)
        .op("IsAdmobRewardedVideoLoaded", &AdsManager::IsAdmobRewardedVideoLoaded)
        .op("IsFacebookRewardedVideoLoaded", &AdsManager::IsFacebookRewardedVideoLoaded)
        .op("IsUnityRewardedVideoLoaded", &AdsManager::IsUnityRewardedVideoLoaded)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("DestroyBanner", &AdsManager::DestroyBanner)
        .op("ShowAdaptiveBanner", &AdsManager::ShowAdaptiveBanner)
        .op("HideAdaptiveBanner", &AdsManager::HideAdaptiveBanner)
        .op("DestroyAdaptiveBanner", &AdsManager::DestroyAdaptiveBanner)
        .op("ShowMediumRectBanner", &AdsManager::ShowMediumRectBanner)
        .op("HideMediumRectBanner", &AdsManager::HideMediumRectBanner)
        .op("DestroyMediumRectBanner", &AdsManager::DestroyMediumRectBanner)
        .op("ShowFacebookBanner", &AdsManager::ShowFacebookBanner)
        .op("HideFacebookBanner", &AdsManager::HideFacebookBanner)
        .op("IsFacebookBannerShowing", &AdsManager::IsFacebookBannerShowing)
        .op("SaveDate", &AdsManager::SaveDate)
        .op("DestroyAppOpenAd", &AdsManager::DestroyAppOpenAd)
        .staticField("isNetConnected", &isNetConnected)
        .staticField("isAdsRemovedByReward", &isAdsRemovedByReward)
        .field("isMediumBannerLoaded", &AdsManager::isMediumBannerLoaded)
        .field("isFbBannerShowing", &AdsManager::isFbBannerShowing)
        .field("currentRewardAdType", &AdsManager::currentRewardAdType)
        .field("isBannerLoaded", &AdsManager::isBannerLoaded)
        .field("selectedBannerPosition", &AdsManager::selectedBannerPosition);
}

}  // namespace rs
