// The services' layer in the window without one: where banners sit, and a press on a full-screen
// test ad's close button ends it early (a rewarded ad then pays nothing).
#include <gtest/gtest.h>

#include <sstream>

#include "ads/ads_manager.h"
#include "ads/services.h"
#include "client/layout.h"
#include "client/service_overlay.h"
#include "core/content.h"
#include "engine/log.h"
#include "headless/runner.h"

namespace rs::client {
namespace {

TEST(ServiceOverlay, BannersSitInsideTheScreenAtTheirCorners) {
    for (const char* network : {"admob", "audience"})
        for (const char* format : {"banner", "adaptive", "mrec"})
            for (int slot = 0; slot <= 6; ++slot) {
                OverlayRect r = bannerRect(network, format, slot);
                EXPECT_GE(r.center.x - r.size.x / 2, -0.01f) << network << format << slot;
                EXPECT_LE(r.center.x + r.size.x / 2, kReferenceWidth + 0.01f);
                EXPECT_GE(r.center.y - r.size.y / 2, -0.01f);
                EXPECT_LE(r.center.y + r.size.y / 2, kReferenceHeight + 0.01f);
            }
    EXPECT_GT(bannerRect("admob", "banner", 0).center.y, kReferenceHeight / 2);  // top
    EXPECT_LT(bannerRect("admob", "banner", 4).center.x, kReferenceWidth / 2);   // bottom-left
    EXPECT_FLOAT_EQ(bannerRect("admob", "adaptive", 0).size.x, kReferenceWidth);
}

TEST(ServiceOverlay, TheCloseButtonEndsARewardedAdEarly) {
    Log::setEcho(false);
    std::string err;
    Content::set(*Content::load(Content::defaultPath(), err));
    std::ostringstream out;
    RunnerOptions o;
    o.start = "MainMenu";
    Runner runner(o, out);
    runner.boot();
    services::setNet(true);
    ASSERT_TRUE(runner.openStartScene());
    runner.frames(240);
    EXPECT_FALSE(serviceOverlayPress({960, 540}));  // nothing over the game: the game takes it
    AdsManager::Instance->ShowRewardedAdPriority();
    runner.frames(2);
    ASSERT_TRUE(services::fullScreenAd());
    std::vector<UiDraw> ui;
    addServiceOverlay(ui);
    bool saysTestAd = false;
    for (auto& d : ui) saysTestAd = saysTestAd || d.text == "Test ad";
    EXPECT_TRUE(saysTestAd);
    EXPECT_TRUE(serviceOverlayPress({960, 540}));  // taken, but not the close button
    runner.frames(2);
    EXPECT_TRUE(services::fullScreenAd());
    EXPECT_TRUE(serviceOverlayPress(closeButtonRect().center));
    runner.frames(2);
    EXPECT_FALSE(services::fullScreenAd());
    EXPECT_EQ(services::worldRecord()["rewardsPaid"], 0);
    EXPECT_TRUE(Log::contains("Rewarded ad full screen content closed."));
}

}  // namespace
}  // namespace rs::client
