// Rewarded ads of the three networks, the reward handlers, and the ad-free period's dates.
#include <cstdio>
#include <ctime>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/frame_thread.h"
#include "ads/reward_dispatch.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/wall_clock.h"
#include "platform/ad_network_client.h"

namespace rs {

namespace {
bool ready(const std::shared_ptr<SimAd>& ad) { return ad && ad->canShow(); }
}  // namespace

// ---- AdMob ----

void AdsManager::InitializeAdmobRewardedVideoAd() {
    if (admobRewardedVideoId.empty()) {
        Log::info("Admob Rewarded Video ID Cannot Be Empty...");
        return;
    }
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (!admobSwitch()) return;
    isRewardedAdLoading = true;
    Log::info("Loading the rewarded ad above.");
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string info) {
        Log::info("Loading the rewarded ad above.");
        Log::info("Rewarded ad loaded with response : " + info);
        a.isRewardedAdLoading = false;
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::info("Loading the rewarded ad above.");
        Log::error("Rewarded ad failed to load an ad with error : " + error);
        a.isRewardedAdLoading = false;
        a.rewardVideoAd.reset();
    });
    cb.earnedReward = onFrameThread(this, [](AdsManager& a) { a.UserEarnedReward(); });
    cb.closed = onFrameThread(this, [](AdsManager& a, ShowOutcome) {
        a.rewardVideoAd.reset();
        a.LoadRewardedAd();
        Log::info("Rewarded ad full screen content closed.");
    });
    cb.failedToShow = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.rewardVideoAd.reset();
        a.LoadRewardedAd();
        Log::error("Rewarded ad failed to open full screen content with error : " + error);
    });
    if (rewardVideoAd) rewardVideoAd->destroy();
    rewardVideoAd = AdNetworkClient::admob().load(AdFormat::Rewarded, admobRewardedVideoId, std::move(cb));
}

void AdsManager::ShowRewardedAd() {
    if (ready(rewardVideoAd)) rewardVideoAd->show();
}

bool AdsManager::IsAdmobRewardedVideoLoaded() {
    if (ready(rewardVideoAd)) return true;
    if (!isRewardedAdLoading) LoadRewardedAd();
    return false;
}

void AdsManager::UserEarnedReward() {
    payReward();
    // The ad is spent; its close report drops it and loads the next.
    Log::info("HandleRewardedAdRewarded event received. Give Reward To User");
}

// ---- Audience Network ----

void AdsManager::InitializeAndLoadFacebookRewardedVideoAd() {
    if (!isNetConnected || isFbRewardedLoaded) return;
    if (fbRewardedVideoId.empty()) {
        Log::info("Facebook Rewarded Video Id Can't Be Empty..");
        return;
    }
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        Log::info("Facebook Rewarded Ad Loaded.");
        a.isFbRewardedLoaded = true;
        a.isFbRewardedClosed = false;
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::info("Facebook Rewarded Ad Failed To Load With Error: " + error);
        a.isFbRewardedLoaded = false;
        a.isFbRewardedClosed = false;
    });
    cb.earnedReward = onFrameThread(this, [](AdsManager& a) { a.FacebookRewardedAdComplete(); });
    cb.closed = onFrameThread(this, [](AdsManager& a, ShowOutcome) {
        Log::info("Facebook Rewarded Ad Closed.");
        a.isFbRewardedLoaded = false;
        a.isFbRewardedClosed = true;
        a.InitializeAndLoadFacebookRewardedVideoAd();
    });
    cb.failedToShow = onFrameThread(this, [](AdsManager& a, std::string) {
        if (a.isFbRewardedClosed) return;
        Log::info("Rewarded activity destroyed without being closed first.");
        a.isFbRewardedLoaded = false;
        a.isFbRewardedClosed = false;
        a.InitializeAndLoadFacebookRewardedVideoAd();
    });
    if (fbRewardedVideoAd) fbRewardedVideoAd->destroy();
    fbRewardedVideoAd = AdNetworkClient::audience().load(AdFormat::Rewarded, fbRewardedVideoId, std::move(cb));
}

void AdsManager::FacebookRewardedAdComplete() {
    Log::info("Facebook Rewarded Ad Completed. Give Reward To User");
    payReward();
    isFbRewardedLoaded = false;
    isFbRewardedClosed = true;
}

bool AdsManager::IsFacebookRewardedVideoLoaded() { return facebookSwitch() && isFbRewardedLoaded; }

// ---- Unity Ads ----

bool AdsManager::IsUnityRewardedVideoLoaded() { return unitySwitch() && isUnityRewardedReady; }

// ---- Showing ----

void AdsManager::ShowRewardedVideoAd(RewardedAdnetwork adNetwork) {
    auto unityReady = [this] { return AdNetworkClient::unity().isInitialized() && isUnityRewardedReady; };
    switch (adNetwork) {
        case RewardedAdnetwork::AdmobRewardedVideo: ShowRewardedAd(); break;
        case RewardedAdnetwork::AdmobRewardedInterstitial: break;  // none is ever loaded
        case RewardedAdnetwork::UnityRewardedVideo:
            if (unityReady()) showUnityUnit(true);
            break;
        case RewardedAdnetwork::FacebookRewardedVideo:
            if (isFbRewardedLoaded && fbRewardedVideoAd) fbRewardedVideoAd->show();
            break;
        case RewardedAdnetwork::UnityRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial:
            if (unityReady())
                showUnityUnit(true);
            else
                ShowRewardedAd();
            break;
        default: Log::warnOnce("rewarded-source", "ShowRewardedVideoAd: no such ad source"); break;
    }
}

void AdsManager::ShowRewardedAdPriority() {
    count("ShowRewardedAdPriority");
    using N = RewardedAdnetwork;
    int priority = FirebaseManager::Instance ? FirebaseManager::Instance->AdsPriority : 0;
    switch (priority) {
        case 1:
            if (IsAdmobRewardedVideoLoaded())
                ShowRewardedVideoAd(N::AdmobRewardedVideo);
            else if (IsUnityRewardedVideoLoaded())
                ShowRewardedVideoAd(N::UnityRewardedVideo);
            else if (IsFacebookRewardedVideoLoaded())
                ShowRewardedVideoAd(N::FacebookRewardedVideo);
            break;
        case 2:
            if (IsFacebookRewardedVideoLoaded())
                ShowRewardedVideoAd(N::FacebookRewardedVideo);
            else if (IsAdmobRewardedVideoLoaded())
                ShowRewardedVideoAd(N::AdmobRewardedVideo);
            else if (IsUnityRewardedVideoLoaded())
                ShowRewardedVideoAd(N::UnityRewardedVideo);
            break;
        case 3:
            if (IsUnityRewardedVideoLoaded())
                ShowRewardedVideoAd(N::UnityRewardedVideo);
            else if (IsAdmobRewardedVideoLoaded())
                ShowRewardedVideoAd(N::AdmobRewardedVideo);
            else if (IsFacebookRewardedVideoLoaded())
                ShowRewardedVideoAd(N::FacebookRewardedVideo);
            break;
        default: break;
    }
}

void AdsManager::payReward() { dispatchReward(currentRewardAdType, Engine::current().scenes().active().name()); }

// ---- Ad-free period ----

void AdsManager::SaveDate() {
    count("SaveDate");
    std::tm now = WallClock::now();
    Prefs::setInt(keys::Year, now.tm_year + 1900);
    Prefs::setInt(keys::Month, now.tm_mon + 1);
    Prefs::setInt(keys::Day, now.tm_mday);
    Prefs::setInt(keys::Hour, now.tm_hour);
    Prefs::setInt(keys::Min, now.tm_min);
    Prefs::setInt(keys::Sec, now.tm_sec);
}

namespace {
std::string formatMoment(const std::tm& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::string formatSpan(long long seconds) {
    bool negative = seconds < 0;
    unsigned long long s = static_cast<unsigned long long>(negative ? -seconds : seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "", s / 86400, s / 3600 % 24,
                  s / 60 % 60, s % 60);
    return buf;
}

void endPeriod() {
    AdsManager::isAdsRemovedByReward = false;
    for (const char* k : {keys::WatchAds, keys::Year, keys::Month, keys::Day, keys::Hour, keys::Min, keys::Sec})
        Prefs::setInt(k, 0);
    Log::info("Re-enable ADS");
}
}  // namespace

void AdsManager::CompareDate() {
    int year = Prefs::getInt(keys::Year);
    if (year == 0) return;
    int month = Prefs::getInt(keys::Month), day = Prefs::getInt(keys::Day), hour = Prefs::getInt(keys::Hour),
        min = Prefs::getInt(keys::Min), sec = Prefs::getInt(keys::Sec);
    // The stored moment comes from the store: a date that cannot be one ends the period.
    bool valid = year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                 hour <= 23 && min >= 0 && min <= 59 && sec >= 0 && sec <= 60;
    std::tm stored{};
    std::time_t storedAt = -1;
    if (valid) {
        stored.tm_year = year - 1900;
        stored.tm_mon = month - 1;
        stored.tm_mday = day;
        stored.tm_hour = hour;
        stored.tm_min = min;
        stored.tm_sec = sec;
        stored.tm_isdst = -1;
        std::tm copy = stored;
        storedAt = std::mktime(&copy);
    }
    if (storedAt == -1) {
        Log::warning("the stored start of the ad-free period is not a date (" + std::to_string(year) + "-" +
                     std::to_string(month) + "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                     std::to_string(min) + ":" + std::to_string(sec) + "); the period ends");
        endPeriod();
        return;
    }
    std::tm now = WallClock::now();
    std::tm nowCopy = now;
    nowCopy.tm_isdst = -1;
    long long diff = static_cast<long long>(std::difftime(std::mktime(&nowCopy), storedAt));
    Log::info("prev date : " + formatMoment(stored));
    Log::info("current date : " + formatMoment(now));
    Log::info("Difference: " + formatSpan(diff));
    long long days = diff / 86400;  // whole days, towards zero
    if (days <= 0) {
        isAdsRemovedByReward = true;
        Log::info("Keep Ads Off");
    } else {
        endPeriod();
    }
}

}  // namespace rs
