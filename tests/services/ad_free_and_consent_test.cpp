// The ad-free period on the wall clock, the consent form, the native panel and the banner layout.
#include "ads/adaptive_banner_ui.h"
#include "ads/gdpr_script.h"
#include "ads/native_ad_manager.h"
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <optional>
#include <string>

#include "core/keys.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/wall_clock.h"
#include "services_fixture.h"

namespace rs::test {
namespace {

// Checks when a stored ad-free period is kept or ended at a start of the game, what such a period
// holds back, and how the consent form and the adaptive banner layout behave. The period tests
// prepare the wall clock and the stored start in a hook that runs before the scene, start the
// game, then read the ad manager's flag, the log and the store. The consent tests set up the
// simulated services, add the script to the scene and count requests and forms in the services'
// record. The layout test works on scene objects directly.
class AdFree : public ServicesFixture {
protected:
    // A period that began on 2026-03-10 at 10:00:00, and the game started again at `now`.
    void startAt(const char* now, std::initializer_list<std::pair<const char*, int>> stored = {}) {
        // The clock and the store have to be in place before the scene opens, since the period is
        // judged during the start; setting them after start() would be too late for it.
        beforeScene = [now, stored] {
            // Zeroed first, because get_time fills only the fields its format names.
            std::tm t{};
            std::istringstream in(now);
            in >> std::get_time(&t, "%Y-%m-%dT%H:%M:%S");
            WallClock::set(t);
            auto& p = Engine::current().prefs();
            // A complete running period is written first, then the caller's pairs over it, so a
            // test names only what differs. Passing Month 10 and Day 24 gives 24 October 2026 at
            // 10:00:00 with WatchAds still 2.
            for (auto [k, v] : {std::pair{keys::Year, 2026},
                                {keys::Month, 3},
                                {keys::Day, 10},
                                {keys::Hour, 10},
                                {keys::Min, 0},
                                {keys::Sec, 0},
                                {keys::WatchAds, 2}})
                p.setInt(k, v);
            for (auto [k, v] : stored) p.setInt(k, v);
        };
        start();
    }
};

TEST_F(AdFree, APeriodKeepsForADayAndEndsAtTheFirstStartAfter) {
    struct Case {
        const char* now;
        bool running;
    };
    // The period began on 10 March at 10:00:00. At 09:59:59 the next day 23:59:59 have passed and
    // it still runs; one second later the full 24 hours end it. A clock that stands before the
    // start keeps it running.
    for (Case c : {Case{"2026-03-11T09:59:59", true}, Case{"2026-03-11T10:00:00", false},
                   Case{"2026-03-20T08:00:00", false}, Case{"2026-03-01T12:00:00", true} /* clock set back */}) {
        SCOPED_TRACE(c.now);
        startAt(c.now);
        EXPECT_EQ(AdsManager::isAdsRemovedByReward, c.running);
        EXPECT_TRUE(Log::contains(c.running ? "Keep Ads Off" : "Re-enable ADS"));
        EXPECT_TRUE(Log::contains("prev date : 03/10/2026 10:00:00"));
        // Ending a period zeroes its stored start and the count of watched ads; a running one
        // leaves both as they were.
        EXPECT_EQ(engine().prefs().getInt(keys::Year), c.running ? 2026 : 0);
        EXPECT_EQ(engine().prefs().getInt(keys::WatchAds), c.running ? 2 : 0);
    }
}

TEST_F(AdFree, AStoredStartThatIsNoDateEndsThePeriod) {
    struct Case {
        const char* what;
        int year, month, day, hour, min, sec;
        // Two separate outcomes: the leap day of 2024 is a real date that is merely old, so its
        // period ends without the "is not a date" line.
        bool running, notADate;
    };
    // Now is 2 March 2026 at 11:00. Several rows would pass for a running period if their fields
    // were normalised: 30 February becomes 2 March 10:00, an hour ago, and hour 24 of 1 March
    // becomes midnight, eleven hours ago. 29 February would land 25 hours back and end anyway, so
    // there only the log line tells the two apart.
    const Case cases[] = {
        {"an hour ago", 2026, 3, 2, 10, 0, 0, true, false},
        {"a leap day two years ago", 2024, 2, 29, 10, 0, 0, false, false},
        {"30 February, which would roll over to 2 March", 2026, 2, 30, 10, 0, 0, false, true},
        {"29 February of a common year", 2026, 2, 29, 10, 0, 0, false, true},
        {"31 April, which would roll over into the future", 2026, 4, 31, 10, 0, 0, false, true},
        {"month 13", 2026, 13, 1, 10, 0, 0, false, true},
        {"month 0", 2026, 0, 10, 10, 0, 0, false, true},
        {"day 0", 2026, 3, 0, 10, 0, 0, false, true},
        {"hour 24", 2026, 3, 1, 24, 0, 0, false, true},
        {"minute -1", 2026, 3, 2, 10, -1, 0, false, true},
        {"second 61", 2026, 3, 2, 10, 0, 61, false, true},
        {"year before the clock's era", 1969, 3, 2, 10, 0, 0, false, true},
        {"fields at the ends of the int range", INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, false, true},
        {"year at the minimum", INT_MIN, 3, 2, 10, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt("2026-03-02T11:00:00", {{keys::Year, c.year},
                                        {keys::Month, c.month},
                                        {keys::Day, c.day},
                                        {keys::Hour, c.hour},
                                        {keys::Min, c.min},
                                        {keys::Sec, c.sec}});
        EXPECT_EQ(AdsManager::isAdsRemovedByReward, c.running);
        EXPECT_EQ(Log::contains("is not a date"), c.notADate);
        EXPECT_EQ(engine().prefs().getInt(keys::Year), c.running ? c.year : 0);
        EXPECT_EQ(engine().prefs().getInt(keys::WatchAds), c.running ? 2 : 0);
    }
}

// Sets the process's time zone for one test and puts the one it had back, also when the test fails.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* had = std::getenv("TZ")) had_ = had;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // An unset TZ is removed again rather than set to an empty string, which is a different state
    // to the C library. The tzset call makes the library take up the restored value.
    ~TimeZone() {
        if (had_)
            ::setenv("TZ", had_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would put the old zone back a second time, at the end of its own life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // Empty when TZ was not set at all.
    std::optional<std::string> had_;
};

TEST_F(AdFree, ADaylightSavingChangeNeitherShortensNorLengthensTheDay) {
    // Lives to the end of the test body, so every start below reads its local times by this rule.
    const TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");  // Berlin's rule, without the time-zone files
    struct Case {
        const char* what;
        int month, day;  // the start, at 10:00:00 in 2026
        const char* now;
        bool running;
    };
    // The day is measured on the clock's face, not in elapsed time. From 24 October 10:00 to 09:30
    // the next day 24.5 hours really pass, yet the period still runs; from 28 March 10:00 to 10:00
    // the next day only 23 pass, yet it ends.
    const Case cases[] = {
        {"clocks back on 25 October: 23.5 h of the clock", 10, 24, "2026-10-25T09:30:00", true},
        {"clocks back on 25 October: a day of the clock", 10, 24, "2026-10-25T10:00:00", false},
        {"clocks forward on 29 March: a second short of a day", 3, 28, "2026-03-29T09:59:59", true},
        {"clocks forward on 29 March: a day of the clock", 3, 28, "2026-03-29T10:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(c.now, {{keys::Month, c.month}, {keys::Day, c.day}});
        EXPECT_EQ(AdsManager::isAdsRemovedByReward, c.running);
        EXPECT_TRUE(Log::contains(c.running ? "Keep Ads Off" : "Re-enable ADS"));
    }
}

TEST_F(AdFree, DuringAPeriodNoInterstitialOrBannerButRewardedAndNativeGoOn) {
    startAt("2026-03-10T12:00:00");
    ASSERT_TRUE(AdsManager::isAdsRemovedByReward);
    auto* panel = engine().scenes().active().createObject("NativePanel");
    auto* headline = engine().scenes().active().createObject("Headline", panel)->addComponent<Text>();
    auto* native = engine().scenes().active().createObject("Native")->addComponent<NativeAdManager>();
    native->parent = panel;
    native->AdHeadline = headline;
    // The adaptive banner is switched on, so its count of 0 below comes from the period and not
    // from the remote switch.
    world("remote.values.Adaptive_Ad", "true");
    seconds(4);
    ads().ShowInterstitialAdPriority();
    ads().ShowInterstitialAd(InterstitialAdnetwork::UnityInterstitial);
    ads().ShowAdaptiveBanner();
    ads().ShowFacebookBanner();
    runner->frames(2);
    EXPECT_EQ(count("adsLoaded", "admob", "interstitial"), 0);
    EXPECT_EQ(count("adsLoaded", "unity", "interstitial"), 0);
    EXPECT_EQ(count("adsLoaded", "audience", "banner"), 0);
    EXPECT_EQ(count("adsLoaded", "admob", "adaptive"), 0);
    EXPECT_TRUE(record()["adsShown"].empty());
    EXPECT_TRUE(ads().IsAdmobRewardedVideoLoaded());
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(headline->text, "Test ad: admob native");
    EXPECT_TRUE(Log::contains("Native ad loaded."));
}

TEST_F(AdFree, SaveDateRecordsTheWallClock) {
    startAt("2026-03-10T12:00:00");
    std::tm t{};
    // get_time leaves tm_year 127 and tm_mon 0 for this date, so 2027 and 1 in the store show that
    // both offsets are applied. The six values all differ, which would expose swapped fields.
    std::istringstream("2027-01-02T03:04:05") >> std::get_time(&t, "%Y-%m-%dT%H:%M:%S");
    WallClock::set(t);
    ads().SaveDate();
    auto& p = engine().prefs();
    EXPECT_EQ(p.getInt(keys::Year), 2027);
    EXPECT_EQ(p.getInt(keys::Month), 1);
    EXPECT_EQ(p.getInt(keys::Day), 2);
    EXPECT_EQ(p.getInt(keys::Hour), 3);
    EXPECT_EQ(p.getInt(keys::Min), 4);
    EXPECT_EQ(p.getInt(keys::Sec), 5);
}

class Consent : public ServicesFixture {};

TEST_F(Consent, TheFormShowsOnlyWhileConsentIsRequired) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> world;
        // How many status updates are requested, and how many forms are loaded and shown.
        int updates, loaded, shown;
        bool errorLine;
    };
    // A form is loaded even when none is required, so "obtained" gives one load and no show. When
    // one is required, another is loaded after it has been shown, hence two loads and one show; if
    // consent is still required then, the second is shown as well.
    std::vector<Case> cases = {
        {"switch off", {}, 0, 0, 0, false},
        {"required", {{"remote.values.Enable_GDPR_in_Game", "true"}}, 1, 2, 1, false},
        {"obtained", {{"remote.values.Enable_GDPR_in_Game", "true"}, {"consent.status", "obtained"}}, 1, 1, 0, false},
        {"not required",
         {{"remote.values.Enable_GDPR_in_Game", "true"}, {"consent.status", "not-required"}},
         1,
         1,
         0,
         false},
        {"still required",
         {{"remote.values.Enable_GDPR_in_Game", "true"}, {"consent.statusAfterForm", "required"}},
         1,
         2,
         2,
         false},
        {"update error", {{"remote.values.Enable_GDPR_in_Game", "true"}, {"consent.update", "error"}}, 1, 0, 0, true},
        {"no form",
         {{"remote.values.Enable_GDPR_in_Game", "true"}, {"consent.formAvailable", "false"}},
         1,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // Applied before the GDPR object exists, so the script meets the case's conditions from
        // its first frame.
        for (auto& [p, v] : c.world) world(p, v);
        engine().scenes().active().createObject("GDPR")->addComponent<GDPRScript>();
        seconds(4);
        auto r = record();
        EXPECT_EQ(r["consentUpdates"], c.updates);
        EXPECT_EQ(r["consentFormsLoaded"], c.loaded);
        EXPECT_EQ(r["consentFormsShown"], c.shown);
        EXPECT_EQ(Log::contains("Error updating consent information"), c.errorLine);
    }
}

TEST_F(Consent, NoFetchNoRequest) {
    // The switch is on in the remote values, but the failed fetch keeps it from reaching the game.
    start({{"remote.values.Enable_GDPR_in_Game", "true"}, {"remote.fetch", "\"error\""}});
    engine().scenes().active().createObject("GDPR")->addComponent<GDPRScript>();
    seconds(5);
    EXPECT_EQ(record()["consentUpdates"], 0);
}

TEST_F(AdFree, TheAdaptiveLayoutMovesOnceAndResetsDuringAPeriod) {
    start({{"remote.values.Adaptive_Ad", "true"}});
    auto& scene = engine().scenes().active();
    auto* bar = scene.createObject("BannerBackdrop");
    auto* img = bar->addComponent<Image>();
    auto* title = scene.createObject("Title")->addComponent<RectTransform>();
    auto* ui = bar->addComponent<AdaptiveBannerUI>();
    ui->uiObjects.push_back({title, {0.f, -120.f}});
    seconds(2);
    EXPECT_TRUE(ui->adjusted());
    EXPECT_TRUE(img->enabled());
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, -120.f);
    ui->OnResetUI();
    EXPECT_FALSE(img->enabled());
    // Switching the object off and on runs its enabling again; the title must stay at 0 rather
    // than go back to -120.
    bar->setActive(false);
    bar->setActive(true);
    seconds(1);
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, 0.f);  // not moved a second time
    AdsManager::isAdsRemovedByReward = true;
    // Any value other than 0 would do: it shows that the reset really writes the position. No
    // frame runs before the check, so the reset has to happen while the object is being enabled.
    title->anchoredPosition.y = 7.f;
    bar->setActive(false);
    bar->setActive(true);
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, 0.f);
}

}  // namespace
}  // namespace rs::test
