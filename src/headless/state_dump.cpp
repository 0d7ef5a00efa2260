#include "headless/state_dump.h"

#include <fstream>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "platform/analytics_client.h"

namespace rs {

namespace {
nlohmann::json prefsJson(PrefsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : store.all()) {
        switch (v.type) {
            case PrefValue::Type::Int: out[key] = v.i; break;
            case PrefValue::Type::Float: out[key] = static_cast<double>(v.f); break;
            case PrefValue::Type::String: out[key] = v.s; break;
        }
    }
    return out;
}

void collectTexts(Scene& scene, nlohmann::json& out) {
    for (auto& o : scene.objects())
        if (o->activeInHierarchy() && !o->isPendingDestroy())
            if (auto* t = o->getComponent<Text>(); t && t->enabled()) out[o->path()] = t->text;
}

nlohmann::json servicesJson() {
    nlohmann::json ads = {{"isNetConnected", AdsManager::isNetConnected},
                          {"isAdsRemovedByReward", AdsManager::isAdsRemovedByReward}};
    if (auto* a = AdsManager::Instance.get()) {
        ads["isMediumBannerLoaded"] = a->isMediumBannerLoaded;
        ads["isFbBannerShowing"] = a->isFbBannerShowing;
        ads["currentRewardAdType"] = static_cast<int>(a->currentRewardAdType);
    }
    nlohmann::json fb = {{"isInitialized", FirebaseManager::isInitialized.load()},
                         {"isVariablesFetched", FirebaseManager::isVariablesFetched.load()}};
    if (auto* f = FirebaseManager::Instance.get()) {
        fb["MenuAds"] = f->MenuAds;
        fb["PlayButtonAd"] = f->PlayButtonAd;
        fb["Back_Button_Ad"] = f->Back_Button_Ad;
        fb["isAdaptiveBanner"] = f->isAdaptiveBanner;
        fb["NewAdaptiveBannerF"] = f->NewAdaptiveBannerF;
        fb["NewMediumRectBannerF"] = f->NewMediumRectBannerF;
        fb["FiveAdsRewardPanel"] = f->FiveAdsRewardPanel;
        fb["isPlayBtnOnLoading"] = f->isPlayBtnOnLoading;
        fb["isNewInterstitialOnLoading"] = f->isNewInterstitialOnLoading;
    }
    // The simulated networks do not start yet: nothing is loaded, shown or paid.
    nlohmann::json world = {{"adsLoaded", nlohmann::json::array()},
                            {"adsShown", nlohmann::json::array()},
                            {"rewardsPaid", nlohmann::json::array()},
                            {"linksOpened", Application::openedLinks()},
                            {"consentAsked", false}};
    return {{"AdsManager", ads}, {"FirebaseManager", fb}, {"world", world}};
}
}  // namespace

nlohmann::json stateDocument(Engine& engine) {
    nlohmann::json texts = nlohmann::json::object();
    collectTexts(engine.scenes().persistent(), texts);
    collectTexts(engine.scenes().active(), texts);
    return {{"prefs", prefsJson(engine.prefs())},
            {"events", AnalyticsClient::get().events()},
            {"log", Log::lines()},
            {"scene", engine.scenes().active().name()},
            {"timeScale", Time::timeScale()},
            {"frames", Time::frameCount()},
            {"texts", texts},
            {"services", servicesJson()}};
}

bool writeStateDocument(Engine& engine, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log::error("cannot write the state document to " + path);
        return false;
    }
    out << stateDocument(engine).dump(2) << "\n";
    return true;
}

}  // namespace rs
