/*
 * Watches the connection every frame and, once online, runs a chain of asynchronous steps:
 * dependency check, defaults, fetch, activation, and copying the remote values into the fields.
 * Completions return on the frame thread with the number of the connected period they started in,
 * and are dropped if that period is over. isInitialized rises once the defaults are set and a
 * fetch is under way, isVariablesFetched only after the fields have been filled; losing the
 * connection lowers both. Event logging stands apart from this chain and waits for neither flag.
 */
#include "ads/firebase_manager.h"

#include <map>

#include "core/enums.h"
#include "core/play_mode.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/frame_thread.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/single_instance.h"
#include "platform/analytics_client.h"
#include "platform/remote_config_client.h"

namespace rs {

Ref<FirebaseManager> FirebaseManager::Instance;
std::atomic<bool> FirebaseManager::isInitialized{false};
std::atomic<bool> FirebaseManager::isVariablesFetched{false};

// Statics outlive any one instance, so a fresh start has to put them back by hand.
void FirebaseManager::resetStatics() {
    Instance.reset();
    isInitialized = false;
    isVariablesFetched = false;
}

void FirebaseManager::awake() {
    keepFirstInstance(Instance, this);
    isInitialized.store(false, std::memory_order_release);
    isVariablesFetched.store(false, std::memory_order_release);
}

void FirebaseManager::onDestroy() {
    // A discarded copy is destroyed too, and must not clear the reference to the instance that was
    // kept.
    if (Instance.get() == this) Instance.reset();
}

void FirebaseManager::update() {
    // A later copy is on its way out; it must not start a second fetch meanwhile.
    if (Instance.get() != this) return;
    if (Application::internetReachability() != Application::Reachability::NotReachable) {
        // Starts the chain once per connected period; without the flag every online frame would
        // start another.
        if (!isStartInitializeFirebase) {
            InitializeFirebase();
            isStartInitializeFirebase = true;
        }
    } else {
        // Must come before the flag is lowered: the flag is still up only on the first offline
        // frame, so a long outage counts once. If the connection drops in period 0, period_
        // becomes 1 and completions started under 0 no longer match.
        if (isStartInitializeFirebase) ++period_;
        isStartInitializeFirebase = false;
        // Only the flags fall; the fields keep the values they last held.
        isInitialized.store(false, std::memory_order_release);
        isVariablesFetched.store(false, std::memory_order_release);
    }
}

void FirebaseManager::InitializeFirebase() {
    // Copied now and captured by value, so that the completion can compare the period it began in
    // with the one current when it arrives.
    uint64_t period = period_;
    RemoteConfigClient::get().checkAndFixDependencies(
        onFrameThread(this, [period](FirebaseManager& f, std::string status) {
            if (f.period_ != period) return;
            f.onDependencies(status);
        }));
}

void FirebaseManager::onDependencies(const std::string& status) {
    // Any other status ends the chain. isStartInitializeFirebase stays up, so initialisation is
    // tried again only after the connection has dropped and come back.
    if (status != "Available") {
        Log::error("Could not resolve all Firebase dependencies: " + status);
        isInitialized.store(false, std::memory_order_release);
        return;
    }
    // Values are given as text and converted when read. The keys must be spelled as in
    // readFetchedValues, or the default never reaches its field.
    std::map<std::string, ConfigValue> defaults;
    defaults["Menu_Ads"] = {"true"};
    defaults["Ads_Priority"] = {"1"};
    defaults["Admob_Ads"] = {"true"};
    defaults["Unity_Ads"] = {"true"};
    defaults["Facebook_Ads"] = {"true"};
    defaults["NewAdaptiveBannerF"] = {"false"};
    defaults["NewMediumRectBannerF"] = {"false"};
    defaults["RewardedAdsButton"] = {"true"};
    defaults["FiveAdsRewardPanel"] = {"false"};
    defaults["Show_Nativead"] = {"true"};
    defaults["IsAppOpenAd"] = {"false"};
    defaults["Back_Button_Ad"] = {"false"};
    defaults["PlayButtonAd"] = {"true"};
    defaults["Enable_GDPR_in_Game"] = {"false"};
    RemoteConfigClient::get().setDefaults(std::move(defaults));
    Log::info("Remote-Config Ready!");
    // This only starts the fetch. Its completion is posted to a later frame, so isInitialized
    // below is raised before the result is handled and says nothing about it.
    FetchRemoteConfigDataAsync();
    Log::info("Firebase Successfully Initialized...");
    isInitialized.store(true, std::memory_order_release);
}

void FirebaseManager::FetchRemoteConfigDataAsync() {
    Log::info("Fetching Remote-Config Data...");
    // Scripts can call this method directly, so the period is taken here and not handed down from
    // InitializeFirebase.
    uint64_t period = period_;
    RemoteConfigClient::get().fetch(0, onFrameThread(this, [period](FirebaseManager& f, FetchResult r) {
                                        if (f.period_ != period) {
                                            Log::info("a fetch from before the connection was lost came back; ignored");
                                            return;
                                        }
                                        f.onFetched(r);
                                    }));
}

void FirebaseManager::onFetched(const FetchResult& r) {
    switch (r.status) {
        case FetchResult::Status::Success:
            // Fetched values become the active ones only on activation; reading first would copy
            // the previous set.
            RemoteConfigClient::get().activate();
            readFetchedValues();
            Log::info("Fetched Successfully...");
            // Raised last, so a reader that sees it true finds the fields already filled.
            isVariablesFetched.store(true, std::memory_order_release);
            return;
        // Pending and Failure leave the switch with break, not return, and so reach the fallback
        // below it.
        case FetchResult::Status::Pending: Log::info("Latest Fetch Call Still Pending..."); break;
        case FetchResult::Status::Failure:
            if (r.reason == FetchResult::Reason::Throttled)
                Log::info("Fetch Throttled Until " + r.throttledEndTime);
            else if (r.reason == FetchResult::Reason::Error)
                Log::info("Fetch Failed For Unknown Reason...");
            break;
    }
    // Without a successful fetch, menu ads are switched on whatever the field held before; the
    // other fields stay unchanged. The flag is lowered even if an earlier fetch had succeeded.
    MenuAds = true;
    isVariablesFetched.store(false, std::memory_order_release);
}

void FirebaseManager::readFetchedValues() {
    RemoteConfigClient& rc = RemoteConfigClient::get();
    // A value of the wrong kind reads as the service reads it (0, false) and is told once.
    auto boolean = [&rc](const char* key) {
        ConfigValue v = rc.getValue(key);
        bool ok = true;
        bool b = v.asBool(&ok);
        // The value is part of the warning's key, so a different bad value for the same setting is
        // reported again.
        if (!ok)
            Log::warnOnce(
                std::string("remote-bool:") + key + v.asString(),
                std::string("remote value ") + key + " \"" + v.asString() + "\" is not a boolean; read as false");
        return b;
    };
    ConfigValue priority = rc.getValue("Ads_Priority");
    bool ok = true;
    long long p = priority.asLong(&ok);
    if (!ok)
        Log::warnOnce("remote-int:Ads_Priority" + priority.asString(),
                      "remote value Ads_Priority \"" + priority.asString() + "\" is not a whole number; read as 0");
    // 70000 becomes 70000 - 65536 = 4464. Text that is no number is already 0 here, so it passes
    // the next test and is warned about only once.
    AdsPriority = static_cast<int16_t>(p);  // cut to 16 bits
    // The cut value is compared with the full one; they differ exactly when the number did not
    // fit.
    if (p != AdsPriority)
        Log::warnOnce("remote-int16:Ads_Priority" + priority.asString(),
                      "remote value Ads_Priority " + priority.asString() + " does not fit 16 bits; read as " +
                          std::to_string(AdsPriority));
    MenuAds = boolean("Menu_Ads");
    admob = boolean("Admob_Ads");
    unity = boolean("Unity_Ads");
    facebook = boolean("Facebook_Ads");
    isAdaptiveBanner = boolean("Adaptive_Ad");
    isNewInterstitialOnLoading = boolean("New_Interstitial_On_Loading");
    isPlayBtnOnLoading = boolean("Start_Button_On_Loading");
    NewAdaptiveBannerF = boolean("NewAdaptiveBannerF");
    NewMediumRectBannerF = boolean("NewMediumRectBannerF");
    RewardedAdsButton = boolean("RewardedAdsButton");
    FiveAdsRewardPanel = boolean("FiveAdsRewardPanel");
    showNativeAd = boolean("Show_Nativead");
    IsAppOpenAd = boolean("IsAppOpenAd");
    Back_Button_Ad = boolean("Back_Button_Ad");
    PlayButtonAd = boolean("PlayButtonAd");
    Enable_GDPR_in_Game = boolean("Enable_GDPR_in_Game");
    // The links are copied unchecked; GetImageFromURL::OpenStore tests the store link's scheme
    // before opening it.
    CrossPromotionImageLink = rc.getValue("CrossPromotionImageLink").asString();
    CrossPromotionStoreLink = rc.getValue("CrossPromotionStoreLink").asString();
}

void FirebaseManager::LogCustomEvent(const std::string& modeName, const std::string& levelStatus, int levelNo) {
    // A stored level can be any int; an event names only a level the mode has.
    for (const PlayMode& m : kPlayModes)
        if (modeName == m.eventMode && (levelNo < 1 || levelNo > m.levels)) {
            // The key leaves out the level, so a second bad level with the same mode and status is
            // dropped silently.
            Log::warnOnce("event-level:" + modeName + levelStatus,
                          modeName + " level " + std::to_string(levelNo) + " is not one of its levels (1 to " +
                              std::to_string(m.levels) + "): no " + modeName + "_" + levelStatus + " event");
            return;
        }
    // A mode name that is not in kPlayModes matches nothing in the loop and gets here with any
    // level number. "A", "B" and 5 are sent as "A_B_5".
    LogCustomEvent(modeName + "_" + levelStatus + "_" + std::to_string(levelNo));
}

void FirebaseManager::LogCustomEvent(const std::string& eventName) {
    Log::info(eventName);
    AnalyticsClient::get().logEvent(eventName);
}

void FirebaseManager::bind(ClassBinder<FirebaseManager>& b) {
    using F = FirebaseManager;
    // LogCustomEvent is bound twice under one name, told apart by its arguments. The lambdas pick
    // the overload, since a plain member pointer would be ambiguous. Scripts use these strings, so
    // renaming one breaks them.
    b.instance(&Instance)
        .op("LogCustomEvent", [](F& f, std::string eventName) { f.LogCustomEvent(eventName); })
        .op("LogCustomEvent", [](F& f, std::string modeName, std::string levelStatus,
                                 int levelNo) { f.LogCustomEvent(modeName, levelStatus, levelNo); })
        .op("FetchRemoteConfigDataAsync", &F::FetchRemoteConfigDataAsync)
        .staticField("isInitialized", &isInitialized)
        .staticField("isVariablesFetched", &isVariablesFetched)
        .field("AdsPriority", &F::AdsPriority)
        .field("MenuAds", &F::MenuAds)
        .field("admob", &F::admob)
        .field("unity", &F::unity)
        .field("facebook", &F::facebook)
        .field("isAdaptiveBanner", &F::isAdaptiveBanner)
        .field("isNewInterstitialOnLoading", &F::isNewInterstitialOnLoading)
        .field("isPlayBtnOnLoading", &F::isPlayBtnOnLoading)
        .field("NewAdaptiveBannerF", &F::NewAdaptiveBannerF)
        .field("NewMediumRectBannerF", &F::NewMediumRectBannerF)
        .field("RewardedAdsButton", &F::RewardedAdsButton)
        .field("FiveAdsRewardPanel", &F::FiveAdsRewardPanel)
        .field("showNativeAd", &F::showNativeAd)
        .field("IsAppOpenAd", &F::IsAppOpenAd)
        .field("Back_Button_Ad", &F::Back_Button_Ad)
        .field("PlayButtonAd", &F::PlayButtonAd)
        .field("Enable_GDPR_in_Game", &F::Enable_GDPR_in_Game)
        .field("CrossPromotionImageLink", &F::CrossPromotionImageLink)
        .field("CrossPromotionStoreLink", &F::CrossPromotionStoreLink);
}

}  // namespace rs
