// "IndoorShooting": the shooting range hall, its 14 target templates and spawn points.
#include "core/scene_names.h"
#include "engine/light.h"
#include "engine/scene_manager.h"
#include "engine/look.h"
#include "kit/ladder.h"
#include "menu/sound_setting_game_play.h"
#include "scenery/lightflicker.h"
#include "scenery/rotate.h"
#include "scenes/layouts.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/shooting_scene.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
// Builds the fixed shell under one "Hall" object, which the lamps and the fan are later hung from.
// The slabs are 0.1 thick and centred 0.05 outside the room, so the inner faces fall on round
// numbers: floor at y 0, ceiling at 6, side walls at x -8 and 8, ends at z -5 and 45. Moving a
// slab's centre without allowing for its half thickness shifts the face that shots and props meet.
void buildHall(Scene& scene) {
    GameObject* hall = setLook(scene.createObject("Hall"), LookKind::HallDetails);
    Color concrete{0.6f, 0.6f, 0.58f, 1}, wood{0.55f, 0.4f, 0.25f, 1}, metal{0.5f, 0.52f, 0.55f, 1};
    parts::solid(scene, hall, {"Floor", {0, -0.05f, 20}, {16, 0.1f, 50}, {}, "concrete", concrete});
    parts::solid(scene, hall, {"Ceiling", {0, 6.05f, 20}, {16, 0.1f, 50}, {}, "concrete", {0.4f, 0.4f, 0.42f, 1}});
    parts::solid(scene, hall, {"WallLeft", {-8.05f, 3, 20}, {0.1f, 6, 50}, {}, "concrete", concrete});
    parts::solid(scene, hall, {"WallRight", {8.05f, 3, 20}, {0.1f, 6, 50}, {}, "concrete", concrete});
    parts::solid(scene, hall, {"BackWall", {0, 3, 45.05f}, {16, 6, 0.1f}, {}, "concrete", {0.35f, 0.35f, 0.38f, 1}});
    parts::solid(scene, hall, {"RearWall", {0, 3, -5.05f}, {16, 6, 0.1f}, {}, "concrete", concrete});
    // The counter's centre is half its height, so it stands on the floor with its top at 1.1. It
    // reaches x 1.5 on either side, just short of the booth panels' inner faces at 1.56.
    parts::solid(scene, hall, {"Counter", {0, 0.55f, 0.9f}, {3, 1.1f, 0.4f}, {}, "wood", wood});
    parts::solid(scene, hall, {"BoothLeft", {-1.6f, 1.2f, 0.2f}, {0.08f, 2.4f, 1.6f}, {}, "wood", wood});
    parts::solid(scene, hall, {"BoothRight", {1.6f, 1.2f, 0.2f}, {0.08f, 2.4f, 1.6f}, {}, "wood", wood});
    // Hangs from 5.5 down to 4.9 across the full width, leaving the lane below it open.
    parts::solid(scene, hall, {"Baffle", {0, 5.2f, 12}, {16, 0.6f, 0.3f}, {}, "metal", metal});
    // A ladder up the left wall; its volume faces the wall.
    GameObject* ladder = scene.createObject("Ladder", hall);
    // Half the ladder's height of 5 puts its foot on the floor. The quarter turn points its local
    // z at the left wall, so the volume, 1 deep, spans x -8 to -7 and ends at the wall's face; the
    // rails and rungs, at local z 0.4, come out at x -7.9.
    ladder->transform.localPosition = {-7.5f, 2.5f, 5.f};
    ladder->transform.setLocalEuler({0.f, -90.f, 0.f});
    ladder->addComponent<Ladder>()->size = {1.2f, 5.f, 1.f};
    for (float x : {-0.35f, 0.35f}) {
        GameObject* rail = scene.createObject("Rail", ladder);
        rail->transform.localPosition = {x, 0.f, 0.4f};
        auto* mr = rail->addComponent<MeshRenderer>();
        mr->size = {0.06f, 5.f, 0.06f};
        mr->color = metal;
    }
    // Rungs run from local -2.2 to -2.2 + 0.4 * 11 = 2.2, which is 0.3 to 4.7 above the floor. A
    // change of count or step must keep them within the rails' 2.5 either way.
    for (int i = 0; i < 12; ++i) {
        GameObject* rung = scene.createObject("Rung", ladder);
        rung->transform.localPosition = {0.f, -2.2f + 0.4f * static_cast<float>(i), 0.4f};
        auto* mr = rung->addComponent<MeshRenderer>();
        mr->size = {0.7f, 0.04f, 0.04f};
        mr->color = metal;
    }
    parts::solid(scene, hall,
                 {"LampWindow", {-6, 4.5f, 30}, {1.2f, 0.8f, 0.05f}, {}, "glass", {0.7f, 0.85f, 0.95f, 0.5f}});
}

// Old ceiling lamps down the lane; each flickers on its own.
void buildLamps(Scene& scene, GameObject* hall) {
    // Lamps stand 10 apart and each light reaches 14, so neighbouring pools overlap and the lane
    // has no dark gap between them.
    const float lanes[] = {4.f, 14.f, 24.f, 34.f};
    int n = 0;
    for (float z : lanes) {
        GameObject* lamp = setLook(scene.createObject("Lamp" + std::to_string(++n), hall), LookKind::HallLamp);
        lamp->transform.localPosition = {0.f, 5.8f, z};
        auto* shade = lamp->addComponent<MeshRenderer>();
        shade->size = {0.6f, 0.15f, 0.6f};
        shade->color = {1.f, 0.95f, 0.8f, 1};
        auto* light = lamp->addComponent<Light>();
        light->color = {1.f, 0.92f, 0.75f, 1};
        light->range = 14.f;
        lamp->addComponent<Lightflicker>();
    }
}

// A ceiling fan over the firing line.
void buildFan(Scene& scene, GameObject* hall) {
    GameObject* fan = scene.createObject("CeilingFan", hall);
    fan->transform.localPosition = {0.f, 5.6f, 3.f};
    // Each blade is one bar through the hub, so two bars at right angles make four arms.
    for (float yaw : {0.f, 90.f}) {
        GameObject* blade = scene.createObject("Blades", fan);
        blade->transform.setLocalEuler({0.f, yaw, 0.f});
        auto* mr = blade->addComponent<MeshRenderer>();
        mr->size = {1.6f, 0.02f, 0.18f};
        mr->color = {0.35f, 0.25f, 0.15f, 1};
    }
    // Rotate sits on the hub, and the blades turn with it as its children.
    fan->addComponent<Rotate>();
}
}  // namespace

// The order matters. The hall comes before the lamps and the fan, which look it up by the name
// "Hall"; Levels is filled before entry 6 is copied out of it; and the shared shooting parts come
// last, when the manager already has its templates, spawn points and props.
void buildIndoorShooting(Scene& scene) {
    GameObject* manager = scene.createObject("GameManager");
    auto* c = manager->addComponent<GameMangerIndoor>();
    buildHall(scene);
    buildLamps(scene, scene.find("Hall"));
    buildFan(scene, scene.find("Hall"));

    // Templates by Levels entry; entry 2 is the robot and entry 7 the dog.
    c->Levels = {
        targetRow("Layout0", 1, 0),
        targetRow("Layout1", 2, 3.f),
        robotTarget(),
        targetRow("Layout3", 3, 2.5f),
        withScenery(targetRow("Layout4", 2, 4.f, 4.f), {.explosives = {{-5, 0, 2}}}),
        withScenery(targetRow("Layout5", 3, 3.f, 3.f), {.sliders = {{0, 0, 7}}}),
        targetRow("Layout6", 1, 0),
        dogTarget(),
        targetRow("Layout8", 3, 2.f, 5.f),
        withScenery(targetRow("Layout9", 2, 5.f, 2.f), {.explosives = {{5, 0, 1}}}),
        targetRow("Layout10", 3, 3.5f, 6.f),
        targetRow("Layout11", 2, 2.5f, 0.f, 0.8f),
        withScenery(targetRow("Layout12", 4, 2.5f, 3.f, 0.8f), {.sliders = {{0, 0, 8}}}),
        targetRow("Layout13", 4, 3.f, 4.f, 0.7f),
    };
    // Points are appended in the order written, so a point's place in this list is its index in
    // SpawnPoint; insert in the middle and the later ones shift.
    for (GameObject* p : spawnPoints(scene, "SpawnPoint",
                                     {{0, 0, 10},
                                      {0, 0, 12},
                                      {-3, 0, 14},
                                      {0, 0, 14},
                                      {0, 0, 16},
                                      {0, 0, 18},
                                      {3, 0, 15},
                                      {0, 0, 20},
                                      {0, 0, 22},
                                      {0, 0, 24},
                                      {0, 0, 26}}))
        c->SpawnPoint.emplace_back(p);
    // Robots and dogs have lists of their own, so changing these points leaves the ordinary
    // targets where they are.
    for (GameObject* p : spawnPoints(scene, "RoboSpawnPoint",
                                     {{-5, 0, 16}, {-2, 0, 18}, {1, 0, 17}, {4, 0, 19}, {-4, 0, 22}, {3, 0, 24}}))
        c->RoboSpawnPoints.emplace_back(p);
    for (GameObject* p :
         spawnPoints(scene, "DogSpawnPoint", {{-4, 0, 12}, {-1.5f, 0, 13}, {1.5f, 0, 12}, {4, 0, 14}, {0, 0, 16}}))
        c->DogSpawnPoints.emplace_back(p);

    // Level 3's scenery: crates and two fixed targets beside the robots' lane.
    GameObject* prop = scene.createObject("level3Prop");
    // Unit cubes centred at 0.5, so they rest on the floor.
    parts::solid(scene, prop, {"CrateA", {-5, 0.5f, 10}, {1, 1, 1}, {}, "wood", {0.6f, 0.45f, 0.25f, 1}});
    parts::solid(scene, prop, {"CrateB", {5, 0.5f, 11}, {1, 1, 1}, {}, "wood", {0.6f, 0.45f, 0.25f, 1}});
    parts::targetStand(scene, prop, "PropTarget1", {-2.5f, 0, 12});
    parts::targetStand(scene, prop, "PropTarget2", {2.5f, 0, 13});
    // Switched off once its children are in place, so one call hides the whole group. The manager
    // keeps the pointer, as it does for level 7's copy below.
    prop->setActive(false);
    c->level3Prop = prop;

    // Level 7 also switches on the scene's own copy of its template.
    GameObject* level7 = instantiate(scene, c->Levels[6], {-4, 0, 17}, glm::quat(1, 0, 0, 0));
    // Levels counts from zero, so level 7 is entry 6, the single target of Layout6. The copy is
    // placed unturned at (-4, 0, 17) and starts hidden.
    level7->name = "Levels6";
    level7->setActive(false);
    c->level7TemplateObject = level7;

    // The returned parts give access to the scoring component, whose object also carries the sound
    // setting.
    auto shooting = buildShootingScene(scene, c, false);
    // The call-outs and the cheer follow the sound setting.
    shooting.scoring->gameObject()->addComponent<SoundSettingGamePlay>();
}

}  // namespace rs
