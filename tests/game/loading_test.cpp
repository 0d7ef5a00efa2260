// The first scene: its bar fills on real time, the menu loads behind it, and the hand-over comes
// by itself or, when the remote switch asks, only after the start button.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/services.h"
#include "core/content.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "headless/runner.h"
#include "menu/loading.h"

namespace {

class LoadingTest : public testing::Test {
protected:
    void SetUp() override {
        rs::Log::setEcho(false);
        std::string err;
        auto content = rs::Content::load(rs::Content::defaultPath(), err);
        ASSERT_TRUE(content) << err;
        rs::Content::set(*content);
    }
    // A run with no start scene given, as every run begins; `beforeFirstScene` runs after the
    // statics are reset and before the first scene is built.
    void boot(const std::function<void()>& beforeFirstScene = nullptr) {
        runner_ = std::make_unique<rs::Runner>(rs::RunnerOptions{}, out_);
        runner_->boot();
        if (beforeFirstScene) beforeFirstScene();
        ASSERT_TRUE(runner_->openStartScene());
        ASSERT_EQ(scene(), "Loading");
    }
    std::string scene() { return runner_->engine().scenes().active().name(); }
    rs::GameObject* find(const char* name) { return runner_->engine().scenes().find(name); }
    rs::Loading& loading() { return *find("Loading")->getComponent<rs::Loading>(); }
    void frames(long n) { runner_->frames(n); }

    std::ostringstream out_;
    std::unique_ptr<rs::Runner> runner_;
};

TEST_F(LoadingTest, HandsOverToTheMenuOnceTheBarIsFullWithoutInputEvenAtTimeSpeedZero) {
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        boot();
        rs::Time::setTimeScale(timeScale);
        EXPECT_TRUE(find("LoadingObj")->activeInHierarchy());
        EXPECT_FALSE(find("StartBtn")->activeInHierarchy());
        // 2.9 s: the load has long reached 0.9 and waits for the bar.
        frames(174);
        ASSERT_EQ(scene(), "Loading");
        ASSERT_TRUE(loading().asyncOperation);
        EXPECT_FLOAT_EQ(loading().asyncOperation->progress, 0.9f);
        EXPECT_FALSE(loading().asyncOperation->allowSceneActivation);
        EXPECT_NEAR(find("LoadingBar")->getComponent<rs::Image>()->fillAmount, 2.9f / 3.f, 0.01f);
        frames(10);  // 3 s, and one frame to activate
        EXPECT_EQ(scene(), "MainMenu");
        // The long-lived controllers the first scene carried are still there, once each.
        EXPECT_TRUE(rs::AdsManager::Instance);
        EXPECT_TRUE(rs::FirebaseManager::Instance);
        EXPECT_EQ(runner_->engine().scenes().persistent().objects().size(), 2u);
    }
}

TEST_F(LoadingTest, WithTheStartButtonSwitchOnTheMenuWaitsForThePress) {
    boot();
    rs::FirebaseManager::Instance->isPlayBtnOnLoading = true;
    frames(10 * 60);
    EXPECT_EQ(scene(), "Loading");
    EXPECT_FALSE(find("LoadingObj")->activeInHierarchy());
    EXPECT_TRUE(find("StartBtn")->activeInHierarchy());
    EXPECT_FLOAT_EQ(loading().asyncOperation->progress, 0.9f);
    EXPECT_FALSE(loading().asyncOperation->isDone);

    rs::Ref<rs::Button> start(find("StartBtn")->getComponent<rs::Button>());
    runner_->queueInput([start] {
        if (start) start->click();
    });
    frames(3);
    EXPECT_EQ(scene(), "MainMenu");
    // The on-loading interstitial was not asked for: its switch is off.
    EXPECT_EQ(rs::services::worldRecord()["adsShown"].size(), 0u);
}

TEST_F(LoadingTest, TheStartButtonShowsTheOnLoadingInterstitialOnlyWhenItIsLoaded) {
    // Until the ad networks start nothing is loaded: with or without the switch, nothing is asked.
    for (bool interstitialSwitch : {false, true}) {
        SCOPED_TRACE(interstitialSwitch);
        boot();
        rs::FirebaseManager::Instance->isNewInterstitialOnLoading = interstitialSwitch;
        ASSERT_FALSE(rs::AdsManager::Instance->IsAdmobInterstitialLoadedOnLoading());
        loading().StartGame();
        EXPECT_TRUE(loading().isGameStarted);
        EXPECT_EQ(rs::services::worldRecord()["adsShown"].size(), 0u);
    }
}

TEST_F(LoadingTest, TheBannerStripIsHiddenDuringTheAdFreePeriod) {
    for (bool adFree : {false, true}) {
        SCOPED_TRACE(adFree);
        boot([adFree] { rs::AdsManager::isAdsRemovedByReward = adFree; });
        frames(1);
        EXPECT_EQ(find("BannerAdBar")->activeInHierarchy(), !adFree);
    }
}

TEST_F(LoadingTest, AStartSceneGivenStillOpensAtOnceWithTheControllers) {
    rs::RunnerOptions options;
    options.start = "MainMenu";
    runner_ = std::make_unique<rs::Runner>(options, out_);
    runner_->boot();
    ASSERT_TRUE(runner_->openStartScene());
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_TRUE(rs::AdsManager::Instance);
    EXPECT_TRUE(rs::FirebaseManager::Instance);
}

}  // namespace
