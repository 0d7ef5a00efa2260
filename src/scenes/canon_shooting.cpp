// "CanonShooting": the cannon before a table of stands, the 30 first and 30 second stands built
// from data/cannon.json, the knock volume around them, the backdrops, the HUD and every panel.
#include "ads/ads_manager.h"
#include "cannon/cannon_level_controller.h"
#include "cannon/cannon_levels.h"
#include "cannon/fire_ball_script.h"
#include "cannon/index_provider.h"
#include "cannon/knock_counter.h"
#include "cannon/makepieces.h"
#include "cannon/pieces_explode.h"
#include "cannon/remove_bounce.h"
#include "cannon/tags.h"
#include "cannon/tnt_bomb.h"
#include "core/enums.h"
#include "core/keys.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/look.h"
#include "level/level_comp_enable.h"
#include "scenes/canon_shooting.h"
#include "scenery/birds.h"
#include "scenes/banner_room.h"
#include "scenes/canon_shooting.h"
#include "scenes/level_panels.h"
#include "scenes/reward_button.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "shooting/level_event_manager.h"

namespace rs {

namespace {

// The recipe body() builds from. position is local to the parent, size is the full extent on each
// axis for a box, and yaw turns about y in degrees. Fields left out keep these defaults, so a part
// given no tag is Untagged.
struct BodyDef {
    std::string name;
    glm::vec3 position{0.f};  // centre
    glm::vec3 size{1.f};
    float yaw = 0.f;
    float mass = 1.f;
    std::string tag = "Untagged";
    Color color;
    MeshShape shape = MeshShape::Box;
    bool continuous = false;
};

// A visible dynamic body with one collider.
GameObject* body(Scene& scene, GameObject* parent, const BodyDef& def) {
    GameObject* g = scene.createObject(def.name, parent);
    g->tag = def.tag;
    g->transform.localPosition = def.position;
    g->transform.setLocalEuler({0.f, def.yaw, 0.f});
    ColliderDef cd;
    // Only a sphere gets a sphere collider; any other mesh shape would collide as a box. Collider
    // and mesh take the same size, so for the boxes and balls made here what is seen matches what
    // is hit.
    cd.shape = def.shape == MeshShape::Sphere ? ColliderShape::Sphere : ColliderShape::Box;
    cd.size = def.size;
    g->addComponent<Collider>(cd);
    g->addComponent<Rigidbody>(RigidbodyDef{.mass = def.mass, .continuous = def.continuous});
    auto* mr = g->addComponent<MeshRenderer>();
    mr->shape = def.shape;
    mr->size = def.size;
    mr->color = def.color;
    return g;
}

const Color kWood{0.6f, 0.42f, 0.22f, 1}, kTarget{0.9f, 0.2f, 0.15f, 1}, kCrate{0.75f, 0.58f, 0.3f, 1},
    kTnt{0.85f, 0.1f, 0.05f, 1}, kSpring{0.3f, 0.85f, 0.4f, 1}, kStone{0.55f, 0.55f, 0.58f, 1};

Prefab explosionPrefab() {
    return Prefab{"explosion", [](Scene& scene) {
                      GameObject* g = scene.createObject("Explosion");
                      auto* fx = g->addComponent<Effect>();
                      fx->kind = "explosion";
                      fx->lifetime = 1.f;
                      return g;
                  }};
}

// A crate's broken form: eight pieces that burst apart as soon as they exist.
Prefab crackedCrate(glm::vec3 size) {
    // size is captured by value, because the function runs when the crate breaks, long after the
    // stand's definition was read.
    return Prefab{
        "crate_pieces", [size](Scene& scene) {
            GameObject* root = scene.createObject("CratePieces");
            auto* burst = root->addComponent<PiecesExplode>();
            // Scene values: a crate bursts, it is no bomb (the defaults reach 5 m).
            burst->radius = 1.5f;
            burst->power = 600.f;
            glm::vec3 half = size * 0.5f;
            // The three low bits of i pick the side on x, y and z, so the eight values fill the
            // eight corners: i = 5 has bits 1 and 4 set and gives (+, -, +). For a crate 1 m wide,
            // half is 0.5, the centres sit at -0.25 and 0.25, and each piece is 0.475 wide, which
            // leaves a gap of 0.025 so that neighbours do not start out overlapping.
            for (int i = 0; i < 8; ++i) {
                glm::vec3 off((i & 1 ? 0.5f : -0.5f) * half.x, (i & 2 ? 0.5f : -0.5f) * half.y,
                              (i & 4 ? 0.5f : -0.5f) * half.z);
                setLook(body(scene, root,
                             {.name = "Piece", .position = off, .size = half * 0.95f, .mass = 0.4f, .color = kCrate}),
                        LookKind::CrateShard);
            }
            // The pieces are children of root, so this one delayed call clears them all.
            scene.destroy(root, 6.f);
            return root;
        }};
}

// One stand from its definition; its origin is on the table top.
GameObject* stand(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 origin, const StandDef& def) {
    // The parts hang under this root, so a whole stand is shown or hidden by one setActive. They
    // are numbered in definition order across all kinds: a plank followed by a target become
    // Plank0 and Target1.
    GameObject* root = scene.createObject(name, parent);
    root->transform.localPosition = origin;
    int n = 0;
    for (const StandPart& p : def.parts) {
        // p.at is the middle of the part's base, while boxes are placed by their centre: a part
        // 0.4 high at y = 0 has its centre at 0.2. Without the lift it would sit half sunk in what
        // carries it.
        glm::vec3 centre = p.at + glm::vec3(0.f, p.size.y * 0.5f, 0.f);
        std::string id = std::to_string(n++);
        switch (p.kind) {
            // Platforms go through parts::solid, not body(), so p.mass is not used for them; the
            // same holds for the springy tops below.
            case StandPartKind::Platform:
                setLook(parts::solid(scene, root,
                                     {.name = "Platform" + id,
                                      .position = centre,
                                      .size = p.size,
                                      .euler = {0.f, p.yaw, 0.f},
                                      .tag = "stone",
                                      .color = kStone}),
                        LookKind::StandPlatform);
                break;
            case StandPartKind::Plank:
                setLook(body(scene, root,
                             {.name = "Plank" + id,
                              .position = centre,
                              .size = p.size,
                              .yaw = p.yaw,
                              .mass = p.mass,
                              .color = kWood}),
                        LookKind::StandPlank);
                break;
            case StandPartKind::Target:
                // Of the parts built here, only this kind is given tags::Target, so the tag is
                // what tells a target from the planks and crates around it.
                setLook(body(scene, root,
                             {.name = "Target" + id,
                              .position = centre,
                              .size = p.size,
                              .yaw = p.yaw,
                              .mass = p.mass,
                              .tag = tags::Target,
                              .color = kTarget}),
                        LookKind::StandTarget);
                break;
            case StandPartKind::Breakable: {
                GameObject* crate = body(scene, root,
                                         {.name = "Crate" + id,
                                          .position = centre,
                                          .size = p.size,
                                          .yaw = p.yaw,
                                          .mass = p.mass,
                                          .color = kCrate});
                setLook(crate, LookKind::StandCrate);
                // The broken form gets the crate's own size, so its eight pieces fill the same
                // space however large the definition makes the crate.
                crate->addComponent<Makepieces>()->pieces = crackedCrate(p.size);
                break;
            }
            case StandPartKind::Tnt: {
                GameObject* tnt = body(scene, root,
                                       {.name = "TNT" + id,
                                        .position = centre,
                                        .size = p.size,
                                        .yaw = p.yaw,
                                        .mass = p.mass,
                                        .color = kTnt});
                setLook(tnt, LookKind::StandTnt);
                tnt->addComponent<TnTBomb>()->explosionEffect = explosionPrefab();
                break;
            }
            case StandPartKind::Springy: {
                GameObject* top = parts::solid(scene, root,
                                               {.name = "Springy" + id,
                                                .position = centre,
                                                .size = p.size,
                                                .euler = {0.f, p.yaw, 0.f},
                                                .color = kSpring});
                setLook(top, LookKind::StandSpringy);
                top->getComponent<Collider>()->def.bounciness = 1.f;
                GameObject* springs = setLook(scene.createObject("Springs", top), LookKind::StandSprings);
                // The springs are 0.2 high, so a centre 0.1 below the underside makes them touch
                // it: a top 0.3 high puts them at y = -0.25, reaching from -0.35 to -0.15. They
                // are given a mesh but no collider here.
                springs->transform.localPosition = {0.f, -p.size.y * 0.5f - 0.1f, 0.f};
                auto* mr = springs->addComponent<MeshRenderer>();
                mr->size = {p.size.x * 0.8f, 0.2f, p.size.z * 0.8f};
                mr->color = {0.8f, 0.8f, 0.2f, 1};
                top->addComponent<RemoveBounce>()->bouncingTable = springs;
                break;
            }
        }
    }
    // Every stand is built at the same origin on the table, so all start hidden; two shown
    // together would stand inside one another.
    root->setActive(false);
    return root;
}

// Three balls that fly alike and look apart; which one the cannon fires is the provider's choice.
Prefab ballPrefab(int look) {
    // look must be 0, 1 or 2, as it indexes this table directly. The colour is copied into the
    // function below, which runs after this call has returned.
    static const Color looks[3] = {{0.15f, 0.15f, 0.17f, 1}, {0.55f, 0.35f, 0.15f, 1}, {0.7f, 0.7f, 0.75f, 1}};
    Color c = looks[look];
    return Prefab{"ball" + std::to_string(look), [c](Scene& scene) {
                      // The ball has no parent, so the cannon turning afterwards does not carry it
                      // along. It is the one kind of body built here with continuous set.
                      GameObject* b = body(scene, nullptr,
                                           {.name = "FireBall",
                                            .size = glm::vec3(canon::kBallRadius),
                                            .mass = canon::kBallMass,
                                            .tag = tags::FireBall,
                                            .color = c,
                                            .shape = MeshShape::Sphere,
                                            .continuous = true});
                      b->addComponent<FireBallScript>();
                      return b;
                  }};
}

void buildCannon(Scene& scene, TouchScreenTest* c, const CannonLevels& content) {
    GameObject* cannon = scene.createObject("Canon");
    cannon->transform.localPosition = canon::kCannonPivot;
    cannon->addComponent<Animator>();
    c->canon = cannon;
    GameObject* barrel = setLook(scene.createObject("Barrel", cannon), LookKind::CannonBarrel);
    barrel->transform.localPosition = {0.f, 0.15f, 0.6f};
    // The cylinder's long side is its y axis; a quarter turn about x lays the barrel along z. The
    // wheels get theirs about z, which lays the axle along x.
    barrel->transform.setLocalEuler({90.f, 0.f, 0.f});
    auto* br = barrel->addComponent<MeshRenderer>();
    br->shape = MeshShape::Cylinder;
    br->size = {0.28f, 1.6f, 0.28f};
    GameObject* carriage = scene.createObject("Carriage", cannon);
    carriage->transform.localPosition = {0.f, -0.25f, 0.f};
    auto* cr = carriage->addComponent<MeshRenderer>();
    cr->size = {0.9f, 0.35f, 1.2f};
    for (float x : {-0.5f, 0.5f}) {
        GameObject* wheel = scene.createObject("Wheel", cannon);
        wheel->transform.localPosition = {x, -0.35f, 0.1f};
        wheel->transform.setLocalEuler({0.f, 0.f, 90.f});
        auto* wr = wheel->addComponent<MeshRenderer>();
        wr->shape = MeshShape::Cylinder;
        wr->size = {0.4f, 0.12f, 0.4f};
        wr->color = {0.25f, 0.17f, 0.1f, 1};
    }
    // The wheels are left out of this list and have a fixed colour from above; barrel and carriage
    // are given none of their own here.
    c->CanonPartsTextures = {Ref<GameObject>(barrel), Ref<GameObject>(carriage)};
    for (const auto& m : content.cannonMaterials) c->CanonMaterials.push_back(m.color);
    for (const auto& m : content.ballMaterials) c->BallMaterial.push_back(m.color);

    // The muzzles and TargetNew are not children of the cannon, so they do not follow its turning,
    // and their local position is also their world position.
    GameObject* muzzle = scene.createObject("InsStartPos");
    muzzle->transform.localPosition = content.muzzle;
    GameObject* muzzle2 = scene.createObject("InsStartPos2");
    muzzle2->transform.localPosition = content.muzzle2;
    c->insStartPos = muzzle;
    c->insStartPos2 = muzzle2;
    c->targetNew = scene.createObject("TargetNew");
    c->force = content.force;
    // The order ties two lists together: fireBall[i] is made with look i, and IndexProvider i
    // below carries the same index. Reordering one alone would pair a cannon with the wrong ball.
    for (int i = 0; i < 3; ++i) c->fireBall.push_back(ballPrefab(i));
    // Cannons 0-6 fire the dark ball, 7-13 the bronze one, 14-19 the steel one.
    int tex = Prefs::getInt(keys::canonTex);
    GameObject* providers = scene.createObject("IndexProviders");
    for (int i = 0; i < 3; ++i) {
        GameObject* p = scene.createObject("IndexProvider" + std::to_string(i), providers);
        p->addComponent<IndexProvider>()->index = i;
        p->setActive(tex / 7 == i || (i == 0 && (tex < 0 || tex > 19)));
    }
}

void buildField(Scene& scene, TouchScreenTest* c, const CannonLevels& content) {
    // The slab is 0.1 thick and centred at y = -0.05, which puts its top at y = 0.
    setLook(parts::solid(scene, nullptr,
                         {.name = "Ground",
                          .position = {0, -0.05f, 10},
                          .size = {80, 0.1f, 80},
                          .tag = "grass",
                          .color = {0.35f, 0.55f, 0.25f, 1}}),
            LookKind::Grass);
    parts::solid(scene, nullptr,
                 {.name = "Table",
                  .position = canon::kTableCentre,
                  .size = canon::kTableSize,
                  .tag = "wood",
                  .color = {0.45f, 0.3f, 0.18f, 1}});
    // The backdrops all stand at the same place and go into c->BG in content order, so an index
    // there is also an index into content.backdrops.
    GameObject* backdrops = scene.createObject("Backdrops");
    for (size_t i = 0; i < content.backdrops.size(); ++i) {
        const Backdrop& b = content.backdrops[i];
        GameObject* bg = setLook(scene.createObject("BG" + std::to_string(i), backdrops), LookKind::Backdrop);
        bg->transform.localPosition = {0, 15, 35};
        auto* sky = bg->addComponent<MeshRenderer>();
        sky->size = {120, 40, 0.2f};
        sky->color = b.sky;
        GameObject* hills = setLook(scene.createObject("Hills", bg), LookKind::BackdropHills);
        // In world terms the hills are centred at y = 3, z = 30, five metres before the sky at z =
        // 35. Being 8 high they run from -1 to 7, so their foot is below ground level.
        hills->transform.localPosition = {0, -12, -5};
        auto* hr = hills->addComponent<MeshRenderer>();
        hr->size = {120, 8, 4};
        hr->color = b.ground;
        c->BG.emplace_back(bg);
    }
    // Half the table's height above its centre is the table top, the origin shared by all stands.
    glm::vec3 origin = canon::kTableCentre + glm::vec3(0.f, canon::kTableSize.y * 0.5f, 0.f);
    GameObject* levels = scene.createObject("Levels");
    GameObject* bosses = scene.createObject("Bosses");
    // The size test is part of the loop condition: unless content holds exactly kStands stands,
    // the loop does not run, content.stand is not called and both lists stay empty. Levels count
    // from 1 and the lists from 0, so level 1 is Levels[0] and Bosses[0]; the second argument
    // picks the first stand (0) or the second (1).
    for (int l = 1; l <= CannonLevels::kLevels && static_cast<int>(content.stands.size()) == CannonLevels::kStands;
         ++l) {
        c->Levels.emplace_back(stand(scene, levels, "Level" + std::to_string(l), origin, content.stand(l, 0)));
        c->Bosses.emplace_back(stand(scene, bosses, "Boss" + std::to_string(l), origin, content.stand(l, 1)));
    }
    c->BallsPerLevel = content.BallsPerLevel;
    c->BallsForBossess = content.BallsForBossess;

    // The knock volume: the table's footprint from just below its top; a target off the table
    // falls out through the bottom.
    GameObject* volume = scene.createObject("KnockCounter");
    volume->transform.localPosition = canon::kVolumeCentre;
    // As a trigger the volume reports what enters and leaves without blocking it, so balls and
    // falling parts pass through.
    volume->addComponent<Collider>(ColliderDef{.size = canon::kVolumeSize, .isTrigger = true});
    auto* kc = volume->addComponent<KnockCounter>();
    kc->TargetPerLevel = content.TargetPerLevel;
    kc->LevelCompleteScore = content.LevelCompleteScore;
}

// A parrot on a crate beside the table, flashing its two warning signs in turn.
void buildTnTBird(Scene& scene) {
    // The crate's centre lies 1.2 beyond the table's edge: with a table 4 wide that is 2 + 1.2 =
    // 3.2 from its centre. The crate is 0.6 wide, so 0.9 stays clear between them.
    glm::vec3 at = canon::kTableCentre + glm::vec3(canon::kTableSize.x * 0.5f + 1.2f, 0.f, 0.f);
    parts::solid(scene, nullptr,
                 {.name = "BirdCrate",
                  .position = at,
                  .size = {0.6f, 0.6f, 0.6f},
                  .tag = "wood",
                  .color = {0.55f, 0.38f, 0.2f, 1}});
    GameObject* bird = scene.createObject("TnTBird");
    bird->transform.localPosition = at + glm::vec3(0.f, 0.5f, 0.f);
    auto* mr = bird->addComponent<MeshRenderer>();
    mr->shape = MeshShape::Sphere;
    mr->size = {0.35f, 0.35f, 0.35f};
    mr->color = {0.1f, 0.7f, 0.2f, 1};
    // Both signs hang in the same spot above the bird and start hidden, because TnTBird shows one
    // only after hiding the other and waits 1 s before the first.
    auto sign = [&](const char* name, glm::vec3 size, Color color) {
        GameObject* g = scene.createObject(name, bird);
        g->transform.localPosition = {0.f, 0.4f, 0.f};
        auto* m = g->addComponent<MeshRenderer>();
        m->size = size;
        m->color = color;
        g->setActive(false);
    };
    // The order matters: TnTBird finds the signs by child index. Child 0, FlashShort, is shown for
    // 0.1 s and child 1, FlashLong, for 0.5 s after it; another child made before them would be
    // flashed in their place.
    sign("FlashShort", {0.2f, 0.2f, 0.02f}, {1.f, 0.2f, 0.1f, 1});
    sign("FlashLong", {0.3f, 0.2f, 0.02f}, {1.f, 0.9f, 0.1f, 1});
    bird->addComponent<TnTBird>();
}

}  // namespace

// Builds in the order the wiring needs: the controller c first, since what follows is stored in
// its fields and button callbacks are bound to it; then the camera, the cannon and the field,
// which also makes the KnockCounter; then the HUD and the panels, whose handles go to c and to the
// KnockCounter.
void buildCanonShooting(Scene& scene) {
    const CannonLevels& content = CannonLevels::get();
    GameObject* manager = scene.createObject("GameManager");
    auto* c = manager->addComponent<TouchScreenTest>();
    auto* events = manager->addComponent<LevelEventManager>();
    events->game_mode = c->game_mode;
    c->musicSource = manager->addComponent<AudioSource>();
    c->musicSource->clip = AudioClip{"music_range", 60.f};
    c->musicSource->loop = true;
    c->musicSource->playOnAwake = true;
    c->soundAudio = manager->addComponent<AudioSource>();
    c->cannonFire = AudioClip{"gun_shot", 0.6f};

    GameObject* cam = scene.createObject("MainCamera");
    cam->transform.localPosition = canon::kCameraPosition;
    cam->transform.setLocalEuler({canon::kCameraPitch, 0.f, 0.f});
    auto* camera = cam->addComponent<Camera>();
    camera->isMain = true;
    camera->nearClip = 0.2f;
    camera->fieldOfView = canon::kFieldOfView;
    c->camera = camera;
    c->fxCamera = scene.createObject("FxCamera")->addComponent<Camera>();

    buildCannon(scene, c, content);
    buildField(scene, c, content);
    buildTnTBird(scene);
    // buildField has created this object, so the lookup must come after it and the name must match
    // the one used there.
    KnockCounter* kc = scene.find("KnockCounter")->getComponent<KnockCounter>();

    // HUD. The pause button sits in the top-right eleventh, where a touch fires nothing.
    GameObject* ui = parts::uiRoot(scene, "Canvas");
    // Fully transparent and as large as the 1920 x 1080 reference screen, this panel only groups
    // the HUD elements. Positions count from the centre, so y = 490 is 50 below the top edge at
    // 540.
    GameObject* hud =
        setLook(parts::panel(scene, ui, {.name = "HUD", .size = {1920, 1080}, .color = {0, 0, 0, 0}, .active = true}),
                LookKind::Hud);
    c->timerText = parts::text(
        scene, hud, {.name = "TimerText", .pos = {-300, 490}, .text = "00:27", .fontSize = parts::type::Value});
    parts::text(
        scene, hud,
        {.name = "BallsLabel", .pos = {200, 490}, .text = "Balls", .fontSize = parts::type::Label, .size = {160, 60}});
    c->numberOfBalls = parts::text(
        scene, hud,
        {.name = "NumberOfBalls", .pos = {320, 490}, .text = "0", .fontSize = parts::type::Value, .size = {120, 60}});
    // Off the keys' focus while playing: the controller's A fires, its Start pauses.
    parts::button(scene, hud, {.name = "PauseButton", .pos = {880, 480}, .label = "II", .size = {100, 100}},
                  on(c, [](TouchScreenTest* t) { t->pauseButton(); }))
        ->focusable = false;
    // The controller's tap point: a cross, over the stand while the pad or the keys steer it.
    Image* tap = parts::image(
        scene, hud, {.name = "PadTapPoint", .size = {70, 8}, .color = {1.f, 0.85f, 0.1f, 1.f}, .active = false});
    // The upright and the middle are children of the tap point, so moving or hiding that one
    // object moves or hides the whole cross.
    parts::image(scene, tap->gameObject(), {.name = "Upright", .size = {8, 70}, .color = {1.f, 0.85f, 0.1f, 1.f}});
    parts::image(scene, tap->gameObject(), {.name = "Middle", .size = {14, 14}, .color = {0.1f, 0.1f, 0.1f, 1.f}});
    c->padTapPoint = tap->gameObject()->getComponent<RectTransform>();
    GameObject* extra = parts::panel(
        scene, hud, {.name = "ExtraBallText", .pos = {0, 400}, .size = {600, 70}, .color = {0, 0, 0, 0.4f}});
    parts::text(scene, extra, {.name = "Label", .text = "Every shot fires two balls!", .size = {600, 70}});
    c->extraBallText = extra;
    // Entry i places HandTap i, and c->HandTapPositions keeps the same order. Entry 0 is used
    // again further down as the level-complete panel's dragHint, so the hints have to exist before
    // that panel is built.
    const glm::vec2 hintAt[4] = {{0, -250}, {-400, -250}, {400, -250}, {0, 150}};
    for (int i = 0; i < 4; ++i) {
        GameObject* hint = parts::panel(
            scene, hud,
            {.name = "HandTap" + std::to_string(i), .pos = hintAt[i], .size = {240, 90}, .color = {1, 1, 1, 0.5f}});
        parts::text(scene, hint,
                    {.name = "Label", .text = "Tap to fire", .fontSize = parts::type::Caption, .size = {240, 90}});
        c->HandTapPositions.emplace_back(hint);
    }
    // Room for the adaptive banner: the top row moves below it.
    c->bannerAdBar = bannerStrip(scene, ui);
    std::vector<BannerMove> moves;
    // The names must match those given above; one that is not found is left out and stays put.
    // Each move uses the default shift of -120: the banner takes y from 420 to 540, so TimerText
    // at 490 would lie under it and goes to 370.
    for (const char* name : {"TimerText", "BallsLabel", "NumberOfBalls", "PauseButton", "ExtraBallText"})
        if (GameObject* g = hud->find(name)) moves.push_back({.obj = g});
    bannerBackdrop(scene, ui, moves);

    // Pause panel, over the whole HUD.
    c->pausePanel = pausePanel(scene, ui,
                               {.resume = on(c, [](TouchScreenTest* t) { t->resumeButton(); }),
                                .restart = on(c, [](TouchScreenTest* t) { t->Restart(); }),
                                .home = on(c, [](TouchScreenTest* t) { t->Home(); })});

    // One callback serves the skip-level, double-gems and remove-ads buttons. It does not say
    // which was pressed; the double-gems button is given its reward type through rewardButton
    // below.
    auto ask = on(c, [](TouchScreenTest* t) { t->ShowRewardedVideoAd(); });

    LevelFailPanel fail = levelFailPanel(scene, ui,
                                         {.scoreLabel = "Targets down",
                                          .restart = on(c, [](TouchScreenTest* t) { t->Restart(); }),
                                          .home = on(c, [](TouchScreenTest* t) { t->Home(); }),
                                          .skipLevel = ask});
    c->levelFailScreen = fail.panel;
    c->scoreTextlvlFail = fail.score;
    c->skipLevelBtn = fail.skipLevel;

    // Level-complete panel: it ends each won stand.
    LevelCompletePanel done = levelCompletePanel(scene, ui,
                                                 {.title = "Stand Cleared",
                                                  .starSlots = true,
                                                  .scoreLabel = "Targets down",
                                                  .rewardName = "RewardText",
                                                  .rewardLabel = "Gems",
                                                  .dragHint = c->HandTapPositions[0].get()});
    GameObject* complete = done.panel;
    LevelCompEnable* compFx = done.effects;
    // The two functions below outlive this call, so they hold Refs, not plain pointers. Once the
    // object behind a Ref is gone they answer false and null instead of reaching into it.
    Ref<KnockCounter> kcRef(kc);
    Ref<TouchScreenTest> cRef(c);
    compFx->cannonLevelComplete = [kcRef] { return kcRef && kcRef->isLevelComp; };
    // get2xGemsButton is still unset at this point; it is read when the function is called, not
    // when it is made, so the button can be created further down.
    compFx->cannonDoubleRewardButton = [cRef]() -> GameObject* { return cRef ? cRef->get2xGemsButton.get() : nullptr; };
    c->LevelCompleteAdBar = compFx;
    c->levelCompleteScreen = complete;
    kc->levelCmplNext = complete;
    kc->scoreTextlvlComp = done.score;
    kc->levelCompRewardtext = done.reward;
    kc->starsClone = done.stars;
    parts::button(scene, complete, {.name = "Next", .pos = {300, -250}, .label = "Next"},
                  on(c, [](TouchScreenTest* t) { t->Next(); }));
    c->get2xGemsButton =
        rewardButton(parts::button(scene, complete,
                                   {.name = "Get2xGems", .pos = {0, -60}, .label = "2x Gems", .size = {360, 90}}, ask),
                     RewardAdType::DoubleCoins)
            ->gameObject();
    // Entry 1 until the level is won, entry 0 once the reward has been doubled.
    for (const char* group : {"DoneButtons", "StageButtons"}) {
        // DoneButtons becomes entry 0 and StageButtons entry 1, so the order of the names must
        // stay. Both groups have the same place and buttons: at x = -150 their buttons land on
        // -300 and 0, and with Next at 300 they make one evenly spaced row.
        GameObject* g = parts::panel(
            scene, complete,
            {.name = group, .pos = {-150, -250}, .size = {600, 100}, .color = {0, 0, 0, 0}, .active = true});
        parts::button(scene, g, {.name = "Restart", .pos = {-150, 0}, .label = "Restart"},
                      on(c, [](TouchScreenTest* t) { t->Restart(); }));
        parts::button(scene, g, {.name = "Home", .pos = {150, 0}, .label = "Home"},
                      on(c, [](TouchScreenTest* t) { t->Home(); }));
        kc->LevelCompButtons.emplace_back(g);
    }
    auto confetti = [&](const char* name) {
        // As a child of the complete panel the confetti is shown and hidden with it.
        GameObject* fx = scene.createObject(name, complete);
        auto* e = fx->addComponent<Effect>();
        e->kind = "confetti";
        e->lifetime = 0.f;  // stays until the second stand begins
        return fx;
    };
    kc->particlesConfeti1 = confetti("ParticlesConfeti1");
    kc->particlesConfeti2 = confetti("ParticlesConfeti2");

    // The doubled-reward panel, the five-ads offer and its success notice.
    GameObject* doubled = parts::panel(
        scene, ui,
        {.name = "DoubleRewardPanel", .pos = {besideMediumRect(800), 0}, .size = {800, 500}, .raycastTarget = true});
    parts::button(scene, doubled, {.name = "Ok", .pos = {0, -120}, .label = "OK"},
                  on(c, [](TouchScreenTest* t) { t->DoubleRewardCashClose(); }));
    // besideMediumRect(800) gives x = 600 + 20 + 400 - 960 = 60, so this panel spans -340 to 460
    // and leaves 20 free beside the medium rectangle, whose column ends at -360.
    c->DoubleRewardPanels = doubled;
    // Closing this offer goes to the KnockCounter, unlike the other buttons here, which call the
    // controller.
    RemoveAdsOffer offer =
        removeAdsOffer(scene, ui, {.watch = ask, .back = on(kc, [](KnockCounter* k) { k->BackRemoveAdsPanel(); })});
    c->removeAdsPanel = offer.panel;
    c->noOfAdsLeft = offer.adsLeft;
    c->successPanel = offer.success;
    // Both notices share this callback, and it does not tell OkButton which of them was open.
    auto ok = on(c, [](TouchScreenTest* t) { t->OkButton(); });
    c->internetNotConnected =
        serviceNotice(scene, ui, {.name = "InternetNotConnected", .message = "No internet connection", .ok = ok});
    c->noAdAvailablePanel =
        serviceNotice(scene, ui, {.name = "NoAdAvailablePanel", .message = "No video available right now", .ok = ok});

    LoadingScreen loading = loadingScreen(scene, ui, true);
    c->loadingPanel = loading.panel;
    c->loadingBar = loading.bar;
}

}  // namespace rs
