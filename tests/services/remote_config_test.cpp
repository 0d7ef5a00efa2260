// Remote values: offline starts, the fetch outcomes, connection loss, values of the wrong kind.
#include <climits>

#include "services_fixture.h"
#include "platform/analytics_client.h"

namespace rs::test {
namespace {

// Each test boots a fresh game on a scripted service world, lets simulated time pass, then
// compares three things: the static flags of FirebaseManager, the fields of its instance, and the
// world's own record of fetches. The flags show the state of the connection and fetch, while the
// fields keep their last values, so the two are checked apart. Log lines confirm which branch ran.
// The last two tests turn to analytics: which level events are sent and which event names are
// accepted.
class RemoteConfig : public ServicesFixture {};

TEST_F(RemoteConfig, OfflineStartWaitsThenFetchesTheDefaultsWhenTheNetworkComes) {
    // The world starts offline before the scene opens, so the three seconds give the manager every
    // chance to fetch too early. The zeros and false flags below are the state before any value
    // has been applied.
    start({}, "MainMenu", /*online=*/false);
    seconds(3);
    EXPECT_EQ(record()["fetches"], 0);
    EXPECT_FALSE(FirebaseManager::isInitialized);
    EXPECT_FALSE(FirebaseManager::isVariablesFetched);
    EXPECT_FALSE(fb().MenuAds);
    EXPECT_EQ(fb().AdsPriority, 0);
    EXPECT_FALSE(AdsManager::isNetConnected);

    services::setNet(true);
    seconds(1);
    EXPECT_EQ(record()["fetches"], 1);
    EXPECT_TRUE(FirebaseManager::isVariablesFetched);
    EXPECT_TRUE(Log::contains("Fetched Successfully..."));
    // Registered defaults reach the fields through a fetch that leaves the keys unset.
    EXPECT_EQ(fb().AdsPriority, 1);
    // MenuAds was false while offline, so true here can only have come from the fetch.
    EXPECT_TRUE(fb().MenuAds && fb().admob && fb().unity && fb().facebook && fb().PlayButtonAd && fb().showNativeAd);
    EXPECT_FALSE(fb().NewAdaptiveBannerF || fb().FiveAdsRewardPanel || fb().IsAppOpenAd || fb().Enable_GDPR_in_Game);
    // Keys with no registered default read as the empty value.
    EXPECT_FALSE(fb().isAdaptiveBanner || fb().isNewInterstitialOnLoading || fb().isPlayBtnOnLoading);
    EXPECT_EQ(fb().CrossPromotionImageLink, "");
    EXPECT_EQ(fb().CrossPromotionStoreLink, "");
}

TEST_F(RemoteConfig, FailedAndPendingFetchesTurnMenuAdsOnAndLeaveTheRestAlone) {
    struct Case {
        const char* fetch;
        const char* line;
    };
    for (Case c : {Case{"pending", "Latest Fetch Call Still Pending..."}, Case{"throttled", "Fetch Throttled Until 20"},
                   Case{"error", "Fetch Failed For Unknown Reason..."}}) {
        SCOPED_TRACE(c.fetch);
        // Ads_Priority is set to 3 so that the 0 expected below proves the configured value was
        // not applied. Each start also clears the log, so a line found belongs to this case.
        start({{"remote.fetch", std::string("\"") + c.fetch + "\""}, {"remote.values.Ads_Priority", "3"}});
        seconds(2);
        EXPECT_TRUE(Log::contains(c.line));
        EXPECT_TRUE(FirebaseManager::isInitialized);
        EXPECT_FALSE(FirebaseManager::isVariablesFetched);
        EXPECT_TRUE(fb().MenuAds);
        EXPECT_EQ(fb().AdsPriority, 0);
        EXPECT_FALSE(fb().admob);
        // Not retried until the connection comes back.
        seconds(5);
        // Seven seconds have passed since the scene opened and the count is still the single first
        // attempt.
        EXPECT_EQ(record()["fetches"], 1);
        EXPECT_EQ(record()["adsLoaded"].size(), 0u);
    }
}

TEST_F(RemoteConfig, LosingTheConnectionClearsBothFlagsAndRegainingItFetchesAgain) {
    // The value 2 differs from both the unset 0 and the registered default 1, so its survival
    // after the loss can't be mistaken for either.
    start({{"remote.values.Ads_Priority", "2"}});
    seconds(2);
    ASSERT_TRUE(FirebaseManager::isVariablesFetched);
    services::setNet(false);
    // One frame must run while the net is down; otherwise the game would see no change between the
    // two setNet calls.
    runner->frames(1);
    EXPECT_FALSE(FirebaseManager::isInitialized);
    EXPECT_FALSE(FirebaseManager::isVariablesFetched);
    EXPECT_EQ(fb().AdsPriority, 2);  // the values stay
    services::setNet(true);
    seconds(2);
    EXPECT_EQ(record()["fetches"], 2);
    EXPECT_TRUE(FirebaseManager::isVariablesFetched);
}

TEST_F(RemoteConfig, AFetchThatReturnsAfterTheConnectionWasLostIsDropped) {
    // The first answer is due after 2 seconds. The net drops at about 0.5 and returns one frame
    // later, and the wait of 2.5 seconds ends near 3, past the first answer but far short of the
    // second one's 10.
    start({{"remote.latency", "2"}});
    seconds(0.5);
    services::setNet(false);
    runner->frames(1);
    services::setNet(true);
    // The longer latency is set before another frame runs, so it applies to the second fetch and
    // leaves the first one's answer to arrive alone.
    world("remote.latency", "10");
    seconds(2.5);
    // The first period's answer came back while the second one's fetch is still out.
    EXPECT_TRUE(Log::contains("a fetch from before the connection was lost came back; ignored"));
    EXPECT_FALSE(FirebaseManager::isVariablesFetched);
}

TEST_F(RemoteConfig, AFailedDependencyCheckStopsUntilTheConnectionReturns) {
    start({{"remote.dependencies", "UnavailableMissing"}});
    seconds(2);
    EXPECT_TRUE(Log::contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(FirebaseManager::isInitialized);
    // No fetch is recorded because the dependency check comes first and its failure ends the
    // sequence.
    EXPECT_EQ(record()["fetches"], 0);
}

TEST_F(RemoteConfig, ValuesOfTheWrongKindAreReadByTheServiceRulesAndTold) {
    struct Case {
        const char* value;
        int priority;
        const char* line;
    };
    // Out of range is handled in two ways: 1e30 gives 0, while 65537 keeps only its low 16 bits,
    // 65537 - 65536 = 1. The quoted 2 is a string that still parses as a number, so it has no
    // message to look for.
    for (Case c :
         {Case{"\"abc\"", 0, "is not a whole number; read as 0"}, Case{"1e30", 0, "is not a whole number; read as 0"},
          Case{"65537", 1, "does not fit 16 bits; read as 1"}, Case{"\"2\"", 2, nullptr}}) {
        SCOPED_TRACE(c.value);
        start({{"remote.values.Ads_Priority", c.value}, {"remote.values.Menu_Ads", "\"perhaps\""}});
        seconds(1);
        ASSERT_TRUE(FirebaseManager::isVariablesFetched);
        EXPECT_EQ(fb().AdsPriority, c.priority);
        if (c.line) {
            EXPECT_TRUE(Log::contains(c.line)) << c.line;
        }
        // The registered default is true, so false shows that the bad text was itself read as
        // false and did not fall back to the default.
        EXPECT_FALSE(fb().MenuAds);
        EXPECT_TRUE(Log::contains("remote value Menu_Ads \"perhaps\" is not a boolean; read as false"));
    }
}

TEST_F(RemoteConfig, ALaterCopyRemovesItselfWithoutASecondFetch) {
    start();
    seconds(1);
    ASSERT_TRUE(FirebaseManager::isVariablesFetched);
    // The address is kept only to compare identity after the copy has gone.
    FirebaseManager* first = FirebaseManager::Instance.get();
    engine().scenes().active().createObject("FirebaseManager")->addComponent<FirebaseManager>();
    // No frame has run since the copy was added, so the flags are cleared while it is being added.
    // They are static, which is why the first manager's state changes too.
    EXPECT_FALSE(FirebaseManager::isVariablesFetched);  // a copy clears both flags
    seconds(2);
    EXPECT_EQ(FirebaseManager::Instance.get(), first);
    EXPECT_EQ(record()["fetches"], 1);
}

// A stored level can be any int: the three-part events name only the levels each mode has.
TEST_F(RemoteConfig, LevelEventsNameOnlyTheModesLevels) {
    start();
    struct Case {
        const char* mode;
        int level;
        const char* sent;  // nullptr: none
    };
    // Canon_Shooting accepts 30 and refuses 0 and 31, and Shooting_Range refuses 16. The INT_MIN
    // and INT_MAX cases guard the range check at the ends of int. A mode outside the known three
    // has no range, so even -1 is sent.
    for (Case c : {Case{"Canon_Shooting", -4, nullptr}, Case{"Canon_Shooting", 0, nullptr},
                   Case{"Canon_Shooting", 30, "Canon_Shooting_Level_Start_30"}, Case{"Canon_Shooting", 31, nullptr},
                   Case{"Shooting_Range", 1, "Shooting_Range_Level_Start_1"}, Case{"Shooting_Range", 16, nullptr},
                   Case{"Shooting_Tournament", INT_MIN, nullptr}, Case{"Shooting_Tournament", INT_MAX, nullptr},
                   Case{"Some_Other", -1, "Some_Other_Level_Start_-1"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        // The checks below expect exactly one event or none, so events and log lines from the
        // previous case must go first.
        AnalyticsClient::get().reset();
        Log::clear();
        fb().LogCustomEvent(c.mode, "Level_Start", c.level);
        const auto& sent = AnalyticsClient::get().events();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], c.sent);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(
                Log::contains(std::string(c.mode) + " level " + std::to_string(c.level) + " is not one of its levels"));
        }
    }
}

TEST(ServicesAnalytics, EventNamesFollowTheVendorRules) {
    struct Case {
        std::string name;
        bool ok;
    };
    // The cases pin the length limit from both sides, 40 characters accepted and 41 refused, then
    // the empty name, a first character that is not a letter, characters other than letters,
    // digits and underscores, and the reserved prefixes.
    for (const Case& c : {Case{"Shooting_Range_Level_Start_7", true}, Case{"a", true}, Case{std::string(40, 'a'), true},
                          Case{std::string(41, 'a'), false}, Case{"", false}, Case{"7_levels", false},
                          Case{"_start", false}, Case{"level-start", false}, Case{"Level Start", false},
                          Case{"firebase_open", false}, Case{"google_x", false}, Case{"ga_session", false}})
        EXPECT_EQ(AnalyticsClient::validName(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace rs::test
