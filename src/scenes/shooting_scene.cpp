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
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "kit/weapon_selector.h"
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

void setRewardAndAsk(RewardAdType type, ShootingLevelController* c) {
    if (AdsManager::Instance) AdsManager::Instance->currentRewardAdType = type;
    c->ShowRewardedVideoAd();
}

// Button bindings hold Refs: a click after the controller has gone does nothing.
template <class Controller, class F>
std::function<void()> on(Controller* c, F f) {
    Ref<Controller> ref(c);
    return [ref, f] {
        if (ref) f(ref.get());
    };
}

}  // namespace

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

template <class Controller>
ShootingSceneParts buildShootingScene(Scene& scene, Controller* c, bool tournament) {
    const Content& content = Content::get();
    ShootingSceneParts parts;
    parts.controllerObject = c->gameObject();
    parts.controllerObject->template addComponent<LevelEventManager>();
    c->musicSource = parts.controllerObject->template addComponent<AudioSource>();
    c->musicSource->clip = AudioClip{tournament ? "music_tournament" : "music_range", 60.f};
    c->musicSource->loop = true;
    c->musicSource->playOnAwake = true;

    // Player: body, camera, and the weapon holder that carries the scoring.
    GameObject* player = scene.createObject("Player");
    parts.player = player;
    player->layer = kPlayerLayer;
    auto* body = player->addComponent<CharacterController>();
    body->height = 2.f;
    body->center = {0.f, 1.f, 0.f};  // feet at the object's position
    auto* rotate = player->addComponent<playerrotate>();
    (void)rotate;
    auto* pc = player->addComponent<playercontroller>();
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
    GameObject* cam = scene.createObject("MainCamera", player);
    cam->layer = kPlayerLayer;
    cam->transform.localPosition = {0, pc->camerahighposition, 0};
    cam->addComponent<Camera>()->isMain = true;
    cam->addComponent<camerarotate>();
    pc->mycamera = cam;
    pc->recoilCamera = cam;
    GameObject* weapons = scene.createObject("Weapons", cam);
    weapons->transform.localPosition = {0.f, 0.f, 0.f};
    auto* rf = weapons->addComponent<raycastfire>();
    rf->mask = kAllLayers & ~(1u << kPlayerLayer);  // the shot never hits the shooter
    parts.scoring = rf;
    auto* selector = weapons->addComponent<weaponselector>();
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
    GameObject* fxCam = scene.createObject("FxCamera");
    rf->FxCamera = fxCam->addComponent<Camera>();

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

    // HUD.
    GameObject* ui = kit::uiRoot(scene, "Canvas");
    GameObject* hud = kit::panel(scene, ui, "HUD", {0, 0}, {1920, 1080}, {0, 0, 0, 0}, true);
    parts.hud = hud;
    c->fillImageTopBar = kit::image(scene, hud, "TopBar", {0, 500}, {900, 60}, "top_bar", {0.1f, 0.1f, 0.1f, 0.7f}, true);
    c->timerText = kit::text(scene, hud, "TimerText", {-300, 500}, "00:00", 48);
    kit::text(scene, hud, "RequiredLabel", {150, 500}, "Target", 32);
    c->requiredScoreText = kit::text(scene, hud, "RequiredScoreText", {300, 500}, "30", 48);
    rf->scoreText = kit::text(scene, hud, "ScoreText", {0, 500}, "0", 56);
    kit::button(scene, hud, "PauseButton", {880, 480}, "II", on(c, [](Controller* ctl) {
                    if (ctl->pausePanel) ctl->pausePanel->setActive(true);
                    ctl->Pause();
                }), {100, 100});
    // The fire area: press to aim, lift to shoot.
    Button* fireArea = kit::button(scene, hud, "FireArea", {480, -200}, "", nullptr, {900, 600});
    fireArea->gameObject()->getComponent<Image>()->color = {1, 1, 1, 0.06f};
    Ref<playercontroller> pcRef(pc);
    fireArea->onPointerDown.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyPressDown();
    });
    fireArea->onPointerUp.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyUp();
    });
    pc->fireTapBtn = fireArea->gameObject();
    pc->autoFireInSeconds = kit::slider(scene, hud, "AutoFireSlider", {480, 150}, {300, 24}, 0.f, playercontroller::kAutoFireSeconds);
    pc->fillImageatimer = kit::image(scene, hud, "AutoFireDial", {800, 150}, {120, 120}, "dial", {1.f, 0.6f, 0.1f, 0.9f}, true);
    pc->watchImageFill = kit::image(scene, hud, "WatchDial", {800, 150}, {90, 90}, "watch", {1.f, 1.f, 1.f, 0.6f}, true);
    pc->timerPin = kit::image(scene, hud, "TimerPin", {800, 150}, {8, 60}, "pin", {0.1f, 0.1f, 0.1f, 1})->gameObject();
    pc->healthtext = kit::text(scene, hud, "HealthText", {-800, -480}, "100", 40);
    pc->painflashtexture = kit::image(scene, hud, "PainFlash", {0, 0}, {1920, 1080}, "pain", {0.8f, 0.f, 0.f, 0.f});
    GameObject* hitList = kit::panel(scene, hud, "HitList", {-860, 0}, {140, 700}, {0, 0, 0, 0.3f}, true);
    hitList->addComponent<Animator>();
    for (int i = 0; i < 10; ++i) {
        Text* slot = kit::text(scene, hitList, "Slot" + std::to_string(i + 1), {0, 310.f - 68.f * i}, "-", 40, {120, 60});
        c->HitScoreText.emplace_back(slot);
        rf->HitScoreText.emplace_back(slot->gameObject());
    }
    GameObject* badge = kit::panel(scene, hud, "HitScoreGO", {0, 250}, {160, 160}, {0, 0, 0, 0}, true);
    rf->HitScoreGO = badge->addComponent<Animator>();
    rf->hitScoreParent = kit::image(scene, badge, "Background", {0, 0}, {160, 160}, "badge_plain");
    rf->hitScoreDigit = kit::image(scene, badge, "Digit", {0, 0}, {100, 100}, "digit_0");
    if (tournament) {
        GameObject* badge2 = kit::panel(scene, hud, "HitScoreGO2", {600, 250}, {160, 160}, {0, 0, 0, 0}, true);
        rf->HitScoreGO2 = badge2->addComponent<Animator>();
        rf->hitScoreDigit2 = kit::image(scene, badge2, "Digit", {0, 0}, {100, 100}, "digit_0");
        GameObject* amazing = kit::panel(scene, hud, "AmazingShot", {0, 380}, {500, 90}, {0, 0, 0, 0}, true);
        rf->amazingShot = amazing->addComponent<Animator>();
    }
    c->bannerAdBar = kit::panel(scene, ui, "BannerAdBar", {0, -500}, {1920, 80}, {0, 0, 0, 0.5f}, false);
    // The hints of the first two levels: drag to aim, release to fire.
    GameObject* dragToHand = kit::panel(scene, hud, "DragToPlay", {480, -200}, {220, 120}, {1, 1, 1, 0.5f}, false);
    kit::text(scene, dragToHand, "Label", {0, 0}, "Hold and drag to aim", 30, {220, 120});
    GameObject* releaseHint = kit::panel(scene, hud, "ReleaseToFire", {480, -80}, {220, 90}, {1, 1, 1, 0.5f}, false);
    kit::text(scene, releaseHint, "Label", {0, 0}, "Release to fire", 30, {220, 90});
    pc->dragToPlay = dragToHand;
    pc->releaseToFire = releaseHint;

    // Pause panel.
    GameObject* pause = kit::panel(scene, ui, "PausePanel", {0, 0}, {900, 700});
    c->pausePanel = pause;
    kit::text(scene, pause, "Title", {0, 250}, "Paused", 64);
    kit::button(scene, pause, "Resume", {0, 80}, "Resume", on(c, [](Controller* ctl) {
                    if (ctl->pausePanel) ctl->pausePanel->setActive(false);
                    ctl->Resume();
                }));
    kit::button(scene, pause, "Restart", {0, -40}, "Restart", on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, pause, "Home", {0, -160}, "Home", on(c, [](Controller* ctl) { ctl->Home(); }));

    // Level-failed panel.
    GameObject* fail = kit::panel(scene, ui, "LevelFailPanel", {0, 0}, {1000, 760});
    c->LevelFailPanel = fail;
    auto* failFx = fail->addComponent<LevelFailEnable>();
    failFx->soundAudioSource = fail->addComponent<AudioSource>();
    failFx->lvlFail = AudioClip{"level_fail", 2.f};
    kit::text(scene, fail, "Title", {0, 300}, "Level Failed", 64);
    rf->levelFailScoreText = kit::text(scene, fail, "ScoreText", {0, 180}, "0", 56);
    kit::button(scene, fail, "Restart", {-300, -250}, "Restart", on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, fail, "Home", {0, -250}, "Home", on(c, [](Controller* ctl) { ctl->Home(); }));
    c->skipLevelBtn = kit::button(scene, fail, "SkipLevel", {300, -250}, "Skip Level", on(c, [](Controller* ctl) {
                          setRewardAndAsk(RewardAdType::SkipLevel, ctl);
                      }))->gameObject();

    // Level-complete panel.
    GameObject* complete = kit::panel(scene, ui, "LevelCompletePanel", {0, 0}, {1000, 800});
    rf->levelComplete = complete;
    auto* compFx = complete->addComponent<LevelCompEnable>();
    compFx->soundAudioSource = complete->addComponent<AudioSource>();
    compFx->audiance = AudioClip{"applause", 2.f};
    compFx->dragToHand = dragToHand;
    compFx->bannerAdBar = kit::panel(scene, complete, "BannerAdBar", {0, -370}, {1000, 60}, {0, 0, 0, 0.5f}, false);
    c->LevelCompleteAdBar = compFx;
    kit::text(scene, complete, "Title", {0, 320}, "Level Complete", 64);
    rf->levelCompleteScoreText = kit::text(scene, complete, "ScoreText", {0, 200}, "0", 56);
    rf->levelCompleteCashText = kit::text(scene, complete, "CashText", {0, 100}, "0", 56);
    GameObject* stars = scene.createObject("Stars", complete);
    stars->addComponent<StarEffect>();
    rf->stars = stars;
    kit::button(scene, complete, "Next", {300, -250}, "Next", on(c, [](Controller* ctl) { ctl->NextLevelMainMenu(); }));
    kit::button(scene, complete, "Restart", {-300, -250}, "Restart", on(c, [](Controller* ctl) { ctl->Restart(); }));
    kit::button(scene, complete, "Home", {0, -250}, "Home", on(c, [](Controller* ctl) { ctl->Home(); }));
    c->get2xGemsButton = kit::button(scene, complete, "Get2xCoins", {0, -30}, "2x Coins", on(c, [](Controller* ctl) {
                             setRewardAndAsk(RewardAdType::DoubleCoins, ctl);
                         }), {360, 90})->gameObject();
    GameObject* restartAfter = kit::button(scene, complete, "Restartbutton", {-300, -130}, "Restart",
                                           on(c, [](Controller* ctl) { ctl->Restart(); }))->gameObject();
    restartAfter->setActive(false);
    c->Restartbutton = restartAfter;

    // Doubled-reward panel, the ad-free offer and its success panel.
    rf->DoubleCoinsCashPanel = kit::panel(scene, ui, "DoubleCoinsCashPanel", {0, 0}, {800, 500});
    GameObject* removeAds = kit::panel(scene, ui, "RemoveAdsPanel", {0, 0}, {900, 640});
    rf->removeAdsPanel = removeAds;
    kit::text(scene, removeAds, "Title", {0, 220}, "Watch 5 ads: no ads for 24 hours", 44, {850, 70});
    rf->noOfAdsLeft = kit::text(scene, removeAds, "NoOfAdsLeft", {0, 80}, "0/5", 56);
    kit::button(scene, removeAds, "Watch", {0, -100}, "Watch", on(c, [](Controller* ctl) {
                    setRewardAndAsk(RewardAdType::AdsFree, ctl);
                }));
    Ref<raycastfire> rfRef(rf);
    kit::button(scene, removeAds, "Back", {0, -220}, "Back", [rfRef] {
        if (rfRef) rfRef->BackRemoveAdsPanel();
    });
    GameObject* success = kit::panel(scene, ui, "SuccessPanel", {0, 0}, {800, 500});
    rf->successPanel = success;
    kit::text(scene, success, "Title", {0, 120}, "Ads Are Removed For 24 Hours", 44, {780, 70});
    Ref<GameObject> successRef(success);
    kit::button(scene, success, "Ok", {0, -120}, "OK", [successRef, rfRef] {
        if (successRef) successRef->setActive(false);
        if (rfRef) rfRef->BackRemoveAdsPanel();
    });

    // Service notices.
    auto notice = [&](const std::string& name, const std::string& message) {
        GameObject* p = kit::panel(scene, ui, name, {0, 0}, {800, 400});
        kit::text(scene, p, "Message", {0, 80}, message, 40, {760, 70});
        Ref<GameObject> pRef(p);
        kit::button(scene, p, "Ok", {0, -100}, "OK", on(c, [pRef](Controller* ctl) {
                        if (pRef) pRef->setActive(false);
                        ctl->OkButton();
                    }));
        return p;
    };
    c->internetNotConnected = notice("InternetNotConnected", "No internet connection");
    c->noAdAvailablePanel = notice("NoAdAvailablePanel", "No video available right now");

    // Loading screen, drawn over everything.
    GameObject* loading = kit::panel(scene, ui, "LoadingPanel", {0, 0}, {1920, 1080}, {0.02f, 0.02f, 0.05f, 1.f}, true);
    c->loadingPanel = loading;
    kit::text(scene, loading, "Title", {0, 100}, "Loading...", 56);
    c->loadingBar = kit::image(scene, loading, "LoadingBar", {0, -100}, {1200, 40}, "loading_bar", {0.2f, 0.8f, 0.3f, 1}, true);
    c->loadingBar->fillAmount = 0.f;
    return parts;
}

template ShootingSceneParts buildShootingScene<GameMangerIndoor>(Scene&, GameMangerIndoor*, bool);
template ShootingSceneParts buildShootingScene<GameManagerOutdoor>(Scene&, GameManagerOutdoor*, bool);

}  // namespace rs
