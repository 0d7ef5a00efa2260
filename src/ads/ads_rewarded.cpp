// Rewarded ads of the three networks, the reward handlers, and the ad-free period's dates.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "ads/ad_units.h"
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/reward_dispatch.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/wall_clock.h"
#include "platform/ad_network_client.h"

namespace rs {

namespace {
// The null test comes first, so canShow() is never asked of an ad that does not exist.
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

namespace {
// Points the shared full-screen code at this manager's rewarded ad, id and loading flag.
// LoadRewardedAd passes it on, and it names LoadRewardedAd in turn as the way to reload.
constexpr FullScreenUnit kRewarded{.ad = &AdsManager::rewardVideoAd,
                                   .id = &AdsManager::admobRewardedVideoId,
                                   .format = AdFormat::Rewarded,
                                   .loading = &AdsManager::isRewardedAdLoading,
                                   .reload = &AdsManager::LoadRewardedAd,
                                   .loadingLine = "Loading the rewarded ad above.",
                                   .loadingLineInReports = true,
                                   .loadedLine = "Rewarded ad loaded with response : ",
                                   .failedLine = "Rewarded ad failed to load an ad with error : ",
                                   .closedLine = "Rewarded ad full screen content closed.",
                                   .showFailedLine = "Rewarded ad failed to open full screen content with error : ",
                                   .replacesOld = true,
                                   .pays = true};
constexpr AudienceUnit kAudienceRewarded{.ad = &AdsManager::fbRewardedVideoAd,
                                         .id = &AdsManager::fbRewardedVideoId,
                                         .format = AdFormat::Rewarded,
                                         .loaded = &AdsManager::isFbRewardedLoaded,
                                         .closed = &AdsManager::isFbRewardedClosed,
                                         .reload = &AdsManager::InitializeAndLoadFacebookRewardedVideoAd,
                                         .emptyIdLine = "Facebook Rewarded Video Id Can't Be Empty..",
                                         .loadedLine = "Facebook Rewarded Ad Loaded.",
                                         .failedLine = "Facebook Rewarded Ad Failed To Load With Error: ",
                                         .closedLine = "Facebook Rewarded Ad Closed.",
                                         .destroyedLine = "Rewarded activity destroyed without being closed first.",
                                         .pays = true};
}  // namespace

void AdsManager::LoadRewardedAd() {
    // With the switch off nothing is loaded, and the caller is not told.
    if (admobSwitch()) loadFullScreen(kRewarded);
}

void AdsManager::ShowRewardedAd() {
    if (ready(rewardVideoAd)) rewardVideoAd->show();
}

// Asking has a side effect: a miss can start a load, so the answer is false now and may be true on
// a later call.
bool AdsManager::IsAdmobRewardedVideoLoaded() {
    if (ready(rewardVideoAd)) return true;
    // Without this test, repeated calls during a load would call LoadRewardedAd again each time.
    if (!isRewardedAdLoading) LoadRewardedAd();
    return false;
}

void AdsManager::UserEarnedReward() {
    payReward();
    // The ad is spent; its close report drops it and loads the next.
    Log::info("HandleRewardedAdRewarded event received. Give Reward To User");
}

// ---- Audience Network ----

void AdsManager::InitializeAndLoadFacebookRewardedVideoAd() { loadAudience(kAudienceRewarded); }

// Pays before the flags change, then marks the ad as spent, so IsFacebookRewardedVideoLoaded
// answers false until the loaded flag is raised again.
void AdsManager::FacebookRewardedAdComplete() {
    Log::info("Facebook Rewarded Ad Completed. Give Reward To User");
    payReward();
    isFbRewardedLoaded = false;
    isFbRewardedClosed = true;
}

// Unlike the AdMob check, this one starts no load.
bool AdsManager::IsFacebookRewardedVideoLoaded() { return facebookSwitch() && isFbRewardedLoaded; }

// ---- Unity Ads ----

bool AdsManager::IsUnityRewardedVideoLoaded() { return unitySwitch() && isUnityRewardedReady; }

// ---- Showing ----

void AdsManager::ShowRewardedVideoAd(RewardedAdnetwork adNetwork) {
    // Needs an initialised client as well as the ready flag. unitySwitch() is not consulted here,
    // only in IsUnityRewardedVideoLoaded.
    auto unityReady = [this] { return AdNetworkClient::unity().isInitialized() && isUnityRewardedReady; };
    switch (adNetwork) {
        case RewardedAdnetwork::AdmobRewardedVideo: ShowRewardedAd(); break;
        case RewardedAdnetwork::AdmobRewardedInterstitial: break;  // none is ever loaded
        case RewardedAdnetwork::UnityRewardedVideo:
            if (unityReady()) showUnityUnit(true);
            break;
        case RewardedAdnetwork::FacebookRewardedVideo:
            // The pointer is tested as well as the flag, because show() is called through it.
            if (isFbRewardedLoaded && fbRewardedVideoAd) fbRewardedVideoAd->show();
            break;
        case RewardedAdnetwork::UnityRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial:
            // Unity goes first; AdMob's rewarded video is the fallback, and if that is not ready
            // either, nothing is shown.
            if (unityReady())
                showUnityUnit(true);
            else
                ShowRewardedAd();
            break;
        default: Log::warnOnce("rewarded-source", "ShowRewardedVideoAd: no such ad source"); break;
    }
}

void AdsManager::ShowRewardedAdPriority() {
    using N = RewardedAdnetwork;
    // The number returned below indexes this array, so it must list the networks in the same order
    // as the checks: 1 stands for Unity in both.
    static constexpr N kShow[3] = {N::AdmobRewardedVideo, N::UnityRewardedVideo, N::FacebookRewardedVideo};
    int network =
        firstLoadedByPriority({&AdsManager::IsAdmobRewardedVideoLoaded, &AdsManager::IsUnityRewardedVideoLoaded,
                               &AdsManager::IsFacebookRewardedVideoLoaded});
    // A negative number means that no network has an ad, and the call ends without showing one.
    if (network >= 0) ShowRewardedVideoAd(kShow[network]);
}

// The reward type and the scene are read when the reward is paid, not when the ad is shown, so
// currentRewardAdType must still hold the right kind when the network reports.
void AdsManager::payReward() { dispatchReward(currentRewardAdType, Engine::current().scenes().active().name()); }

// ---- Ad-free period ----

void AdsManager::SaveDate() {
    // The clock is read once, so that the six stored fields belong to the same moment; separate
    // reads could straddle a minute or midnight.
    std::tm now = WallClock::now();
    // std::tm counts years from 1900 and months from 0, while the store holds calendar values:
    // March 2025 is 125 and 2 in the struct, 2025 and 3 in the store. A year other than 0 also
    // tells CompareDate that a period is running.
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

// Writes days.hours:minutes:seconds; 93784 seconds become "1.02:03:04".
std::string formatSpan(long long seconds) {
    // The sign is taken off first and written once in front, so -90 gives "-0.00:01:30" and not a
    // minus in several parts.
    bool negative = seconds < 0;
    unsigned long long s = static_cast<unsigned long long>(negative ? -seconds : seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "", s / 86400, s / 3600 % 24,
                  s / 60 % 60, s % 60);
    return buf;
}

// Zeroing the year is what ends the period for good: CompareDate returns at once when it reads 0.
void endPeriod() {
    AdsManager::isAdsRemovedByReward = false;
    for (const char* k : {keys::WatchAds, keys::Year, keys::Month, keys::Day, keys::Hour, keys::Min, keys::Sec})
        Prefs::setInt(k, 0);
    Log::info("Re-enable ADS");
}

// A moment on the local wall clock as seconds since 1970-01-01 00:00 on that clock, every
// calendar day counted as 24 hours, so a day of the period is a day on the clock whatever a
// daylight-saving change does to it. Empty when the fields are no date and time (30 February).
std::optional<long long> clockSeconds(int year, int month, int day, int hour, int min, int sec) {
    namespace chr = std::chrono;
    // Checked before the chrono types are built, because they hold only small values and an
    // outsized month or day could turn into a valid one. Second 60 is let through, as std::tm
    // allows it for a leap second.
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        min < 0 || min > 59 || sec < 0 || sec > 60)
        return std::nullopt;
    const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                   chr::day{static_cast<unsigned>(day)}};
    // The ranges above let day 31 through for any month; this catches the days a month lacks, so
    // 29 February passes in 2024 and fails in 2023.
    if (!date.ok()) return std::nullopt;
    // 2 January 1970 at 01:00:00 gives 1 * 86400 + 3600 = 90000.
    return chr::sys_days{date}.time_since_epoch().count() * 86400LL + hour * 3600LL + min * 60LL + sec;
}
}  // namespace

void AdsManager::CompareDate() {
    int year = Prefs::getInt(keys::Year);
    // No period is stored, so isAdsRemovedByReward is left as it is.
    if (year == 0) return;
    int month = Prefs::getInt(keys::Month), day = Prefs::getInt(keys::Day), hour = Prefs::getInt(keys::Hour),
        min = Prefs::getInt(keys::Min), sec = Prefs::getInt(keys::Sec);
    // The stored moment comes from the store: a date that cannot be one ends the period.
    std::optional<long long> storedAt;
    // Narrower than the range clockSeconds accepts: a stored year of 1969 or 12000 leaves storedAt
    // empty and ends the period as well.
    if (year >= 1970 && year <= 9999) storedAt = clockSeconds(year, month, day, hour, min, sec);
    if (!storedAt) {
        Log::warning("the stored start of the ad-free period is not a date (" + std::to_string(year) + "-" +
                     std::to_string(month) + "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                     std::to_string(min) + ":" + std::to_string(sec) + "); the period ends");
        endPeriod();
        return;
    }
    const std::tm now = WallClock::now();
    const std::optional<long long> nowAt =
        clockSeconds(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    if (!nowAt) {
        // A clock beyond the calendar cannot say that a day has passed.
        isAdsRemovedByReward = true;
        Log::warning("the wall clock reads no date; the ad-free period goes on");
        return;
    }
    // Built only for the log line; the offsets are taken off here because formatMoment adds them
    // back.
    std::tm stored{};
    stored.tm_year = year - 1900;
    stored.tm_mon = month - 1;
    stored.tm_mday = day;
    stored.tm_hour = hour;
    stored.tm_min = min;
    stored.tm_sec = sec;
    // Both moments are read off the local clock, so setting that clock forward or back changes the
    // difference.
    const long long diff = *nowAt - *storedAt;
    Log::info("prev date : " + formatMoment(stored));
    Log::info("current date : " + formatMoment(now));
    Log::info("Difference: " + formatSpan(diff));
    long long days = diff / 86400;  // whole days, towards zero
    // 86399 seconds give 0 days and keep the ads off; 86400 give 1 and end the period. A clock set
    // back gives a negative difference, which also keeps them off.
    if (days <= 0) {
        isAdsRemovedByReward = true;
        Log::info("Keep Ads Off");
    } else {
        endPeriod();
    }
}

}  // namespace rs
