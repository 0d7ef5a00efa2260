#include "ads/firebase_manager.h"

#include "ads/single_instance.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/analytics_client.h"

namespace rs {

Ref<FirebaseManager> FirebaseManager::Instance;
std::atomic<bool> FirebaseManager::isInitialized{false};
std::atomic<bool> FirebaseManager::isVariablesFetched{false};

void FirebaseManager::resetStatics() {
    Instance.reset();
    isInitialized = false;
    isVariablesFetched = false;
}

void FirebaseManager::awake() { keepFirstInstance(Instance, this); }

void FirebaseManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void FirebaseManager::LogCustomEvent(const std::string& modeName, const std::string& levelStatus, int levelNo) {
    LogCustomEvent(modeName + "_" + levelStatus + "_" + std::to_string(levelNo));
}

void FirebaseManager::LogCustomEvent(const std::string& eventName) {
    Log::info(eventName);
    AnalyticsClient::get().logEvent(eventName);
}

void FirebaseManager::bind(ClassBinder<FirebaseManager>& b) {
    b.instance(&Instance)
        .op("LogCustomEvent", [](FirebaseManager& f, std::string eventName) { f.LogCustomEvent(eventName); })
        .op("LogCustomEvent", [](FirebaseManager& f, std::string modeName, std::string levelStatus, int levelNo) {
            f.LogCustomEvent(modeName, levelStatus, levelNo);
        })
        .staticField("isInitialized", &isInitialized)
        .staticField("isVariablesFetched", &isVariablesFetched)
        .field("MenuAds", &FirebaseManager::MenuAds)
        .field("PlayButtonAd", &FirebaseManager::PlayButtonAd)
        .field("Back_Button_Ad", &FirebaseManager::Back_Button_Ad)
        .field("isAdaptiveBanner", &FirebaseManager::isAdaptiveBanner)
        .field("NewAdaptiveBannerF", &FirebaseManager::NewAdaptiveBannerF)
        .field("NewMediumRectBannerF", &FirebaseManager::NewMediumRectBannerF)
        .field("FiveAdsRewardPanel", &FirebaseManager::FiveAdsRewardPanel)
        .field("isPlayBtnOnLoading", &FirebaseManager::isPlayBtnOnLoading)
        .field("isNewInterstitialOnLoading", &FirebaseManager::isNewInterstitialOnLoading);
}

}  // namespace rs
