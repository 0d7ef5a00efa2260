/*
 * Turns the "ads" object of the content JSON into an AdsConfig, checking presence and type before
 * each value is copied. readAdsConfig gives a Reader the object, the path "ads" and the caller's
 * error string, and a nested Reader does the same job for each unit set. Checks run in order and
 * stop at the first failure, whose message is the one reported. Fields read before that stay
 * written, so the output counts only when the result is true.
 */
#include "core/ads_config.h"

#include <nlohmann/json.hpp>

namespace rs {

namespace {
// Holds references to the JSON and the error string, so it must not outlive either. The dotted
// path in where is put in front of the key in messages.
struct Reader {
    const nlohmann::json& obj;
    std::string where;
    std::string& error;

    bool text(const char* key, std::string& out, bool mayBeEmpty = true) {
        // The contains test has to come first: operator[] with an absent key is undefined on a
        // const nlohmann::json object, and get<std::string> throws on a value of another type.
        if (!obj.contains(key) || !obj[key].is_string() || (!mayBeEmpty && obj[key].get<std::string>().empty())) {
            error = "content value " + std::string(obj.contains(key) ? "mistyped: " : "missing: ") + where + "." + key +
                    " (a text)";
            return false;
        }
        out = obj[key].get<std::string>();
        return true;
    }
    bool flag(const char* key, bool& out) {
        if (!obj.contains(key) || !obj[key].is_boolean()) {
            error = "content value missing: " + where + "." + key + " (true or false)";
            return false;
        }
        out = obj[key].get<bool>();
        return true;
    }
    bool units(const char* key, AdUnits& u) {
        if (!obj.contains(key) || !obj[key].is_object()) {
            error = "content value missing: " + where + "." + key;
            return false;
        }
        // Lengthens the path and shares the same error string, so a bad entry is reported as, say,
        // ads.testUnits.admobNativeId.
        Reader r{obj[key], where + "." + key, error};
        return r.text("admobNormalBannerId", u.admobNormalBannerId) &&
               r.text("admobAdaptiveBannerId", u.admobAdaptiveBannerId) &&
               r.text("admobMediumRectBannerId", u.admobMediumRectBannerId) &&
               r.text("admobNativeId", u.admobNativeId) && r.text("admobAppOpenId", u.admobAppOpenId) &&
               r.text("admobInterstitialId", u.admobInterstitialId) &&
               r.text("admobInterstitialIdOnLoading", u.admobInterstitialIdOnLoading) &&
               r.text("admobRewardedVideoId", u.admobRewardedVideoId);
    }
};
}  // namespace

bool readAdsConfig(const nlohmann::json& root, AdsConfig& out, std::string& error) {
    if (!root.contains("ads") || !root["ads"].is_object()) {
        error = "content value missing: ads";
        return false;
    }
    const auto& ads = root["ads"];
    Reader r{ads, "ads", error};
    if (!r.units("units", out.units) || !r.units("testUnits", out.testUnits) || !r.text("fbBannerId", out.fbBannerId) ||
        !r.text("fbInterstitialId", out.fbInterstitialId) || !r.text("fbRewardedVideoId", out.fbRewardedVideoId) ||
        !r.text("UnityAdId", out.UnityAdId) || !r.text("unityInterstitialId", out.unityInterstitialId) ||
        !r.text("unityRewardedId", out.unityRewardedId) || !r.flag("testMode", out.testMode) ||
        !r.flag("useMediumRectBanner", out.useMediumRectBanner) || !r.flag("useAppOpenAd", out.useAppOpenAd) ||
        !r.text("selectedBannerPosition", out.selectedBannerPosition, false))
        return false;
    static const char* positions[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    bool known = false;
    // The match is exact and case-sensitive: "TopLeft" passes, "topleft" is refused.
    for (const char* p : positions) known = known || out.selectedBannerPosition == p;
    if (!known) {
        error =
            "content value mistyped: ads.selectedBannerPosition must be one of Top, Bottom, TopLeft, TopRight, "
            "BottomLeft, BottomRight, Center";
        return false;
    }
    // The Unity Ads load attempts repeat at this pace for the whole run.
    if (!ads.contains("timeToLoadAds") || !ads["timeToLoadAds"].is_number_integer() ||
        ads["timeToLoadAds"].get<long long>() < 1 || ads["timeToLoadAds"].get<long long>() > 3600) {
        error = "content value mistyped: ads.timeToLoadAds must be whole seconds, 1 to 3600";
        return false;
    }
    // The range was checked as long long, so narrowing to int loses nothing.
    out.timeToLoadAds = ads["timeToLoadAds"].get<int>();
    return true;
}

}  // namespace rs
