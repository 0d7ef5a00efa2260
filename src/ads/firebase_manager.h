// The remote-configuration controller as the scenes see it: switches stay false until a fetch
// succeeds; analytics events are handed to the analytics service in every state.
#pragma once
#include <atomic>
#include <string>

#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class FirebaseManager : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<FirebaseManager>& b);

    static Ref<FirebaseManager> Instance;
    // Written by the service's completion step, every field before the flag.
    static std::atomic<bool> isInitialized;
    static std::atomic<bool> isVariablesFetched;

    bool MenuAds = false;
    bool PlayButtonAd = false;
    bool Back_Button_Ad = false;
    bool isAdaptiveBanner = false;
    bool NewAdaptiveBannerF = false;
    bool NewMediumRectBannerF = false;
    bool FiveAdsRewardPanel = false;
    bool isPlayBtnOnLoading = false;
    bool isNewInterstitialOnLoading = false;

    void awake() override;
    void onDestroy() override;

    // Sends modeName + "_" + levelStatus + "_" + levelNo.
    void LogCustomEvent(const std::string& modeName, const std::string& levelStatus, int levelNo);
    void LogCustomEvent(const std::string& eventName);

    static void resetStatics();
};

}  // namespace rs
