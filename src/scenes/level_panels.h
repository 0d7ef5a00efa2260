// The panels every level scene builds (range, tournament, cannon): pause, level failed, the head of
// level complete, the ad-free offer with its success panel, the service notices and the loading
// screen. A scene hands each builder its texts and what the buttons call; where the modes differ,
// the difference is a field of the def.
#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/scene.h"

namespace rs {

class Text;
class Image;
class LevelCompEnable;
class LevelFailEnable;

// Button bindings hold Refs: a click after the behaviour has gone does nothing.
template <class T, class F>
std::function<void()> on(T* t, F f) {
    Ref<T> ref(t);
    return [ref, f] {
        if (ref) f(ref.get());
    };
}

struct PausePanelDef {
    std::function<void()> resume, restart, home;
};
GameObject* pausePanel(Scene& scene, GameObject* ui, const PausePanelDef& def);

struct LevelFailPanelDef {
    std::string scoreLabel;  // what the score counts: "Score" on the range, "Targets down" at the cannon
    std::function<void()> restart, home, skipLevel;
};
struct LevelFailPanel {
    GameObject* panel;
    Text* score;
    GameObject* skipLevel;
};
LevelFailPanel levelFailPanel(Scene& scene, GameObject* ui, const LevelFailPanelDef& def);

// The level-complete panel up to its figures; each mode adds its own buttons below them.
struct LevelCompletePanelDef {
    std::string title;        // "Level Complete", or "Stand Cleared" for a cannon stand
    bool starsShown = false;  // the range's stars object starts shown; the cannon's waits for its star effect
    bool starSlots = false;   // the cannon draws its earned stars in three slots under the stars
    std::string scoreLabel;   // "Score" / "Targets down"
    std::string rewardName;   // "CashText" / "RewardText"
    std::string rewardLabel;  // "Coins" / "Gems"
    GameObject* dragHint = nullptr;
};
struct LevelCompletePanel {
    GameObject* panel;
    LevelCompEnable* effects;
    GameObject* stars;
    Text* score;
    Text* reward;
};
LevelCompletePanel levelCompletePanel(Scene& scene, GameObject* ui, const LevelCompletePanelDef& def);

// The five-ads offer and the panel that says the ads are gone.
struct RemoveAdsOfferDef {
    std::function<void()> watch, back;
};
struct RemoveAdsOffer {
    GameObject* panel;
    Text* adsLeft;
    GameObject* success;
};
RemoveAdsOffer removeAdsOffer(Scene& scene, GameObject* ui, const RemoveAdsOfferDef& def);

// A notice of a rewarded offer; its OK hides it, then calls `ok` (which brings a banner back).
struct ServiceNoticeDef {
    std::string name, message;
    std::function<void()> ok;
};
GameObject* serviceNotice(Scene& scene, GameObject* ui, const ServiceNoticeDef& def);

// Drawn over everything; shown while the scene is left. A level scene builds it shown (its
// controller hides it at the start), the menu hidden.
struct LoadingScreen {
    GameObject* panel;
    Image* bar;
};
LoadingScreen loadingScreen(Scene& scene, GameObject* ui, bool shown);

}  // namespace rs
