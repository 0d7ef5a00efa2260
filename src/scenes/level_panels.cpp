/*
 * Builds the panels a level scene shows around its play. A builder makes its panel under `ui`,
 * hangs texts and buttons on it, and hands back pointers to what the scene changes later, such as
 * the score, the skip button or the loading bar. No state is kept here between calls. Presses run
 * the callbacks from the def, except the replay button, which asks the application directly. The
 * two panels with an OK button hide themselves before calling on; showing, filling in and closing
 * the others is left to the caller.
 */
#include "scenes/level_panels.h"

#include "core/enums.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "engine/look.h"
#include "level/level_comp_enable.h"
#include "level/level_fail_enable.h"
#include "scenes/banner_room.h"
#include "scenes/reward_button.h"
#include "scenes/scene_parts.h"

namespace rs {

GameObject* pausePanel(Scene& scene, GameObject* ui, const PausePanelDef& def) {
    // setLook hands the panel back, so the call can wrap the builder. The x position is worked out
    // from the panel's width: the 900 given to besideMediumRect and the 900 in `size` must change
    // together, as in the other panels here.
    GameObject* pause = setLook(
        parts::panel(
            scene, ui,
            {.name = "PausePanel", .pos = {besideMediumRect(900), 0}, .size = {900, 700}, .raycastTarget = true}),
        LookKind::SlidingPanel);
    parts::text(scene, pause, {.name = "Title", .pos = {0, 250}, .text = "Paused", .fontSize = parts::type::Title});
    // The callbacks go to the buttons as given and nothing here hides the panel, so `resume` has
    // to close it itself.
    parts::button(scene, pause, {.name = "Resume", .pos = {0, 80}, .label = "Resume"}, def.resume);
    parts::button(scene, pause, {.name = "Restart", .pos = {0, -40}, .label = "Restart"}, def.restart);
    parts::button(scene, pause, {.name = "Home", .pos = {0, -160}, .label = "Home"}, def.home);
    return pause;
}

namespace {

// The window plays the level just played back, then opens the menu; headless it only logs.
void watchReplayButton(Scene& scene, GameObject* panel, glm::vec2 pos) {
    // The handler captures nothing, so it depends on no object of the scene that is being left.
    parts::button(scene, panel, {.name = "WatchReplay", .pos = pos, .label = "Watch replay", .size = {360, 76}}, [] {
        Log::info("Watch replay asked");
        Application::askReplay();
    });
}

}  // namespace

LevelFailPanel levelFailPanel(Scene& scene, GameObject* ui, const LevelFailPanelDef& def) {
    GameObject* fail = setLook(
        parts::panel(
            scene, ui,
            {.name = "LevelFailPanel", .pos = {besideMediumRect(1000), 0}, .size = {1000, 760}, .raycastTarget = true}),
        LookKind::SlidingPanel);
    // The sound component plays through an AudioSource on the same object, so both are added here
    // and joined before the panel is returned.
    auto* failFx = fail->addComponent<LevelFailEnable>();
    failFx->soundAudioSource = fail->addComponent<AudioSource>();
    failFx->lvlFail = AudioClip{"level_fail", 2.f};
    parts::text(scene, fail,
                {.name = "Title", .pos = {0, 300}, .text = "Level Failed", .fontSize = parts::type::Title});
    Text* score = parts::figure(scene, fail, {.name = "ScoreText", .label = def.scoreLabel, .pos = {0, 170}});
    parts::button(scene, fail, {.name = "Restart", .pos = {-300, -250}, .label = "Restart"}, def.restart);
    parts::button(scene, fail, {.name = "Home", .pos = {0, -250}, .label = "Home"}, def.home);
    watchReplayButton(scene, fail, {0, -120});
    // The button's SetRewardAdType chooses the reward before the ad is asked for.
    GameObject* skip =
        rewardButton(
            parts::button(scene, fail, {.name = "SkipLevel", .pos = {300, -250}, .label = "Skip Level"}, def.skipLevel),
            RewardAdType::SkipLevel)
            ->gameObject();
    // The skip button goes back as an object of its own, so the scene can show or hide it apart
    // from the panel.
    return {.panel = fail, .score = score, .skipLevel = skip};
}

LevelCompletePanel levelCompletePanel(Scene& scene, GameObject* ui, const LevelCompletePanelDef& def) {
    GameObject* complete = setLook(parts::panel(scene, ui,
                                                {.name = "LevelCompletePanel",
                                                 .pos = {besideMediumRect(1000), 0},
                                                 .size = {1000, 800},
                                                 .raycastTarget = true}),
                                   LookKind::SlidingPanel);
    auto* compFx = complete->addComponent<LevelCompEnable>();
    compFx->soundAudioSource = complete->addComponent<AudioSource>();
    compFx->audiance = AudioClip{"applause", 2.f};
    // The hint is optional: `dragHint` is null by default and is passed on as it is.
    compFx->dragToHand = def.dragHint;
    // The bar is a child of the panel and so comes and goes with it. It lies flush with the bottom
    // edge: the panel is 800 high, reaching down to -400, and the bar spans -400 to -340.
    compFx->bannerAdBar = parts::panel(
        scene, complete, {.name = "BannerAdBar", .pos = {0, -370}, .size = {1000, 60}, .color = {0, 0, 0, 0.5f}});
    parts::text(scene, complete, {.name = "Title", .pos = {0, 320}, .text = def.title, .fontSize = parts::type::Title});
    GameObject* stars = parts::panel(
        scene, complete,
        {.name = "Stars", .pos = {0, 215}, .size = {420, 120}, .color = {0, 0, 0, 0}, .active = def.starsShown});
    // The effect sits on the clear parent object. With `starSlots` set, Star1 to Star3 follow as
    // its children at x -140, 0 and 140; at 110 wide they span -195 to 195, inside the parent's
    // 420.
    stars->addComponent<StarEffect>();
    // The earned stars, shown by count; the star effect draws them (and the unearned ones).
    if (def.starSlots)
        for (int i = 0; i < 3; ++i)
            parts::panel(scene, stars,
                         {.name = "Star" + std::to_string(i + 1),
                          .pos = {-140.f + 140.f * static_cast<float>(i), 0},
                          .size = {110, 110},
                          .color = {0, 0, 0, 0}});
    Text* score = parts::figure(scene, complete, {.name = "ScoreText", .label = def.scoreLabel, .pos = {-150, 65}});
    watchReplayButton(scene, complete, {0, -150});
    // The reward's object name comes from the def because the modes pay in different currencies.
    // It shares a row with the score, mirrored about the centre.
    Text* reward = parts::figure(scene, complete, {.name = def.rewardName, .label = def.rewardLabel, .pos = {150, 65}});
    return {.panel = complete, .effects = compFx, .stars = stars, .score = score, .reward = reward};
}

RemoveAdsOffer removeAdsOffer(Scene& scene, GameObject* ui, const RemoveAdsOfferDef& def) {
    GameObject* removeAds = parts::panel(
        scene, ui,
        {.name = "RemoveAdsPanel", .pos = {besideMediumRect(900), 0}, .size = {900, 640}, .raycastTarget = true});
    parts::text(scene, removeAds,
                {.name = "Title",
                 .pos = {0, 220},
                 .text = "Watch 5 ads: no ads for 24 hours",
                 .fontSize = parts::type::Body,
                 .size = {850, 70}});
    // "0/5" is only the starting text; the scene writes the real count through the returned
    // `adsLeft`.
    Text* adsLeft = parts::text(
        scene, removeAds, {.name = "NoOfAdsLeft", .pos = {0, 80}, .text = "0/5", .fontSize = parts::type::Heading});
    rewardButton(parts::button(scene, removeAds, {.name = "Watch", .pos = {0, -100}, .label = "Watch"}, def.watch),
                 RewardAdType::AdsFree);
    parts::button(scene, removeAds, {.name = "Back", .pos = {0, -220}, .label = "Back"}, def.back);
    // The success panel is a sibling of the offer, not its child, so it can stay up while the
    // offer is hidden.
    GameObject* success = parts::panel(
        scene, ui,
        {.name = "SuccessPanel", .pos = {besideMediumRect(800), 0}, .size = {800, 500}, .raycastTarget = true});
    parts::text(scene, success,
                {.name = "Title",
                 .pos = {0, 120},
                 .text = "Ads Are Removed For 24 Hours",
                 .fontSize = parts::type::Body,
                 .size = {780, 70}});
    Ref<GameObject> successRef(success);
    // OK leads where the offer's own Back leads, since both call `def.back`. The function is
    // tested first because calling an empty std::function throws.
    parts::button(scene, success, {.name = "Ok", .pos = {0, -120}, .label = "OK"}, [successRef, back = def.back] {
        if (successRef) successRef->setActive(false);
        if (back) back();
    });
    return {.panel = removeAds, .adsLeft = adsLeft, .success = success};
}

GameObject* serviceNotice(Scene& scene, GameObject* ui, const ServiceNoticeDef& def) {
    GameObject* p = parts::panel(
        scene, ui, {.name = def.name, .pos = {besideMediumRect(800), 0}, .size = {800, 400}, .raycastTarget = true});
    parts::text(
        scene, p,
        {.name = "Message", .pos = {0, 80}, .text = def.message, .fontSize = parts::type::Body, .size = {760, 70}});
    Ref<GameObject> pRef(p);
    // The panel is hidden before `ok` runs, so a callback that shows it again is not undone
    // afterwards. An empty `ok` just closes the notice.
    parts::button(scene, p, {.name = "Ok", .pos = {0, -100}, .label = "OK"}, [pRef, ok = def.ok] {
        if (pRef) pRef->setActive(false);
        if (ok) ok();
    });
    return p;
}

LoadingScreen loadingScreen(Scene& scene, GameObject* ui, bool shown) {
    // The panel is opaque, covers the full 1920 by 1080 and takes presses, so nothing beneath it
    // can be seen or clicked while it is shown.
    GameObject* loading = parts::panel(scene, ui,
                                       {.name = "LoadingPanel",
                                        .size = {1920, 1080},
                                        .color = {0.02f, 0.02f, 0.05f, 1.f},
                                        .active = shown,
                                        .raycastTarget = true});
    parts::text(scene, loading,
                {.name = "Title", .pos = {0, 100}, .text = "Loading...", .fontSize = parts::type::Heading});
    // The bar starts empty; whoever loads the next scene moves `fillAmount` through the returned
    // pointer.
    Image* bar = parts::image(scene, loading,
                              {.name = "LoadingBar",
                               .pos = {0, -100},
                               .size = {1200, 40},
                               .sprite = "loading_bar",
                               .color = {0.2f, 0.8f, 0.3f, 1},
                               .filled = true,
                               .fillAmount = 0.f});
    return {.panel = loading, .bar = bar};
}

}  // namespace rs
