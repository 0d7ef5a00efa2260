// Interstitials, rewarded ads and the reward dispatch, banners, app-open ads.
#include "ads/reward_dispatch.h"
#include "ads/reward_receiver.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "platform/http_image.h"
#include "services_fixture.h"

namespace rs::test {
namespace {

// Drives the ad manager against simulated ad networks: a test starts the game with chosen remote
// values and network behaviour, lets seconds pass so that ads load, asks for an ad, and reads the
// outcome from the services' record, the log and the manager's flags. Rewards go from a finished
// rewarded ad through the dispatch to a receiver registered by the scene, whose part a small fake
// menu plays and whose totals show what was paid. Waiting for the load before asking for a show
// matters throughout, as an ad that has not loaded cannot be shown.
class Ads : public ServicesFixture {};

// The menu's side of the reward dispatch, as the menu controller offers it.
class FakeMenu : public Behaviour, public MenuRewardReceiver {
public:
    // The same object is handed over twice, once as the behaviour and once as the receiver.
    // onDestroy takes it out again, so the dispatch does not keep a menu that is gone.
    void start() override { registerRewardReceiver(this, this); }
    void onDestroy() override { unregisterRewardReceiver(this); }
    std::string rewardScene() const override { return "MainMenu"; }
    // Amounts add up instead of replacing each other, so a second payment shows as 400 after 200
    // and an unwanted one shows too.
    void GiveFreeCash(int c) override { cash += c; }
    void GiveFreeGems(int g) override { gems += g; }
    int cash = 0, gems = 0;
};

TEST_F(Ads, ThePriorityPicksTheFirstNetworkWithAnAdAndOutOfRangeShowsNone) {
    struct Case {
        const char* priority;
        const char* first;  // nullptr: nothing shown
    };
    // Interstitials and rewarded ads follow the same order.
    for (bool rewarded : {false, true})
        for (Case c : {Case{"1", "admob"}, Case{"2", "audience"}, Case{"3", "unity"}, Case{"4", nullptr},
                       Case{"0", nullptr}, Case{"\"abc\"", nullptr}}) {
            SCOPED_TRACE(std::string(c.priority) + (rewarded ? " rewarded" : " interstitial"));
            start({{"remote.values.Ads_Priority", c.priority}});
            seconds(4);
            if (rewarded)
                ads().ShowRewardedAdPriority();
            else
                ads().ShowInterstitialAdPriority();
            runner->frames(1);
            auto shown = record()["adsShown"];
            // Leaves before shown[0] is read, as the list is empty in these cases.
            if (!c.first) {
                EXPECT_TRUE(shown.empty()) << shown.dump();
                continue;
            }
            // Exactly one: the networks after the chosen one must not show an ad as well. It also
            // guards the index below.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]["network"], c.first);
            EXPECT_EQ(shown[0]["format"], rewarded ? "rewarded" : "interstitial");
        }
}

TEST_F(Ads, WithNoAdmobInterstitialUnityShowsAndAdmobIsAskedToLoadAgain) {
    start({{"admob.interstitial.fill", "false"}});
    seconds(4);
    // Makes sure that the failed load has already happened, so the show below really meets a
    // missing ad.
    ASSERT_TRUE(Log::contains("interstitial ad failed to load an ad id : with error : NO_FILL"));
    ads().ShowInterstitialAdPriority();
    // Checked before another frame runs: the new load is requested inside the show call itself,
    // not by a later routine.
    EXPECT_TRUE(Log::contains("Interstitial Ad Loaing is Calling"));
    EXPECT_TRUE(ads().isInterstitialAdLoading);
    runner->frames(1);
    ASSERT_EQ(record()["adsShown"].size(), 1u);
    EXPECT_EQ(record()["adsShown"][0]["network"], "unity");
}

TEST_F(Ads, AFullScreenAdHoldsTheGameStillWhileTheServiceClockRuns) {
    start();
    seconds(4);
    ads().ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitial);
    runner->frames(2);  // the show, then the cover
    ASSERT_TRUE(services::fullScreenAd().has_value());
    // The frame count is the measure of the game standing still: three seconds of service time
    // pass without a single new frame, and it moves on once the ad has closed, within 5.5 seconds.
    long frame = Time::frameCount();
    seconds(3);
    EXPECT_EQ(Time::frameCount(), frame);
    seconds(2.5);
    EXPECT_FALSE(services::fullScreenAd().has_value());
    EXPECT_GT(Time::frameCount(), frame);
    EXPECT_TRUE(Log::contains("Interstitial ad full screen content closed."));
    // A closed ad is replaced by a fresh load.
    seconds(1.5);
    // The first load and its replacement.
    EXPECT_EQ(count("adsLoaded", "admob", "interstitial"), 2);
}

TEST_F(Ads, TheOnLoadingInterstitialShowsOnceUntilAdmobStartsAgain) {
    start({{"remote.values.New_Interstitial_On_Loading", "true"}});
    seconds(4);
    ASSERT_TRUE(ads().IsAdmobInterstitialLoadedOnLoading());
    ads().ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitialOnLoading);
    // Long enough for the ad to close and for a replacement to load, if there were one; the count
    // of 1 and the missing ad show that none is fetched.
    seconds(6);
    EXPECT_EQ(count("adsShown", "admob", "interstitialOnLoading"), 1);
    EXPECT_FALSE(ads().IsAdmobInterstitialLoadedOnLoading());
    services::setNet(false);
    // The frame between the two calls lets the game notice the lost link; without it the link
    // would be back before anyone looked.
    runner->frames(1);
    services::setNet(true);
    seconds(4);
    EXPECT_TRUE(ads().IsAdmobInterstitialLoadedOnLoading());
}

TEST_F(Ads, AStormOfReconnectsBeforeTheValuesLeavesOneStartUpWaiting) {
    // Against one return of the link: the same requests once the values come, and afterwards the
    // same work each frame (routines and scheduled waits are what a frame walks through).
    struct After {
        int rewardedRequests, rewardedLoads;
        size_t routines;
    };
    auto storm = [&](int returns) {
        // With the fetch pending no values arrive, so the start-up of the ads stays waiting while
        // the link drops and returns.
        start({{"remote.fetch", "\"pending\""}});
        for (int i = 0; i < returns; ++i) {
            services::setNet(false);
            runner->frames(1);
            services::setNet(true);
            runner->frames(1);
        }
        // The values come only now, and one more drop and return follows, so a storm of 50 means
        // 51 returns in all.
        world("remote.fetch", "\"success\"");
        services::setNet(false);
        runner->frames(1);
        services::setNet(true);
        seconds(4);
        // The menu's cross-promotion picture is a real download; its routine waits in real time,
        // so let it answer before counting.
        drainDownloads();
        runner->frames(1);
        return After{logCount("Loading the rewarded ad above."), count("adsLoaded", "admob", "rewarded"),
                     engine().scheduler().routineCount()};
    };
    // The baseline. The longer storms are compared with it and not with fixed numbers, apart from
    // the single rewarded load; a routine left behind by each reconnect would make the count grow
    // with the number of returns.
    const After once = storm(1);
    EXPECT_EQ(once.rewardedLoads, 1);
    for (int returns : {2, 50, 400}) {
        SCOPED_TRACE(returns);
        const After after = storm(returns);
        EXPECT_EQ(after.rewardedRequests, once.rewardedRequests);
        EXPECT_EQ(after.rewardedLoads, once.rewardedLoads);
        EXPECT_EQ(after.routines, once.routines);
    }
}

TEST_F(Ads, RewardsPayInTheMenuAgainWithoutANewPressAndDoubleCoinsThereIsRefused) {
    FakeMenu* menu = nullptr;
    start();
    menu = engine().scenes().active().createObject("FakeMenu")->addComponent<FakeMenu>();
    seconds(4);
    // Set once for two ads: the second show below relies on the type staying chosen after the
    // first reward, and the cash goes from 200 to 400.
    ads().currentRewardAdType = RewardAdType::FixedCoins;
    ads().ShowRewardedAdPriority();
    // Enough time for the rewarded ad to play to its end, pay and close.
    seconds(16);
    EXPECT_EQ(menu->cash, 200);
    EXPECT_TRUE(Log::contains("HandleRewardedAdRewarded event received. Give Reward To User"));
    seconds(2);  // the next rewarded ad loads
    ads().ShowRewardedAdPriority();
    seconds(16);
    EXPECT_EQ(menu->cash, 400);
    ads().currentRewardAdType = RewardAdType::FreeGems;
    seconds(2);
    ads().ShowRewardedAdPriority();
    seconds(16);
    EXPECT_EQ(menu->gems, 5);
    // Doubling needs a level's reward, which the menu does not have, so the dispatch refuses: the
    // cash stays at 400 and the paid count at 3, two of coins and one of gems.
    ads().currentRewardAdType = RewardAdType::DoubleCoins;
    seconds(2);
    ads().ShowRewardedAdPriority();
    seconds(16);
    EXPECT_EQ(menu->cash, 400);
    EXPECT_TRUE(Log::contains("reward DoubleCoins completed in MainMenu: there is no level reward to double"));
    EXPECT_EQ(record()["rewardsPaid"], 3);
}

TEST_F(Ads, ASceneWithNoRewardReceiverPaysNothing) {
    start();
    // Drops whatever the opened scene has registered, so the dispatch finds no receiver.
    clearRewardReceivers();
    // Two different refusals: the first scene can take rewards but has no controller registered,
    // while the second pays none at all. The log lines keep them apart.
    EXPECT_FALSE(dispatchReward(RewardAdType::SkipLevel, "IndoorShooting"));
    EXPECT_TRUE(Log::contains("but no controller there takes rewards"));
    EXPECT_FALSE(dispatchReward(RewardAdType::FixedCoins, "Loading"));
    EXPECT_TRUE(Log::contains("which pays no rewards"));
    EXPECT_EQ(record()["rewardsPaid"], 0);
}

TEST_F(Ads, ASkippedOrClosedEarlyRewardedAdPaysNothingAndIsLoadedAgain) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly);
        // Priority 3 picks Unity. The early close is paired with "completed" on purpose: that ad
        // would have paid if left to run, so the missing reward comes from the close alone.
        start({{"remote.values.Ads_Priority", "3"}, {"unity.rewarded.show", closeEarly ? "completed" : "skipped"}});
        auto* menu = engine().scenes().active().createObject("FakeMenu")->addComponent<FakeMenu>();
        seconds(4);
        ASSERT_TRUE(ads().IsUnityRewardedVideoLoaded());
        ads().ShowRewardedAdPriority();
        runner->frames(2);
        ASSERT_EQ(count("adsShown", "unity", "rewarded"), 1);
        if (closeEarly) services::closeFullScreenAd();
        seconds(16);
        EXPECT_EQ(menu->cash, 0);
        EXPECT_FALSE(Log::contains("Unity Ads Rewarded Ad Completed"));
        // The reload is not immediate, so the check allows for the wait before the next attempt.
        seconds(3.5);  // the next load attempt
        EXPECT_TRUE(ads().isUnityRewardedReady);
    }
}

TEST_F(Ads, AdmobRewardedInterstitialNeverShows) {
    start();
    seconds(4);
    ads().ShowRewardedVideoAd(RewardedAdnetwork::AdmobRewardedInterstitial);
    runner->frames(2);
    EXPECT_TRUE(record()["adsShown"].empty());
}

TEST_F(Ads, BannersThroughAConnectionLoss) {
    start({{"remote.values.Adaptive_Ad", "true"}, {"remote.values.NewMediumRectBannerF", "true"}});
    seconds(4);
    ASSERT_TRUE(ads().isAdaptiveBannerLoaded && ads().isMediumBannerLoaded);
    // The rectangle never shows by itself.
    auto onScreen = [](const std::string& format) {
        for (auto& b : services::banners())
            if (b.format == format) return true;
        return false;
    };
    // Loaded, as asserted above, yet not on screen until it is asked for; the adaptive banner
    // needs no such call.
    EXPECT_FALSE(onScreen("mrec"));
    ads().ShowMediumRectBanner();
    EXPECT_TRUE(onScreen("mrec"));
    EXPECT_TRUE(onScreen("adaptive"));
    services::setNet(false);
    // One frame without the link is enough to drop both banners and to clear the rectangle's
    // loaded flag.
    runner->frames(1);
    EXPECT_FALSE(ads().adaptiveBannerAd);
    EXPECT_FALSE(ads().mediumBannerAd);
    EXPECT_FALSE(ads().isMediumBannerLoaded);
    EXPECT_TRUE(services::banners().empty());
    services::setNet(true);
    seconds(4);
    EXPECT_TRUE(ads().adaptiveBannerAd && ads().mediumBannerAd);
    // One load before the loss and one after: the banner is requested anew, not kept.
    EXPECT_EQ(count("adsLoaded", "admob", "adaptive"), 2);
}

TEST_F(Ads, TheFirstHideEndsTheAudienceRectangleForTheRun) {
    start();
    seconds(4);
    ASSERT_TRUE(ads().isFbBannerLoaded);
    ads().ShowFacebookBanner();
    EXPECT_TRUE(ads().IsFacebookBannerShowing());
    ads().HideFacebookBanner();
    // This second show must have no effect. Both counts stay at 1, so hiding neither brings the
    // rectangle back nor starts another load.
    ads().ShowFacebookBanner();
    seconds(5);
    EXPECT_FALSE(ads().IsFacebookBannerShowing());
    EXPECT_EQ(count("adsShown", "audience", "banner"), 1);
    EXPECT_EQ(count("adsLoaded", "audience", "banner"), 1);
}

TEST_F(Ads, ABannerPositionRoutineWaitsForTheNormalBannerThatNeverLoads) {
    start();
    seconds(4);
    ads().startRoutine(ads().ChangeBannerPosition(AdPosition::BottomLeft));
    // The routine is still waiting after three seconds, with the position unchanged. Only the
    // banner start that the test makes itself lets it finish.
    seconds(3);
    EXPECT_EQ(ads().selectedBannerPosition, AdPosition::Top);
    ads().InitialzeAdmobBannerAd();
    seconds(2);
    EXPECT_EQ(ads().selectedBannerPosition, AdPosition::BottomLeft);
}

TEST_F(Ads, AppOpenAdOnTheWayBackToTheForeground) {
    for (bool appOpenOn : {true, false}) {
        SCOPED_TRACE(appOpenOn);
        start({{"remote.values.IsAppOpenAd", appOpenOn ? "true" : "false"}});
        seconds(4);
        // Frames run in each state so that both changes are noticed and logged; going there and
        // back between two frames would leave nothing to see.
        Application::setBackground(true);
        runner->frames(2);
        Application::setBackground(false);
        runner->frames(3);
        EXPECT_TRUE(Log::contains("App State changed to : Background"));
        EXPECT_TRUE(Log::contains("App State changed to : Foreground"));
        EXPECT_EQ(count("adsShown", "admob", "appOpen"), appOpenOn ? 1 : 0);
        // With the switch off the return to the foreground still asks for the ad, and finds none
        // ready.
        EXPECT_EQ(Log::contains("App open ad is not ready yet."), !appOpenOn);
    }
}

TEST_F(Ads, WithNoNetworkAtAllNothingLoadsShowsOrPays) {
    start({}, "MainMenu", /*online=*/false);
    // Well beyond the four seconds other tests allow for loading, so an empty record is not a
    // matter of timing.
    seconds(10);
    ads().ShowInterstitialAdPriority();
    ads().ShowRewardedAdPriority();
    ads().ShowBanner();
    ads().ShowAdaptiveBanner();
    ads().ShowMediumRectBanner();
    ads().ShowFacebookBanner();
    seconds(1);
    EXPECT_FALSE(ads().IsAdmobRewardedVideoLoaded() || ads().IsFacebookRewardedVideoLoaded() ||
                 ads().IsUnityRewardedVideoLoaded() || ads().IsAdmobInterstitialLoadedOnLoading());
    EXPECT_TRUE(record()["adsLoaded"].empty());
    EXPECT_TRUE(record()["adsShown"].empty());
    EXPECT_EQ(record()["rewardsPaid"], 0);
    EXPECT_FALSE(ads().isMediumBannerLoaded || ads().isFbBannerShowing);
}

}  // namespace
}  // namespace rs::test
