// Shared enumerations; the numbers are stored and must not change.
#pragma once
#include <array>
#include <string_view>

namespace rs {

// The first three values index kPlayModes; DesertShooting has no row there, and playMode falls
// back to cannon for it.
enum class GameModes { Cannon = 0, IndoorShooting = 1, TournamentShooting = 2, DesertShooting = 3 };

enum class RewardAdType { FixedCoins = 0, DoubleCoins = 1, AdsFree = 2, FreeGems = 3, SkipLevel = 4 };

// enumNames lists these in the same order, so a new value needs its name at the matching place.
enum class InterstitialAdnetwork {
    AdmobInterstitial = 0,
    AdmobInterstitialOnLoading = 1,
    UnityInterstitial = 2,
    FacebookInterstitial = 3,
    UnityVideoOrAdmobInterstitial = 4
};

enum class RewardedAdnetwork {
    AdmobRewardedVideo = 0,
    AdmobRewardedInterstitial = 1,
    UnityRewardedVideo = 2,
    FacebookRewardedVideo = 3,
    UnityRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial = 4
};

// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Names by value, for scripts that spell an enum by name.
constexpr std::array<std::string_view, 4> enumNames(GameModes) {
    // The argument only selects the overload; its value is ignored. A name's index is the
    // enumerator's number, so entry 2 is TournamentShooting.
    return {"Cannon", "IndoorShooting", "TournamentShooting", "DesertShooting"};
}
constexpr std::array<std::string_view, 5> enumNames(RewardAdType) {
    return {"FixedCoins", "DoubleCoins", "AdsFree", "FreeGems", "SkipLevel"};
}
constexpr std::array<std::string_view, 5> enumNames(InterstitialAdnetwork) {
    return {"AdmobInterstitial", "AdmobInterstitialOnLoading", "UnityInterstitial", "FacebookInterstitial",
            "UnityVideoOrAdmobInterstitial"};
}
constexpr std::array<std::string_view, 5> enumNames(RewardedAdnetwork) {
    return {"AdmobRewardedVideo", "AdmobRewardedInterstitial", "UnityRewardedVideo", "FacebookRewardedVideo",
            "UnityRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial"};
}

// readAdsConfig accepts these same seven spellings from a list of its own, so a new position has
// to be added in both places.
constexpr std::array<std::string_view, 7> enumNames(AdPosition) {
    return {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
}

// Gun numbers in "gun".
enum class GunIndex { Revolver = 0, CQ16 = 1, Carbine = 2, Sniper = 3 };
// Has to equal the number of GunIndex values; Content::magazineSizes is likewise indexed by them.
inline constexpr int kGunCount = 4;

}  // namespace rs
