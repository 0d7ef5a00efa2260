#include "scenes/shooting_scene.h"

#include "ads/ads_manager.h"
#include "core/content.h"
#include "core/enums.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "scenes/reward_button.h"
#include "scenes/scene_kit.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "ads/level_comp_enable.h"
#include "shooting/level_event_manager.h"
#include "ads/level_fail_enable.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {

// The player's own colliders are on this layer; the shot and the head-room test skip it.
constexpr int kPlayerLayer = 8;

Prefab effectPrefab(const std::string& kind) {
    return Prefab{"impact_" + kind, [kind](Scene& scene) {
                      GameObject* g = scene.createObject("Impact_" + kind);
                      auto* fx = g->addComponent<Effect>();
                      fx->kind = kind;
                      fx->lifetime = 5.f;
                      return g;
                  }};
}

// Button bindings hold Refs: a click after the controller has gone does nothing.
template <class Controller, class F>
std::function<void()> on(Controller* c, F f) {
    Ref<Controller> ref(c);
    return [ref, f] {
        if (ref) f(ref.get());
    };
}

// ---------------------------------------------------------------- player rig

GameObject* playerBody(Scene& scene, playercontroller*& pc) {
    GameObject* player = scene.createObject("Player");
    player->layer = kPlayerLayer;
    auto* body = player->addComponent<CharacterController>();
    body->height = 2.f;
    body->center = {0.f, 1.f, 0.f};  // feet at the object's position
    // What explosions find of the body (the mover itself is no collider); a trigger on the
    // player's layer, so the shot still passes through.
    player->addComponent<Collider>(ColliderDef{.shape = ColliderShape::Capsule,
                                               .size = {body->radius, body->height, 0.f},
                                               .center = body->center,
                                               .isTrigger = true});
    player->addComponent<playerrotate>();
    pc = player->addComponent<playercontroller>();
    pc->myAudioSource = player->addComponent<AudioSource>();
    pc->myAudioSource2 = player->addComponent<AudioSource>();
    pc->walkloop = AudioClip{"footstep_walk", 0.5f};
    pc->runloop = AudioClip{"footstep_run", 0.35f};
    pc->crouchloop = AudioClip{"footstep_walk", 0.5f};
    pc->climbloop = AudioClip{"footstep_walk", 0.5f};
    pc->jumpclip = AudioClip{"jump", 0.3f};
    pc->landclip = AudioClip{"land", 0.3f};
    pc->hurtsounds = {AudioClip{"hurt_1", 0.4f}, AudioClip{"hurt_2", 0.4f}, AudioClip{"hurt_3", 0.4f}};
    pc->mask = kAllLayers & ~(1u << kPlayerLayer);
    return player;
}

GameObject* mainCamera(Scene& scene, GameObject* player, playercontroller* pc) {
    GameObject* cam = scene.createObject("MainCamera", player);
    cam->layer = kPlayerLayer;
    cam->transform.localPosition = {0, pc->camerahighposition, 0};
    cam->addComponent<Camera>()->isMain = true;
    cam->addComponent<camerarotate>();
    pc->mycamera = cam;
    pc->recoilCamera = cam;
    return cam;
}

// The guns by gun number, hidden until the selector picks the stored one.
void guns(Scene& scene, GameObject* weapons, weaponselector* selector, const Content& content) {
    const char* gunNames[kGunCount] = {"Revolver", "CQ16", "Carbine", "Sniper"};
    for (int i = 0; i < kGunCount; ++i) {
        GameObject* g = scene.createObject(gunNames[i], weapons);
        g->transform.localPosition = {0.25f, -0.2f, 0.4f};
        Gun* gun = nullptr;
        if (i == 0)
            gun = g->addComponent<revolver>();
        else if (i == 3)
            gun = g->addComponent<sniper>();
        else
            gun = g->addComponent<genericShooter>();
        gun->rounds = content.magazineSizes[static_cast<size_t>(i)];
        g->addComponent<AudioSource>();
        auto* mr = g->addComponent<MeshRenderer>();
        mr->shape = MeshShape::Box;
        mr->size = i == 3 ? glm::vec3(0.06f, 0.1f, 0.9f) : glm::vec3(0.06f, 0.12f, 0.4f);
        mr->color = {0.15f, 0.15f, 0.17f, 1};
        g->setActive(false);
        selector->guns.emplace_back(gun);
    }
}

// What the scoring shows and plays: impact marks, the coin table, call-outs, badge digits.
void scoringFeedback(raycastfire* rf, GameObject* weapons, const Content& content, bool tournament) {
    rf->impactnormal = effectPrefab("normal");
    rf->impactconcrete = effectPrefab("concrete");
    rf->impactwood = effectPrefab("wood");
    rf->impactblood = effectPrefab("blood");
    rf->impactwater = effectPrefab("water");
    rf->impactmetal = effectPrefab("metal");
    rf->impactglass = effectPrefab("glass");
    rf->impactmelee = effectPrefab("melee");
    rf->impactnodecal = effectPrefab("nodecal");
    rf->LevelCompleteScore = tournament ? content.tournamentCoinRewards : content.rangeCoinRewards;
    rf->soundAudioSource = weapons->addComponent<AudioSource>();
    for (int n = 0; n <= 10; ++n) rf->NumberSounds.push_back(AudioClip{"callout_" + std::to_string(n), 0.8f});
    rf->NumberSounds.push_back(AudioClip{"callout_15", 0.8f});
    rf->bigScoreCheer = AudioClip{"cheer", 1.5f};
    for (int n = 0; n <= 10; ++n) rf->DigitsAll.push_back("digit_" + std::to_string(n));
    rf->DigitsAll.push_back("digit_15");
    rf->HitScoreParentColor = {"badge_gold", "badge_red", "badge_blue", "badge_plain"};
}

struct PlayerRig {
    GameObject* player = nullptr;
    playercontroller* pc = nullptr;
    raycastfire* scoring = nullptr;
};

// The body, the camera, and the weapon holder that carries the scoring and the guns.
PlayerRig playerRig(Scene& scene, const Content& content, bool tournament) {
    PlayerRig rig;
    rig.player = playerBody(scene, rig.pc);
    GameObject* cam = mainCamera(scene, rig.player, rig.pc);
    GameObject* weapons = scene.createObject("Weapons", cam);
    weapons->transform.localPosition = {0.f, 0.f, 0.f};
    rig.scoring = weapons->addComponent<raycastfire>();
    rig.scoring->mask = kAllLayers & ~(1u << kPlayerLayer);  // the shot never hits the shooter
    guns(scene, weapons, weapons->addComponent<weaponselector>(), content);
    rig.scoring->FxCamera = scene.createObject("FxCamera")->addComponent<Camera>();
    scoringFeedback(rig.scoring, weapons, content, tournament);
    return rig;
}

// ---------------------------------------------------------------- HUD

// The fire area: press to aim, lift to shoot; and the 5-second auto-fire dial beside it.
void fireInput(Scene& scene, GameObject* hud, playercontroller* pc) {
    Button* fireArea = kit::button(scene, hud, {.name = "FireArea", .pos = {480, -200}, .size = {900, 600}});
    fireArea->gameObject()->getComponent<Image>()->color = {1, 1, 1, 0.06f};
    Ref<playercontroller> pcRef(pc);
    fireArea->onPointerDown.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyPressDown();
    });
    fireArea->onPointerUp.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyUp();
    });
    pc->fireTapBtn = fireArea->gameObject();
    pc->autoFireInSeconds = kit::slider(scene, hud,
                                        {.name = "AutoFireSlider",
                                         .pos = {480, 150},
                                         .size = {300, 24},
                                         .max = playercontroller::kAutoFireSeconds,
                                         .interactable = false});
    pc->fillImageatimer = kit::image(scene, hud,
                                     {.name = "AutoFireDial",
                                      .pos = {800, 150},
                                      .size = {120, 120},
                                      .sprite = "dial",
                                      .color = {1.f, 0.6f, 0.1f, 0.9f},
                                      .filled = true});
    pc->watchImageFill = kit::image(scene, hud,
                                    {.name = "WatchDial",
                                     .pos = {800, 150},
                                     .size = {90, 90},
                                     .sprite = "watch",
                                     .color = {1.f, 1.f, 1.f, 0.6f},
                                     .filled = true});
    pc->timerPin =
        kit::image(
            scene, hud,
            {.name = "TimerPin", .pos = {800, 150}, .size = {8, 60}, .sprite = "pin", .color = {0.1f, 0.1f, 0.1f, 1}})
            ->gameObject();
}

// The on-screen hit list: ten slots, "-" until filled.
void hitList(Scene& scene, GameObject* hud, ShootingLevelController* c, raycastfire* rf) {
    GameObject* list =
        kit::panel(scene, hud,
                   {.name = "HitList", .pos = {-860, 0}, .size = {140, 700}, .color = {0, 0, 0, 0.3f}, .active = true});
    list->addComponent<Animator>();
    for (int i = 0; i < 10; ++i) {
        Text* slot = kit::text(scene, list,
                               {.name = "Slot" + std::to_string(i + 1),
                                .pos = {0, 310.f - 68.f * i},
                                .text = "-",
                                .fontSize = kit::type::Body,
                                .size = {120, 60}});
        c->HitScoreText.emplace_back(slot);
        rf->HitScoreText.emplace_back(slot->gameObject());
    }
}

// The hit badge, and in the tournament the second badge and the big-ring banner.
void hitBadges(Scene& scene, GameObject* hud, raycastfire* rf, bool tournament) {
    constexpr Color clear{0, 0, 0, 0};
    GameObject* badge = kit::panel(
        scene, hud, {.name = "HitScoreGO", .pos = {0, 250}, .size = {160, 160}, .color = clear, .active = true});
    rf->HitScoreGO = badge->addComponent<Animator>();
    rf->hitScoreParent = kit::image(scene, badge, {.name = "Background", .size = {160, 160}, .sprite = "badge_plain"});
    rf->hitScoreDigit = kit::image(scene, badge, {.name = "Digit", .size = {100, 100}, .sprite = "digit_0"});
    if (!tournament) return;
    GameObject* badge2 = kit::panel(
        scene, hud, {.name = "HitScoreGO2", .pos = {600, 250}, .size = {160, 160}, .color = clear, .active = true});
    rf->HitScoreGO2 = badge2->addComponent<Animator>();
    rf->hitScoreDigit2 = kit::image(scene, badge2, {.name = "Digit", .size = {100, 100}, .sprite = "digit_0"});
    GameObject* amazing = kit::panel(
        scene, hud, {.name = "AmazingShot", .pos = {0, 380}, .size = {500, 90}, .color = clear, .active = true});
    rf->amazingShot = amazing->addComponent<Animator>();
}

template <class Controller>
GameObject* hud(Scene& scene, GameObject* ui, Controller* c, playercontroller* pc, raycastfire* rf, bool tournament) {
    GameObject* hud = kit::panel(
        scene, ui, {.name = "HUD", .pos = {0, 0}, .size = {1920, 1080}, .color = {0, 0, 0, 0}, .active = true});
    c->fillImageTopBar = kit::image(scene, hud,
                                    {.name = "TopBar",
                                     .pos = {0, 500},
                                     .size = {900, 60},
                                     .sprite = "top_bar",
                                     .color = {0.1f, 0.1f, 0.1f, 0.7f},
                                     .filled = true});
    c->timerText =
        kit::text(scene, hud, {.name = "TimerText", .pos = {-300, 500}, .text = "00:00", .fontSize = kit::type::Value});
    kit::text(scene, hud,
              {.name = "RequiredLabel", .pos = {150, 500}, .text = "Target", .fontSize = kit::type::Caption});
    c->requiredScoreText = kit::text(
        scene, hud, {.name = "RequiredScoreText", .pos = {300, 500}, .text = "30", .fontSize = kit::type::Value});
    rf->scoreText =
        kit::text(scene, hud, {.name = "ScoreText", .pos = {0, 500}, .text = "0", .fontSize = kit::type::Heading});
    kit::button(scene, hud, {.name = "PauseButton", .pos = {880, 480}, .label = "II", .size = {100, 100}},
                on(c, [](Controller* ctl) { ctl->pauseButton(); }));
    fireInput(scene, hud, pc);
    pc->healthtext =
        kit::text(scene, hud, {.name = "HealthText", .pos = {-800, -480}, .text = "100", .fontSize = kit::type::Body});
    pc->painflashtexture = kit::image(
        scene, hud, {.name = "PainFlash", .size = {1920, 1080}, .sprite = "pain", .color = {0.8f, 0.f, 0.f, 0.f}});
    hitList(scene, hud, c, rf);
    hitBadges(scene, hud, rf, tournament);
    return hud;
}

// The hints of the first two levels: drag to aim, release to fire. Returns the drag hint, which the
// level-complete panel hides.
GameObject* levelHints(Scene& scene, GameObject* hud, playercontroller* pc) {
    constexpr Color veil{1, 1, 1, 0.5f};
    GameObject* drag =
        kit::panel(scene, hud, {.name = "DragToPlay", .pos = {480, -200}, .size = {220, 120}, .color = veil});
    kit::text(scene, drag,
              {.name = "Label", .text = "Hold and drag to aim", .fontSize = kit::type::Caption, .size = {220, 120}});
    GameObject* release =
        kit::panel(scene, hud, {.name = "ReleaseToFire", .pos = {480, -80}, .size = {220, 90}, .color = veil});
    kit::text(scene, release,
              {.name = "Label", .text = "Release to fire", .fontSize = kit::type::Caption, .size = {220, 90}});
    pc->dragToPlay = drag;
    pc->releaseToFire = release;
    return drag;
}

// The strip that keeps room for the adaptive banner, hidden until a bar step shows it.
void bannerStrip(Scene& scene, GameObject* ui, ShootingLevelController* c) {
    c->bannerAdBar =
        kit::panel(scene, ui, {.name = "BannerAdBar", .pos = {0, -500}, .size = {1920, 80}, .color = {0, 0, 0, 0.5f}});
}

// ---------------------------------------------------------------- pause and result panels

template <class Controller>
void pausePanel(Scene& scene, GameObject* ui, Controller* c) {
    GameObject* pause = kit::panel(scene, ui, {.name = "PausePanel", .size = {900, 700}});
    c->pausePanel = pause;
    kit::text(scene, pause, {.name = "Title", .pos = {0, 250}, .text = "Paused", .fontSize = kit::type::Title});
    kit::button(scene, pause, {.name = "Resume", .pos = {0, 80}, .label = "Resume"},
                on(c, [](Controller* ctl) { ctl->resumeButton(); }));
    kit::button(scene, pause, {.name = "Restart", .pos = {0, -40}, .label = "Restart"},
                on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, pause, {.name = "Home", .pos = {0, -160}, .label = "Home"},
                on(c, [](Controller* ctl) { ctl->Home(); }));
}

template <class Controller>
void levelFailPanel(Scene& scene, GameObject* ui, Controller* c, raycastfire* rf) {
    GameObject* fail = kit::panel(scene, ui, {.name = "LevelFailPanel", .size = {1000, 760}});
    c->LevelFailPanel = fail;
    auto* failFx = fail->addComponent<LevelFailEnable>();
    failFx->soundAudioSource = fail->addComponent<AudioSource>();
    failFx->lvlFail = AudioClip{"level_fail", 2.f};
    kit::text(scene, fail, {.name = "Title", .pos = {0, 300}, .text = "Level Failed", .fontSize = kit::type::Title});
    rf->levelFailScoreText =
        kit::text(scene, fail, {.name = "ScoreText", .pos = {0, 180}, .text = "0", .fontSize = kit::type::Heading});
    kit::button(scene, fail, {.name = "Restart", .pos = {-300, -250}, .label = "Restart"},
                on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, fail, {.name = "Home", .pos = {0, -250}, .label = "Home"},
                on(c, [](Controller* ctl) { ctl->Home(); }));
    c->skipLevelBtn =
        rewardButton(kit::button(scene, fail, {.name = "SkipLevel", .pos = {300, -250}, .label = "Skip Level"},
                                 on(c, [](Controller* ctl) { ctl->ShowRewardedVideoAd(); })),
                     RewardAdType::SkipLevel)
            ->gameObject();
}

template <class Controller>
void levelCompletePanel(Scene& scene, GameObject* ui, Controller* c, raycastfire* rf, GameObject* dragHint) {
    GameObject* complete = kit::panel(scene, ui, {.name = "LevelCompletePanel", .size = {1000, 800}});
    rf->levelComplete = complete;
    auto* compFx = complete->addComponent<LevelCompEnable>();
    compFx->soundAudioSource = complete->addComponent<AudioSource>();
    compFx->audiance = AudioClip{"applause", 2.f};
    compFx->dragToHand = dragHint;
    compFx->bannerAdBar = kit::panel(
        scene, complete, {.name = "BannerAdBar", .pos = {0, -370}, .size = {1000, 60}, .color = {0, 0, 0, 0.5f}});
    c->LevelCompleteAdBar = compFx;
    kit::text(scene, complete,
              {.name = "Title", .pos = {0, 320}, .text = "Level Complete", .fontSize = kit::type::Title});
    rf->levelCompleteScoreText =
        kit::text(scene, complete, {.name = "ScoreText", .pos = {0, 200}, .text = "0", .fontSize = kit::type::Heading});
    rf->levelCompleteCashText =
        kit::text(scene, complete, {.name = "CashText", .pos = {0, 100}, .text = "0", .fontSize = kit::type::Heading});
    GameObject* stars = scene.createObject("Stars", complete);
    stars->addComponent<StarEffect>();
    rf->stars = stars;
    kit::button(scene, complete, {.name = "Next", .pos = {300, -250}, .label = "Next"},
                on(c, [](Controller* ctl) { ctl->NextLevelMainMenu(); }));
    kit::button(scene, complete, {.name = "Restart", .pos = {-300, -250}, .label = "Restart"},
                on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, complete, {.name = "Home", .pos = {0, -250}, .label = "Home"},
                on(c, [](Controller* ctl) { ctl->Home(); }));
    c->get2xGemsButton =
        rewardButton(kit::button(scene, complete,
                                 {.name = "Get2xCoins", .pos = {0, -30}, .label = "2x Coins", .size = {360, 90}},
                                 on(c, [](Controller* ctl) { ctl->ShowRewardedVideoAd(); })),
                     RewardAdType::DoubleCoins)
            ->gameObject();
    // Shown once the reward has been doubled.
    GameObject* restartAfter =
        kit::button(scene, complete, {.name = "Restartbutton", .pos = {-300, -130}, .label = "Restart"},
                    on(c, [](Controller* ctl) { ctl->Restart(); }))
            ->gameObject();
    restartAfter->setActive(false);
    c->Restartbutton = restartAfter;
}

// ---------------------------------------------------------------- ad offers and notices

// The doubled-reward panel, the ad-free offer and its success panel.
template <class Controller>
void adOffers(Scene& scene, GameObject* ui, Controller* c, raycastfire* rf) {
    rf->DoubleCoinsCashPanel = kit::panel(scene, ui, {.name = "DoubleCoinsCashPanel", .size = {800, 500}});
    GameObject* removeAds = kit::panel(scene, ui, {.name = "RemoveAdsPanel", .size = {900, 640}});
    rf->removeAdsPanel = removeAds;
    kit::text(scene, removeAds,
              {.name = "Title",
               .pos = {0, 220},
               .text = "Watch 5 ads: no ads for 24 hours",
               .fontSize = kit::type::Body,
               .size = {850, 70}});
    rf->noOfAdsLeft = kit::text(scene, removeAds,
                                {.name = "NoOfAdsLeft", .pos = {0, 80}, .text = "0/5", .fontSize = kit::type::Heading});
    rewardButton(kit::button(scene, removeAds, {.name = "Watch", .pos = {0, -100}, .label = "Watch"},
                             on(c, [](Controller* ctl) { ctl->ShowRewardedVideoAd(); })),
                 RewardAdType::AdsFree);
    Ref<raycastfire> rfRef(rf);
    kit::button(scene, removeAds, {.name = "Back", .pos = {0, -220}, .label = "Back"}, [rfRef] {
        if (rfRef) rfRef->BackRemoveAdsPanel();
    });
    GameObject* success = kit::panel(scene, ui, {.name = "SuccessPanel", .size = {800, 500}});
    rf->successPanel = success;
    kit::text(scene, success,
              {.name = "Title",
               .pos = {0, 120},
               .text = "Ads Are Removed For 24 Hours",
               .fontSize = kit::type::Body,
               .size = {780, 70}});
    Ref<GameObject> successRef(success);
    kit::button(scene, success, {.name = "Ok", .pos = {0, -120}, .label = "OK"}, [successRef, rfRef] {
        if (successRef) successRef->setActive(false);
        if (rfRef) rfRef->BackRemoveAdsPanel();
    });
}

// A notice of a rewarded offer; its OK hides it and brings a banner back.
template <class Controller>
GameObject* serviceNotice(Scene& scene, GameObject* ui, Controller* c, const std::string& name,
                          const std::string& message) {
    GameObject* p = kit::panel(scene, ui, {.name = name, .size = {800, 400}});
    kit::text(scene, p,
              {.name = "Message", .pos = {0, 80}, .text = message, .fontSize = kit::type::Body, .size = {760, 70}});
    Ref<GameObject> pRef(p);
    kit::button(scene, p, {.name = "Ok", .pos = {0, -100}, .label = "OK"}, on(c, [pRef](Controller* ctl) {
                    if (pRef) pRef->setActive(false);
                    ctl->OkButton();
                }));
    return p;
}

template <class Controller>
void serviceNotices(Scene& scene, GameObject* ui, Controller* c) {
    c->internetNotConnected = serviceNotice(scene, ui, c, "InternetNotConnected", "No internet connection");
    c->noAdAvailablePanel = serviceNotice(scene, ui, c, "NoAdAvailablePanel", "No video available right now");
}

// ---------------------------------------------------------------- loading screen

// Drawn over everything; shown while the scene is left (and at the start, until the controller hides it).
void loadingScreen(Scene& scene, GameObject* ui, ShootingLevelController* c) {
    GameObject* loading = kit::panel(
        scene, ui, {.name = "LoadingPanel", .size = {1920, 1080}, .color = {0.02f, 0.02f, 0.05f, 1.f}, .active = true});
    c->loadingPanel = loading;
    kit::text(scene, loading, {.name = "Title", .pos = {0, 100}, .text = "Loading...", .fontSize = kit::type::Heading});
    c->loadingBar = kit::image(scene, loading,
                               {.name = "LoadingBar",
                                .pos = {0, -100},
                                .size = {1200, 40},
                                .sprite = "loading_bar",
                                .color = {0.2f, 0.8f, 0.3f, 1},
                                .filled = true,
                                .fillAmount = 0.f});
}

// The level music on the controller's object, beside the level event manager.
void levelMusic(ShootingLevelController* c, bool tournament) {
    c->gameObject()->addComponent<LevelEventManager>();
    c->musicSource = c->gameObject()->addComponent<AudioSource>();
    c->musicSource->clip = AudioClip{tournament ? "music_tournament" : "music_range", 60.f};
    c->musicSource->loop = true;
    c->musicSource->playOnAwake = true;
}

}  // namespace

template <class Controller>
ShootingSceneParts buildShootingScene(Scene& scene, Controller* c, bool tournament) {
    levelMusic(c, tournament);
    PlayerRig rig = playerRig(scene, Content::get(), tournament);
    raycastfire* rf = rig.scoring;

    GameObject* ui = kit::uiRoot(scene, "Canvas");
    GameObject* hudRoot = hud(scene, ui, c, rig.pc, rf, tournament);
    bannerStrip(scene, ui, c);
    GameObject* dragHint = levelHints(scene, hudRoot, rig.pc);
    pausePanel(scene, ui, c);
    levelFailPanel(scene, ui, c, rf);
    levelCompletePanel(scene, ui, c, rf, dragHint);
    adOffers(scene, ui, c, rf);
    serviceNotices(scene, ui, c);
    loadingScreen(scene, ui, c);
    return {.controllerObject = c->gameObject(), .player = rig.player, .scoring = rf, .hud = hudRoot};
}

std::vector<GameObject*> spawnPoints(Scene& scene, const std::string& name, const std::vector<glm::vec3>& positions) {
    GameObject* parent = scene.createObject(name + "s");
    std::vector<GameObject*> out;
    for (size_t i = 0; i < positions.size(); ++i) {
        GameObject* p = scene.createObject(name + std::to_string(i), parent);
        p->transform.localPosition = positions[i];
        out.push_back(p);
    }
    return out;
}

template ShootingSceneParts buildShootingScene<GameMangerIndoor>(Scene&, GameMangerIndoor*, bool);
template ShootingSceneParts buildShootingScene<GameManagerOutdoor>(Scene&, GameManagerOutdoor*, bool);

}  // namespace rs
