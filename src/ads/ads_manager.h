// The ad controller as the scenes see it. Until the ad networks start (and whenever offline)
// every availability is false, every show does nothing, and no call blocks or fails.
#pragma once
#include "core/enums.h"
#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace rs {

// Where the normal and the adaptive banner sit (AdMob's positions).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
constexpr std::array<std::string_view, 7> enumNames(AdPosition) {
    return {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
}

class AdsManager : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<AdsManager>& b);

    static Ref<AdsManager> Instance;
    static bool isNetConnected;
    static bool isAdsRemovedByReward;

    bool isMediumBannerLoaded = false;
    bool isFbBannerShowing = false;
    RewardAdType currentRewardAdType = RewardAdType::FixedCoins;
    bool isBannerLoaded = false;  // the normal banner; no network loads it yet
    AdPosition selectedBannerPosition = AdPosition::Top;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void ShowInterstitialAdPriority();
    void ShowInterstitialAd(InterstitialAdnetwork adNetwork);
    bool IsAdmobInterstitialLoadedOnLoading();
    void ShowRewardedAdPriority();
    bool IsAdmobRewardedVideoLoaded();
    bool IsFacebookRewardedVideoLoaded();
    bool IsUnityRewardedVideoLoaded();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    void ShowMediumRectBanner();
    void HideMediumRectBanner();
    void DestroyMediumRectBanner();
    void ShowFacebookBanner();
    void HideFacebookBanner();
    bool IsFacebookBannerShowing();
    // A routine the caller starts (it ends with the caller's object): once the normal banner has
    // loaded, the banner moves to `position`.
    Routine ChangeBannerPosition(AdPosition position);
    void SaveDate();
    void DestroyAppOpenAd();

    // Count of calls by operation name, for tests and the state dump.
    static int callCount(const std::string& op);
    static void resetStatics();
};

}  // namespace rs
