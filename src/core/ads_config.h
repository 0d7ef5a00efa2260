// The ad controller's configuration as the scenes set it: unit and placement identifiers, the
// switches, the Unity Ads load pace and the banner position; read from data/content.json.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace rs {

struct AdUnits {
    std::string admobNormalBannerId, admobAdaptiveBannerId, admobMediumRectBannerId, admobNativeId, admobAppOpenId,
        admobInterstitialId, admobInterstitialIdOnLoading, admobRewardedVideoId;
};

struct AdsConfig {
    AdUnits units;
    // AdMob's published sample units, used instead of `units` in test mode.
    AdUnits testUnits;
    std::string fbBannerId, fbInterstitialId, fbRewardedVideoId;
    std::string UnityAdId, unityInterstitialId = "Android_Interstitial", unityRewardedId = "Android_Rewarded";
    bool testMode = false;
    bool useMediumRectBanner = true;
    bool useAppOpenAd = true;
    int timeToLoadAds = 3;
    std::string selectedBannerPosition = "Top";
};

// Reads the "ads" object; false with `error` naming the value that is missing or mistyped.
bool readAdsConfig(const nlohmann::json& root, AdsConfig& out, std::string& error);

}  // namespace rs
