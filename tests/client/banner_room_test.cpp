// The banners and the screens under them, in the default service world, where the window draws
// the banners: nothing of a screen's top row lies under the adaptive banner once it is in use,
// and the medium rectangle (or Audience Network's in its place) leaves every panel it opens beside clear.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/adaptive_banner_ui.h"
#include "ads/services.h"
#include "cannon/cannon_levels.h"
#include "client/service_overlay.h"
#include "core/content.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "headless/runner.h"

namespace rs::client {
namespace {

bool overlaps(glm::vec2 c, glm::vec2 s, const OverlayRect& r) {
    return std::abs(c.x - r.center.x) * 2.f < s.x + r.size.x - 0.01f &&
           std::abs(c.y - r.center.y) * 2.f < s.y + r.size.y - 0.01f;
}

// What a player would see of an element: a text with words, a button, a picture, a coloured image.
bool visibleThing(const GameObject* g) {
    if (auto* t = g->getComponent<Text>()) return !t->text.empty() && t->text != " ";
    if (g->getComponent<Button>() || g->getComponent<RawImage>()) return true;
    auto* img = g->getComponent<Image>();
    return img && img->enabled() && img->color.a > 0.f;
}

// Paths of the elements under `root` (itself included), shown or not, that lie over `r`.
void collectOver(const GameObject* g, const OverlayRect& r, std::vector<std::string>& out) {
    if (auto* rt = g->getComponent<RectTransform>(); rt && visibleThing(g) && overlaps(rt->screenCenter(), rt->size, r))
        out.push_back(g->path());
    for (Transform* c : g->transform.children()) collectOver(c->gameObject(), r, out);
}

class BannerRoom : public testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        std::string err;
        Content::set(*Content::load(Content::defaultPath(), err));
        CannonLevels::set(*CannonLevels::load(CannonLevels::defaultPath(), err));
    }

    // `patch` is a service-world change (PATH, VALUE) made before the scene opens.
    Scene& open(const std::string& scene, std::pair<std::string, std::string> patch = {}) {
        RunnerOptions o;
        o.start = scene;
        o.level = scene == "MainMenu" ? 0 : 1;
        o.services = dataDir() + "/services.json";
        runner_ = std::make_unique<Runner>(o, out_);
        runner_->boot();
        std::string error;
        if (!patch.first.empty()) {
            EXPECT_TRUE(services::setWorld(patch.first, patch.second, error)) << error;
        }
        EXPECT_TRUE(runner_->openStartScene());
        runner_->frames(300);  // the remote values, AdMob and the banners are in
        return runner_->engine().scenes().active();
    }

    // Where the window draws that network's banner of that format, if it is on screen.
    static std::optional<OverlayRect> shown(const std::string& format, const std::string& network = "admob") {
        for (const auto& b : services::banners())
            if (b.network == network && b.format == format) return bannerRect(b.network, b.format, b.slot);
        return std::nullopt;
    }

    std::ostringstream out_;
    std::unique_ptr<Runner> runner_;
};

struct SceneCase {
    const char* scene;
    std::vector<const char*> screens;  // what lies under the banner's edge
    std::vector<const char*> panels;   // what opens with the medium rectangle up
};

const std::vector<const char*> kLevelPanels = {"PausePanel",        "LevelFailPanel", "LevelCompletePanel",
                                               "RemoveAdsPanel",    "SuccessPanel",   "InternetNotConnected",
                                               "NoAdAvailablePanel"};

const SceneCase kCases[] = {
    {"MainMenu",
     {"MenuPanel", "ModeSelectionPanel", "LevelSelectionPanel", "GunShopPage", "CannonShopPage"},
     {"SettingsPanel", "ExitPanel"}},
    {"IndoorShooting", {"HUD"}, {}},
    {"OutdoorShooting", {"HUD"}, {}},
    {"CanonShooting", {"HUD"}, {}},
};

TEST_F(BannerRoom, NothingOfATopRowLiesUnderTheAdaptiveBanner) {
    for (const SceneCase& c : kCases) {
        SCOPED_TRACE(c.scene);
        Scene& scene = open(c.scene);
        std::optional<OverlayRect> banner = shown("adaptive");
        ASSERT_TRUE(banner);
        ASSERT_TRUE(AdaptiveBannerUI::Instance && AdaptiveBannerUI::Instance->adjusted());
        std::vector<std::string> under;
        for (const char* screen : c.screens) {
            GameObject* g = scene.find(screen);
            ASSERT_TRUE(g) << screen;
            collectOver(g, *banner, under);
        }
        EXPECT_TRUE(under.empty()) << under.front();
        // Put back, the row is under it again: the check sees what the move mends.
        AdaptiveBannerUI::Instance->OnResetUI();
        under.clear();
        for (const char* screen : c.screens) collectOver(scene.find(screen), *banner, under);
        EXPECT_FALSE(under.empty());
    }
}

// The pause and level-end screens show AdMob's medium rectangle, or Audience Network's rectangle
// when that one has not loaded; neither may lie over a panel.
struct RectangleCase {
    const char* network;
    const char* format;
    std::pair<std::string, std::string> world;
};
const RectangleCase kRectangles[] = {
    {"admob", "mrec", {}},
    {"audience", "banner", {"admob.mrec.fill", "false"}},
};

TEST_F(BannerRoom, TheRectanglesLeaveThePanelsTheyOpenBesideClear) {
    for (const RectangleCase& r : kRectangles)
        for (const SceneCase& c : kCases) {
            bool menu = std::string(c.scene) == "MainMenu";
            if (menu && std::string(r.network) == "audience") continue;  // the menu shows only AdMob's
            SCOPED_TRACE(std::string(c.scene) + " " + r.network);
            Scene& scene = open(c.scene, r.world);
            // Opened for real: the rectangle comes up where the window draws it.
            GameObject* opener = scene.find(menu ? "MenuPanel/Settings" : "HUD/PauseButton");
            ASSERT_TRUE(opener);
            opener->getComponent<Button>()->click();
            runner_->frames(2);
            std::optional<OverlayRect> rect = shown(r.format, r.network);
            ASSERT_TRUE(rect);
            std::vector<std::string> under;
            for (const char* name : menu ? c.panels : kLevelPanels) {
                GameObject* panel = scene.find(name);
                ASSERT_TRUE(panel) << name;
                collectOver(panel, *rect, under);
            }
            if (!menu) {
                GameObject* doubled =
                    scene.find(std::string(c.scene) == "CanonShooting" ? "DoubleRewardPanel" : "DoubleCoinsCashPanel");
                ASSERT_TRUE(doubled);
                collectOver(doubled, *rect, under);
            }
            EXPECT_TRUE(under.empty()) << under.front();
        }
}

}  // namespace
}  // namespace rs::client
