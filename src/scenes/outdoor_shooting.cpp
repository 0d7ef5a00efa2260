// "OutdoorShooting": the tournament field with its stands, audience and 15 target templates.
#include "core/scene_names.h"
#include "engine/audio.h"
#include "menu/sound_setting_game_play.h"
#include "scenes/layouts.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/shooting_scene.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
void buildField(Scene& scene) {
    GameObject* field = scene.createObject("Field");
    Color grass{0.3f, 0.55f, 0.25f, 1}, wood{0.55f, 0.4f, 0.25f, 1}, concrete{0.6f, 0.6f, 0.58f, 1};
    kit::solid(scene, field, {"Ground", {0, -0.05f, 30}, {80, 0.1f, 120}, {}, "nodecal", grass});
    kit::solid(scene, field, {"Berm", {0, 2.5f, 62}, {60, 5, 2}, {}, "concrete", {0.45f, 0.4f, 0.3f, 1}});
    kit::solid(scene, field, {"FiringLine", {0, 0.5f, 1}, {6, 1, 0.3f}, {}, "wood", wood});
    kit::solid(scene, field, {"StandLeft", {-14, 1.5f, 10}, {4, 3, 20}, {}, "concrete", concrete});
    kit::solid(scene, field, {"StandRight", {14, 1.5f, 10}, {4, 3, 20}, {}, "concrete", concrete});
    kit::solid(scene, field, {"Pond", {-9, 0.01f, 30}, {6, 0.02f, 8}, {}, "water", {0.2f, 0.4f, 0.8f, 1}});
    kit::solid(scene, field, {"Flagpole", {9, 3, 35}, {0.15f, 6, 0.15f}, {}, "metal", {0.7f, 0.7f, 0.72f, 1}});
}
}  // namespace

void buildOutdoorShooting(Scene& scene) {
    GameObject* manager = scene.createObject("GameManager");
    auto* c = manager->addComponent<GameManagerOutdoor>();
    buildField(scene);

    c->Levels = {
        targetRow("Layout0", 1, 0),          targetRow("Layout1", 2, 3.f),         targetRow("Layout2", 3, 3.f),
        targetRow("Layout3", 2, 4.f, 4.f),   targetRow("Layout4", 3, 3.f, 3.f),    targetRow("Layout5", 1, 0, 0, 0.8f),
        targetRow("Layout6", 2, 5.f, 5.f),   targetRow("Layout7", 3, 2.5f, 2.f),   targetRow("Layout8", 4, 2.5f, 0.f),
        targetRow("Layout9", 2, 6.f, 6.f),   targetRow("Layout10", 1, 0, 0, 0.7f), targetRow("Layout11", 4, 3.f, 4.f, 0.8f),
        targetRow("Layout12", 3, 4.f, 8.f),  targetRow("Layout13", 5, 2.5f, 3.f, 0.8f), targetRow("Layout14", 3, 3.f, 5.f, 0.7f),
    };
    for (GameObject* p : spawnPoints(scene, "SpawnPoint",
                                     {{0, 0, 15}, {0, 0, 18}, {0, 0, 20}, {0, 0, 22}, {0, 0, 24}, {0, 0, 26}, {0, 0, 28},
                                      {0, 0, 30}, {0, 0, 32}, {0, 0, 34}, {0, 0, 36}, {0, 0, 38}, {0, 0, 40}, {0, 0, 45}}))
        c->SpawnPoint.emplace_back(p);

    auto parts = buildShootingScene(scene, c, true);
    // The call-outs and the cheer follow the sound setting, as does the audience below.
    parts.scoring->gameObject()->addComponent<SoundSettingGamePlay>();

    // The audience cheers on big scores; its behaviour comes with the scenery.
    GameObject* audience = scene.createObject("Audiance");
    audience->transform.localPosition = {-14, 3, 10};
    audience->addComponent<AudioSource>()->clip = AudioClip{"crowd_cheer", 4.f};
    audience->addComponent<SoundSettingGamePlay>();
    parts.scoring->audiance = audience;
}

}  // namespace rs
