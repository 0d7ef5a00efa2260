/*
 * Assembles a playable shooting level for either of two controller types: the player with camera
 * and guns, the HUD, and the pause and result panels. The builders create objects and store
 * pointers to them in the controller, the playercontroller and the raycastfire, which is how those
 * reach their widgets during play. The rig is built first because the HUD writes into its
 * components. The banner step then looks up HUD elements by name, and the drag hint has to exist
 * before the level-complete panel takes it. The tournament flag picks the coin table, the music
 * and the extra badges.
 */
#include "scenes/shooting_scene.h"

#include "ads/ads_manager.h"
#include "core/content.h"
#include "core/enums.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/look.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "level/level_comp_enable.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "scenes/banner_room.h"
#include "scenes/level_panels.h"
#include "scenes/reward_button.h"
#include "scenes/scene_parts.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/level_event_manager.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {

// The player's own colliders are on this layer; the shot and the head-room test skip it.
constexpr int kPlayerLayer = 8;

// The prefab holds a build function, not a finished object: running it makes a new object, so
// "wood" gives a prefab impact_wood that creates Impact_wood. The lambda copies kind, because the
// argument is gone by the time a shot needs the mark.
Prefab effectPrefab(const std::string& kind) {
    return Prefab{"impact_" + kind, [kind](Scene& scene) {
                      GameObject* g = scene.createObject("Impact_" + kind);
                      auto* fx = g->addComponent<Effect>();
                      fx->kind = kind;
                      fx->lifetime = 5.f;
                      return g;
                  }};
}

// ---------------------------------------------------------------- player rig

GameObject* playerBody(Scene& scene, playercontroller*& pc) {
    GameObject* player = scene.createObject("Player");
    player->layer = kPlayerLayer;
    auto* body = player->addComponent<CharacterController>();
    // Height and centre are set before the trigger collider is added, since that one copies them.
    // With height 2 centred at y 1 the capsule runs from y 0 to y 2.
    body->height = 2.f;
    body->center = {0.f, 1.f, 0.f};  // feet at the object's position
    // What explosions find of the body (the mover itself is no collider); a trigger on the
    // player's layer, so the shot still passes through.
    player->addComponent<Collider>(ColliderDef{.shape = ColliderShape::Capsule,
                                               .size = {body->radius, body->height, 0.f},
                                               .center = body->center,
                                               .isTrigger = true});
    player->addComponent<playerrotate>();
    // Handed back through the reference parameter, because the camera, the fire area and the hints
    // all wire themselves into this component.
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
    // 1u << 8 is 256; clearing that one bit keeps all the other layers in the mask. The body's
    // trigger collider and the camera are on layer 8 and so stay out of the controller's tests.
    pc->mask = kAllLayers & ~(1u << kPlayerLayer);
    return player;
}

// Parents the camera to the player, so it moves and turns with the body. The playercontroller must
// exist already: the camera height is read from it, and the camera is written back into it.
GameObject* mainCamera(Scene& scene, GameObject* player, playercontroller* pc) {
    GameObject* cam = scene.createObject("MainCamera", player);
    cam->layer = kPlayerLayer;
    cam->transform.localPosition = {0, pc->camerahighposition, 0};
    cam->addComponent<Camera>()->isMain = true;
    cam->addComponent<camerarotate>();
    // One object serves as view camera and as recoil camera, so what the controller does to either
    // acts on the same transform.
    pc->mycamera = cam;
    pc->recoilCamera = cam;
    return cam;
}

// The guns by gun number, hidden until the selector picks the stored one.
void guns(Scene& scene, GameObject* weapons, weaponselector* selector, const Content& content) {
    // Four names for kGunCount guns: a larger count would leave null names at the end, and a
    // smaller one would not compile.
    const char* gunNames[kGunCount] = {"Revolver", "CQ16", "Carbine", "Sniper"};
    // The index is the gun number, and it selects the name, the look, the script, the magazine
    // size and the place in the selector's list. Reordering one of these alone would mix up the
    // guns.
    for (int i = 0; i < kGunCount; ++i) {
        GameObject* g = setLook(scene.createObject(gunNames[i], weapons), LookKind::GunModel, i);
        g->transform.localPosition = {0.25f, -0.2f, 0.4f};
        Gun* gun = nullptr;
        // Number 0 is the revolver and 3 the sniper, each with its own script; 1 and 2 share
        // genericShooter and differ here in name, look and magazine size.
        if (i == 0)
            gun = g->addComponent<revolver>();
        else if (i == 3)
            gun = g->addComponent<sniper>();
        else
            gun = g->addComponent<genericShooter>();
        // Not range-checked, so the content has to list a magazine size for each of the kGunCount
        // guns.
        gun->rounds = content.magazineSizes[static_cast<size_t>(i)];
        g->addComponent<AudioSource>();
        auto* mr = g->addComponent<MeshRenderer>();
        mr->shape = MeshShape::Box;
        mr->size = i == 3 ? glm::vec3(0.06f, 0.1f, 0.9f) : glm::vec3(0.06f, 0.12f, 0.4f);
        mr->color = {0.15f, 0.15f, 0.17f, 1};
        g->setActive(false);
        // Inactive guns are listed too, in gun-number order: guns[3] is the sniper.
        selector->guns.emplace_back(gun);
    }
}

// What the scoring shows and plays: impact marks, the coin table, call-outs, badge digits.
void scoringFeedback(raycastfire* rf, GameObject* weapons, const Content& content, bool tournament) {
    // The prefabs from here to impactnodecal are alike except for the kind string that ends up in
    // their Effect.
    rf->impactnormal = effectPrefab("normal");
    rf->impactconcrete = effectPrefab("concrete");
    rf->impactwood = effectPrefab("wood");
    rf->impactblood = effectPrefab("blood");
    rf->impactwater = effectPrefab("water");
    rf->impactmetal = effectPrefab("metal");
    rf->impactglass = effectPrefab("glass");
    rf->impactmelee = effectPrefab("melee");
    rf->impactnodecal = effectPrefab("nodecal");
    // The two modes pay from different coin tables; this is the one place in the rig where the
    // tournament flag has an effect.
    rf->LevelCompleteScore = tournament ? content.tournamentCoinRewards : content.rangeCoinRewards;
    rf->soundAudioSource = weapons->addComponent<AudioSource>();
    // Rings 0 to 10 land at the index equal to their number. The 15 ring follows directly, so its
    // call-out is at index 11, not 15.
    for (int n = 0; n <= 10; ++n) rf->NumberSounds.push_back(AudioClip{"callout_" + std::to_string(n), 0.8f});
    rf->NumberSounds.push_back(AudioClip{"callout_15", 0.8f});
    rf->bigScoreCheer = AudioClip{"cheer", 1.5f};
    // Same order as NumberSounds, with digit_15 at index 11, so one index can pick both the
    // picture and the call-out. A ring added to one list has to go into the other at the same
    // place.
    for (int n = 0; n <= 10; ++n) rf->DigitsAll.push_back("digit_" + std::to_string(n));
    rf->DigitsAll.push_back("digit_15");
    // Badge backgrounds by index: 0 gold, 1 red, 2 blue, 3 plain. The badge that hitBadges builds
    // starts on the plain one.
    rf->HitScoreParentColor = {"badge_gold", "badge_red", "badge_blue", "badge_plain"};
}

// Carries the rig's pointers from playerRig to the HUD and panel builders. The objects are made
// through the scene, and this struct frees nothing.
struct PlayerRig {
    GameObject* player = nullptr;
    playercontroller* pc = nullptr;
    raycastfire* scoring = nullptr;
};

// The body, the camera, and the weapon holder that carries the scoring and the guns.
PlayerRig playerRig(Scene& scene, const Content& content, bool tournament) {
    PlayerRig rig;
    // Also sets rig.pc, which the camera step on the next line reads.
    rig.player = playerBody(scene, rig.pc);
    GameObject* cam = mainCamera(scene, rig.player, rig.pc);
    // Under the camera, so the guns and the holder follow the view as the player looks around.
    GameObject* weapons = scene.createObject("Weapons", cam);
    weapons->transform.localPosition = {0.f, 0.f, 0.f};
    rig.scoring = weapons->addComponent<raycastfire>();
    rig.scoring->mask = kAllLayers & ~(1u << kPlayerLayer);  // the shot never hits the shooter
    guns(scene, weapons, weapons->addComponent<weaponselector>(), content);
    // Created without a parent, so it does not inherit the player's or the main camera's
    // transform.
    rig.scoring->FxCamera = scene.createObject("FxCamera")->addComponent<Camera>();
    scoringFeedback(rig.scoring, weapons, content, tournament);
    return rig;
}

// ---------------------------------------------------------------- HUD

// Where the fire area sits on the HUD; the window draws its round button at the centre.
const glm::vec2 kFireAreaAt{480, -200};

// The fire area: press to aim, lift to shoot; and the 5-second auto-fire dial beside it.
void fireInput(Scene& scene, GameObject* hud, playercontroller* pc) {
    Button* fireArea = parts::button(scene, hud, {.name = "FireArea", .pos = kFireAreaAt, .size = {900, 600}});
    // Alpha 0.06 leaves the 900 by 600 press area almost invisible over the view.
    fireArea->gameObject()->getComponent<Image>()->color = {1, 1, 1, 0.06f};
    fireArea->focusable = false;  // held by the trigger or space instead (playercontroller)
    setLook(fireArea->gameObject(), LookKind::FireButton);
    Ref<playercontroller> pcRef(pc);
    // No onClick is passed: press and release are needed as two events, because aiming lasts as
    // long as the press is held. Both handlers test pcRef first, so they do nothing without a
    // controller.
    fireArea->onPointerDown.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyPressDown();
    });
    fireArea->onPointerUp.push_back([pcRef] {
        if (pcRef) pcRef->OnKeyUp();
    });
    pc->fireTapBtn = fireArea->gameObject();
    // The range runs from 0 to kAutoFireSeconds, so the value can be given directly in seconds. It
    // only displays: interactable is off, and the player cannot drag it.
    pc->autoFireInSeconds = parts::slider(scene, hud,
                                          {.name = "AutoFireSlider",
                                           .pos = {480, 150},
                                           .size = {300, 24},
                                           .max = playercontroller::kAutoFireSeconds,
                                           .interactable = false});
    // The dial, the watch and the pin share the centre 800, 150 and nest by size: 120, then 90,
    // then a pin 8 wide and 60 high. Moving one means moving all three.
    pc->fillImageatimer = parts::image(scene, hud,
                                       {.name = "AutoFireDial",
                                        .pos = {800, 150},
                                        .size = {120, 120},
                                        .sprite = "dial",
                                        .color = {1.f, 0.6f, 0.1f, 0.9f},
                                        .filled = true});
    pc->watchImageFill = parts::image(scene, hud,
                                      {.name = "WatchDial",
                                       .pos = {800, 150},
                                       .size = {90, 90},
                                       .sprite = "watch",
                                       .color = {1.f, 1.f, 1.f, 0.6f},
                                       .filled = true});
    pc->timerPin =
        parts::image(
            scene, hud,
            {.name = "TimerPin", .pos = {800, 150}, .size = {8, 60}, .sprite = "pin", .color = {0.1f, 0.1f, 0.1f, 1}})
            ->gameObject();
    setLook(pc->fillImageatimer->gameObject(), LookKind::FireDial);
    // timerPin is a handle and needs get(), since a braced list in a range-for must have entries
    // of one type.
    for (GameObject* part : {pc->autoFireInSeconds->gameObject(), pc->watchImageFill->gameObject(), pc->timerPin.get()})
        setLook(part, LookKind::FireDialPart);
}

// The on-screen hit list: ten slots, "-" until filled.
void hitList(Scene& scene, GameObject* hud, ShootingLevelController* c, raycastfire* rf) {
    GameObject* list = parts::panel(
        scene, hud,
        {.name = "HitList", .pos = {-860, 0}, .size = {140, 700}, .color = {0, 0, 0, 0.3f}, .active = true});
    list->addComponent<Animator>();
    // Slots step down by 68 from y 310: the first is at 310, the tenth at 310 - 612 = -302. With
    // texts 60 high they reach from 340 to -332, inside the panel's 350 to -350.
    for (int i = 0; i < 10; ++i) {
        Text* slot = parts::text(scene, list,
                                 {.name = "Slot" + std::to_string(i + 1),
                                  .pos = {0, 310.f - 68.f * static_cast<float>(i)},
                                  .text = "-",
                                  .fontSize = parts::type::Body,
                                  .size = {120, 60}});
        // Both lists take the slots in the same order, so index 0 is Slot1 in each; the controller
        // keeps the Text and the scoring keeps its object.
        c->HitScoreText.emplace_back(slot);
        rf->HitScoreText.emplace_back(slot->gameObject());
    }
}

// The hit badge, and in the tournament the second badge and the big-ring banner.
void hitBadges(Scene& scene, GameObject* hud, raycastfire* rf, bool tournament) {
    // The badge panels are fully transparent: they give a position and carry the Animator, while
    // the child images are what is seen.
    constexpr Color clear{0, 0, 0, 0};
    GameObject* badge = parts::panel(
        scene, hud, {.name = "HitScoreGO", .pos = {0, 250}, .size = {160, 160}, .color = clear, .active = true});
    setLook(badge, LookKind::HitBadge);
    rf->HitScoreGO = badge->addComponent<Animator>();
    rf->hitScoreParent =
        parts::image(scene, badge, {.name = "Background", .size = {160, 160}, .sprite = "badge_plain"});
    rf->hitScoreDigit = parts::image(scene, badge, {.name = "Digit", .size = {100, 100}, .sprite = "digit_0"});
    // On the range the second badge and the banner are not built, and HitScoreGO2, hitScoreDigit2
    // and amazingShot are left untouched. Code that reads them has to allow for that.
    if (!tournament) return;
    GameObject* badge2 = parts::panel(
        scene, hud, {.name = "HitScoreGO2", .pos = {600, 250}, .size = {160, 160}, .color = clear, .active = true});
    setLook(badge2, LookKind::HitBadge);
    rf->HitScoreGO2 = badge2->addComponent<Animator>();
    rf->hitScoreDigit2 = parts::image(scene, badge2, {.name = "Digit", .size = {100, 100}, .sprite = "digit_0"});
    GameObject* amazing = parts::panel(
        scene, hud, {.name = "AmazingShot", .pos = {0, 380}, .size = {500, 90}, .color = clear, .active = true});
    rf->amazingShot = amazing->addComponent<Animator>();
}

// Controller must convert to ShootingLevelController, which hitList takes, and must have
// pauseButton. Widgets go to the object that works with them: clock and target score to the
// controller, the running score to the scoring, health and pain flash to the playercontroller.
// Element names matter here, because bannerRoom finds its elements by them.
template <class Controller>
GameObject* hud(Scene& scene, GameObject* ui, Controller* c, playercontroller* pc, raycastfire* rf, bool tournament) {
    // Spans the whole 1920 by 1080 reference area around the centre, so positions below are
    // offsets from the middle: y 500 is 40 under the top edge at 540.
    GameObject* hud = parts::panel(
        scene, ui, {.name = "HUD", .pos = {0, 0}, .size = {1920, 1080}, .color = {0, 0, 0, 0}, .active = true});
    setLook(hud, LookKind::Hud);
    c->fillImageTopBar = parts::image(scene, hud,
                                      {.name = "TopBar",
                                       .pos = {0, 500},
                                       .size = {900, 60},
                                       .sprite = "top_bar",
                                       .color = {0.1f, 0.1f, 0.1f, 0.7f},
                                       .filled = true});
    c->timerText = parts::text(
        scene, hud, {.name = "TimerText", .pos = {-300, 500}, .text = "00:00", .fontSize = parts::type::Value});
    // A fixed caption that no component keeps; bannerRoom still reaches it by its name.
    parts::text(scene, hud,
                {.name = "RequiredLabel", .pos = {150, 500}, .text = "Target", .fontSize = parts::type::Caption});
    c->requiredScoreText = parts::text(
        scene, hud, {.name = "RequiredScoreText", .pos = {300, 500}, .text = "30", .fontSize = parts::type::Value});
    rf->scoreText =
        parts::text(scene, hud, {.name = "ScoreText", .pos = {0, 500}, .text = "0", .fontSize = parts::type::Heading});
    // Off the keys' focus while playing: Start or Escape pauses.
    parts::button(scene, hud, {.name = "PauseButton", .pos = {880, 480}, .label = "II", .size = {100, 100}},
                  on(c, [](Controller* ctl) { ctl->pauseButton(); }))
        ->focusable = false;
    fireInput(scene, hud, pc);
    pc->healthtext = parts::text(
        scene, hud, {.name = "HealthText", .pos = {-800, -480}, .text = "100", .fontSize = parts::type::Body});
    setLook(pc->healthtext->gameObject(), LookKind::HealthBar);
    // Starts at alpha 0: the red covers the full screen but stays unseen until its alpha is
    // raised.
    pc->painflashtexture = parts::image(
        scene, hud, {.name = "PainFlash", .size = {1920, 1080}, .sprite = "pain", .color = {0.8f, 0.f, 0.f, 0.f}});
    hitList(scene, hud, c, rf);
    hitBadges(scene, hud, rf, tournament);
    return hud;
}

// The hints of the first two levels: drag to aim, release to fire. Returns the drag hint, which the
// level-complete panel hides.
GameObject* levelHints(Scene& scene, GameObject* hud, playercontroller* pc) {
    constexpr Color veil{0, 0, 0, 0.5f};
    // Above the fire button and its dial (up to 170 px round its centre), never on them.
    const glm::vec2 at = kFireAreaAt + glm::vec2(0, 240);
    // With the button at 480, -200 the hints are centred at 480, 40. At 80 high their lower edge
    // is at y 0, which is 200 above the button's centre and clear of the 170.
    constexpr glm::vec2 size{340, 80};
    // Both hints start hidden, which is PanelDef's default, and take the same place, so they suit
    // being shown in turn and not together.
    GameObject* drag = parts::panel(scene, hud, {.name = "DragToPlay", .pos = at, .size = size, .color = veil});
    parts::text(scene, drag,
                {.name = "Label", .text = "Hold and drag to aim", .fontSize = parts::type::Caption, .size = size});
    GameObject* release = parts::panel(scene, hud, {.name = "ReleaseToFire", .pos = at, .size = size, .color = veil});
    parts::text(scene, release,
                {.name = "Label", .text = "Release to fire", .fontSize = parts::type::Caption, .size = size});
    pc->dragToPlay = drag;
    pc->releaseToFire = release;
    return drag;
}

// Room for the adaptive banner: its strip, and the top row and the hit badges moved below it.
void bannerRoom(Scene& scene, GameObject* ui, GameObject* hud, ShootingLevelController* c) {
    c->bannerAdBar = bannerStrip(scene, ui);
    std::vector<BannerMove> moves;
    // A name the HUD lacks is skipped, which is how the range gets by without HitScoreGO2 and
    // AmazingShot. The same test means that an element renamed in hud or hitBadges silently stays
    // where it is when the others move.
    for (const char* name : {"TopBar", "TimerText", "RequiredLabel", "RequiredScoreText", "ScoreText", "PauseButton",
                             "HitScoreGO", "HitScoreGO2", "AmazingShot"})
        if (GameObject* g = hud->find(name)) moves.push_back({.obj = g});
    bannerBackdrop(scene, ui, moves);
}

// ---------------------------------------------------------------- pause and result panels

template <class Controller>
void completePanel(Scene& scene, GameObject* ui, Controller* c, raycastfire* rf, GameObject* dragHint) {
    // The finished panel is shared out between two owners: the scoring gets the panel, its two
    // figures and the stars, and the controller gets the effects and the buttons it shows or
    // hides.
    LevelCompletePanel complete = levelCompletePanel(scene, ui,
                                                     {.title = "Level Complete",
                                                      .starsShown = true,
                                                      .scoreLabel = "Score",
                                                      .rewardName = "CashText",
                                                      .rewardLabel = "Coins",
                                                      .dragHint = dragHint});
    rf->levelComplete = complete.panel;
    // Despite the field's name, what it receives is the panel's effects part.
    c->LevelCompleteAdBar = complete.effects;
    rf->levelCompleteScoreText = complete.score;
    rf->levelCompleteCashText = complete.reward;
    rf->stars = complete.stars;
    // Next, Restart and Home stand at x 300, -300 and 0. At the default width of 260 that leaves
    // 40 between neighbours.
    parts::button(scene, complete.panel, {.name = "Next", .pos = {300, -250}, .label = "Next"},
                  on(c, [](Controller* ctl) { ctl->NextLevelMainMenu(); }));
    // The panel's one Restart is also the button the controller shows once the reward has been
    // doubled: a second one beside it would only repeat it.
    c->Restartbutton =
        parts::button(scene, complete.panel, {.name = "Restart", .pos = {-300, -250}, .label = "Restart"},
                      on(c, [](Controller* ctl) { ctl->Restart(); }))
            ->gameObject();
    parts::button(scene, complete.panel, {.name = "Home", .pos = {0, -250}, .label = "Home"},
                  on(c, [](Controller* ctl) { ctl->Home(); }));
    // The reward type is attached to the button itself. The click calls ShowRewardedVideoAd
    // without arguments, the same call that the skip and ad-free buttons make.
    c->get2xGemsButton =
        rewardButton(parts::button(scene, complete.panel,
                                   {.name = "Get2xCoins", .pos = {0, -60}, .label = "2x Coins", .size = {360, 90}},
                                   on(c, [](Controller* ctl) { ctl->ShowRewardedVideoAd(); })),
                     RewardAdType::DoubleCoins)
            ->gameObject();
}

// Builds what can cover the HUD and hands each panel to the controller or the scoring. Controller
// has to offer resumeButton, Restart, Home, ShowRewardedVideoAd and OkButton, and
// NextLevelMainMenu for completePanel; a type without one of them does not compile.
template <class Controller>
void levelPanels(Scene& scene, GameObject* ui, Controller* c, raycastfire* rf, GameObject* dragHint) {
    c->pausePanel = pausePanel(scene, ui,
                               {.resume = on(c, [](Controller* ctl) { ctl->resumeButton(); }),
                                .restart = on(c, [](Controller* ctl) { ctl->Restart(); }),
                                .home = on(c, [](Controller* ctl) { ctl->Home(); })});
    // One handler, used for skipping a failed level and for the ad-free offer; it does not say
    // which of the two was pressed.
    auto ask = on(c, [](Controller* ctl) { ctl->ShowRewardedVideoAd(); });
    LevelFailPanel fail = levelFailPanel(scene, ui,
                                         {.scoreLabel = "Score",
                                          .restart = on(c, [](Controller* ctl) { ctl->Restart(); }),
                                          .home = on(c, [](Controller* ctl) { ctl->Home(); }),
                                          .skipLevel = ask});
    c->LevelFailPanel = fail.panel;
    rf->levelFailScoreText = fail.score;
    c->skipLevelBtn = fail.skipLevel;
    completePanel(scene, ui, c, rf, dragHint);

    // The doubled-reward panel (the range's has no buttons), the ad-free offer and its success panel.
    rf->DoubleCoinsCashPanel = parts::panel(
        scene, ui,
        {.name = "DoubleCoinsCashPanel", .pos = {besideMediumRect(800), 0}, .size = {800, 500}, .raycastTarget = true});
    // The offer's two buttons act on different objects: watching goes to the controller, while
    // going back goes to the scoring, which also keeps the panel, the count and the success panel.
    RemoveAdsOffer offer =
        removeAdsOffer(scene, ui, {.watch = ask, .back = on(rf, [](raycastfire* r) { r->BackRemoveAdsPanel(); })});
    rf->removeAdsPanel = offer.panel;
    rf->noOfAdsLeft = offer.adsLeft;
    rf->successPanel = offer.success;

    // Shared by both notices, so OkButton is not told which one was on screen.
    auto ok = on(c, [](Controller* ctl) { ctl->OkButton(); });
    c->internetNotConnected =
        serviceNotice(scene, ui, {.name = "InternetNotConnected", .message = "No internet connection", .ok = ok});
    c->noAdAvailablePanel =
        serviceNotice(scene, ui, {.name = "NoAdAvailablePanel", .message = "No video available right now", .ok = ok});

    LoadingScreen loading = loadingScreen(scene, ui, true);
    c->loadingPanel = loading.panel;
    c->loadingBar = loading.bar;
}

// The level music on the controller's object, beside the level event manager.
void levelMusic(ShootingLevelController* c, bool tournament) {
    // The controller must already sit on an object, because the event manager and the music source
    // are added to that object.
    c->gameObject()->addComponent<LevelEventManager>();
    c->musicSource = c->gameObject()->addComponent<AudioSource>();
    c->musicSource->clip = AudioClip{tournament ? "music_tournament" : "music_range", 60.f};
    c->musicSource->loop = true;
    c->musicSource->playOnAwake = true;
}

}  // namespace

// Call it with a controller that is already attached to an object. Afterwards the controller's
// widget fields are set, and the returned struct gives the caller the player, the scoring and the
// HUD to build on. With tournament true the level gets music_tournament, the tournament coin table
// and the second badge.
template <class Controller>
ShootingSceneParts buildShootingScene(Scene& scene, Controller* c, bool tournament) {
    levelMusic(c, tournament);
    PlayerRig rig = playerRig(scene, Content::get(), tournament);
    raycastfire* rf = rig.scoring;

    GameObject* ui = parts::uiRoot(scene, "Canvas");
    GameObject* hudRoot = hud(scene, ui, c, rig.pc, rf, tournament);
    // Has to come after hud, whose elements it looks up. The hints are built next and are not in
    // its list of things to move.
    bannerRoom(scene, ui, hudRoot, c);
    GameObject* dragHint = levelHints(scene, hudRoot, rig.pc);
    levelPanels(scene, ui, c, rf, dragHint);
    return {.controllerObject = c->gameObject(), .player = rig.player, .scoring = rf, .hud = hudRoot};
}

// Puts the points under one parent: the name "Spawn" with two positions gives Spawns holding
// Spawn0 and Spawn1. The result keeps the order of positions, so an index is valid for both. An
// empty list still creates the parent and returns an empty vector.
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

// The template's body is in this source file, so other files can link only against the
// instantiations listed here. Another controller type needs its own line, or its calls fail at
// link time.
template ShootingSceneParts buildShootingScene<GameMangerIndoor>(Scene&, GameMangerIndoor*, bool);
template ShootingSceneParts buildShootingScene<GameManagerOutdoor>(Scene&, GameManagerOutdoor*, bool);

}  // namespace rs
