// The ad controller: starts the three ad networks under their remote switches, keeps their
// interstitials, rewarded ads and banners loaded, shows them when a scene asks, pays rewards
// through the reward dispatch, and keeps the ad-free period. Until the networks start (and
// whenever offline) every availability is false, every show does nothing, and no call blocks.
// Network reports arrive on the networks' threads and are handed over to the frame thread
// before they touch anything here.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "core/enums.h"
#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class SimAd;
struct FullScreenUnit;
struct AudienceUnit;
struct BannerUnit;

class AdsManager : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<AdsManager>& b);

    static Ref<AdsManager> Instance;
    static bool isNetConnected;
    static bool isAdsRemovedByReward;

    // Configuration (content: the scene's settings).
    bool testMode = false;
    std::string admobAdaptiveBannerId, admobNormalBannerId, admobMediumRectBannerId, admobNativeId, admobAppOpenId,
        admobInterstitialId, admobInterstitialIdOnLoading, admobRewardedVideoId;
    bool useMediumRectBanner = false;
    bool useAppOpenAd = false;
    AdPosition selectedBannerPosition = AdPosition::Top;
    std::string fbBannerId, fbInterstitialId, fbRewardedVideoId;
    std::string UnityAdId;
    std::string unityInterstitialId = "Android_Interstitial";
    std::string unityRewardedId = "Android_Rewarded";
    int timeToLoadAds = 3;

    // Start-up and interstitials.
    bool NetConnected = false;
    bool isAdsInitialized = false;
    bool isInterstitialAdLoading = false;
    bool isFbInterstitialLoaded = false;
    bool isFbInterstititalClosed = false;
    bool isUnityInterstitialLoading = false;
    bool isUnityInterstitialReady = false;

    // Banners.
    bool isBannerLoaded = false;
    bool isAdaptiveBannerLoaded = false;
    bool isMediumBannerLoaded = false;
    bool isFbBannerLoaded = false;
    bool isFbBannerShowing = false;

    // Rewarded ads.
    RewardAdType currentRewardAdType = RewardAdType::FixedCoins;
    bool isRewardedAdLoading = false;
    bool isFbRewardedLoaded = false;
    bool isFbRewardedClosed = false;
    bool isUnityRewardedLoading = false;
    bool isUnityRewardedReady = false;

    // The ad objects the controller holds (none when empty).
    std::shared_ptr<SimAd> admobInterstitialAd, admobInterstitialAdOnLoading, fbInterstitialAd, rewardVideoAd,
        fbRewardedVideoAd, bannerAd, adaptiveBannerAd, mediumBannerAd, fbBannerAd, appOpenAd;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Interstitials.
    void ShowInterstitialAdPriority();
    void ShowInterstitialAd(InterstitialAdnetwork adNetwork);
    bool IsAdmobInterstitialLoaded();
    bool IsUnityInterstitialLoaded();
    bool IsFacebookInterstitialLoaded();
    bool IsAdmobInterstitialLoadedOnLoading();
    void InitializeAdmobInterstitialAd();
    void LoadAndRequestInterstitial();
    void InitializeAdmobInterstitialAdOnLoading();
    void LoadAndRequestInterstitialOnLoading();
    void InitializeAndLoadFacebookInterstitialAd();
    void InitializeUnityAds();

    // Rewarded ads and the ad-free period.
    void ShowRewardedAdPriority();
    void ShowRewardedVideoAd(RewardedAdnetwork adNetwork);
    bool IsAdmobRewardedVideoLoaded();
    bool IsFacebookRewardedVideoLoaded();
    bool IsUnityRewardedVideoLoaded();
    void InitializeAdmobRewardedVideoAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void InitializeAndLoadFacebookRewardedVideoAd();
    void SaveDate();

    // Banners.
    void InitialzeAdmobBannerAd();
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return isBannerLoaded; }
    void InitialzeAdmobAdaptiveBannerAd();
    void LoadAdaptiveBannerAd();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    bool IsAdaptiveBannerLoaded() const { return isAdaptiveBannerLoaded; }
    void InitialzeAdmobMediumRectBannerAd();
    void ShowMediumRectBanner();
    void HideMediumRectBanner();
    void DestroyMediumRectBanner();
    void ChangeMediumRectBannerPosition(AdPosition bannerPosition);
    void ShowFacebookBanner();
    void HideFacebookBanner();
    bool IsFacebookBannerShowing();
    // Routines the caller starts (on its own behaviour, so they end with its scene).
    Routine ChangeBannerPosition(AdPosition bannerPosition);
    Routine ChangeAdaptiveBannerPosition(AdPosition bannerPosition);

    // App-open ads.
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    static void resetStatics();

private:
    // The steps every unit of a kind goes through (ad_units.h holds the records).
    void loadFullScreen(const FullScreenUnit& u);
    void loadAudience(const AudienceUnit& u);
    void initBanner(const BannerUnit& u);
    void loadBanner(const BannerUnit& u);
    void showBanner(const BannerUnit& u, bool visible);
    void destroyBanner(const BannerUnit& u);
    Routine moveBanner(const BannerUnit& u, AdPosition bannerPosition);
    // The first of AdMob, Unity Ads and Audience Network, in the remote priority's order, whose test
    // says it has an ad (the tests after it are not asked); -1 when none has or the priority is unknown.
    using LoadedTest = bool (AdsManager::*)();
    int firstLoadedByPriority(const std::array<LoadedTest, 3>& loaded);
    void CompareDate();
    void OnAppStateChanged(bool foreground);
    Routine AdmobStartup();
    Routine AudienceStartup();
    Routine UnityStartup();
    Routine UnityLoadLoop(bool rewarded);
    void loadUnityUnit(bool rewarded);
    void showUnityUnit(bool rewarded);
    void settleUnity(const std::string& unit, bool isReady);
    void LoadFacebookBanner();
    void UserEarnedReward();
    void FacebookRewardedAdComplete();
    void payReward();
    void applyTestUnits();
    bool admobSwitch() const;
    bool unitySwitch() const;
    bool facebookSwitch() const;

    std::shared_ptr<SimAd> unityInterstitialUnit_, unityRewardedUnit_;
    // An AdMob start-up has been started and has not yet run its steps (or been stopped).
    bool admobStartupPending_ = false;
};

}  // namespace rs
