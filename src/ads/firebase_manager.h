// The remote-configuration controller: whenever the device is online it starts the remote
// configuration client, registers the defaults, fetches and copies every remote value into a
// public field; analytics events go to the analytics service in every state. The service's
// completions are handed over to the frame thread, so the fields are only written there; the
// two flags are atomics, set after every field they guard.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

struct FetchResult;

class FirebaseManager : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<FirebaseManager>& b);

    static Ref<FirebaseManager> Instance;
    static std::atomic<bool> isInitialized;
    static std::atomic<bool> isVariablesFetched;

    // The remote values, in the order a fetch reads them.
    int16_t AdsPriority = 0;
    bool MenuAds = false;
    bool admob = false;
    bool unity = false;
    bool facebook = false;
    bool isAdaptiveBanner = false;
    bool isNewInterstitialOnLoading = false;
    bool isPlayBtnOnLoading = false;
    bool NewAdaptiveBannerF = false;
    bool NewMediumRectBannerF = false;
    bool RewardedAdsButton = false;
    bool FiveAdsRewardPanel = false;
    bool showNativeAd = false;
    bool IsAppOpenAd = false;
    bool Back_Button_Ad = false;
    bool PlayButtonAd = false;
    bool Enable_GDPR_in_Game = false;
    std::string CrossPromotionImageLink;
    std::string CrossPromotionStoreLink;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Sends modeName + "_" + levelStatus + "_" + levelNo; for the three modes, only a level the mode has
    // (any other is logged once and sends nothing).
    void LogCustomEvent(const std::string& modeName, const std::string& levelStatus, int levelNo);
    void LogCustomEvent(const std::string& eventName);
    void FetchRemoteConfigDataAsync();

    static void resetStatics();
    // Copies the active remote values into the fields above (a fetch's success, the fuzz target).
    void readFetchedValues();

private:
    void InitializeFirebase();
    void onDependencies(const std::string& status);
    void onFetched(const FetchResult& result);

    bool isStartInitializeFirebase = false;
    // Counts connected periods: a completion from a period that has ended is dropped.
    uint64_t period_ = 0;
};

}  // namespace rs
