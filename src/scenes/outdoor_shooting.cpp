// "OutdoorShooting": the tournament field with its stands, audience and 15 target templates.
#include "core/scene_names.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/mesh_renderer.h"
#include "engine/look.h"
#include "menu/sound_setting_game_play.h"
#include "scenery/audiance.h"
#include "scenery/birds.h"
#include "scenes/layouts.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/shooting_scene.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
// Boxes are placed by their centre, so a prop standing on the ground sits half its height up: the
// berm is 5 high with its centre at y 2.5. The ground's own centre at -0.05 puts its top at y 0.
// In each definition the empty braces are the rotation and the string after them is the tag.
void buildField(Scene& scene) {
    GameObject* field = setLook(scene.createObject("Field"), LookKind::FieldDetails);
    Color grass{0.3f, 0.55f, 0.25f, 1}, wood{0.55f, 0.4f, 0.25f, 1}, concrete{0.6f, 0.6f, 0.58f, 1};
    setLook(parts::solid(scene, field, {"Ground", {0, -0.05f, 30}, {80, 0.1f, 120}, {}, "nodecal", grass}),
            LookKind::Grass);
    parts::solid(scene, field, {"Berm", {0, 2.5f, 62}, {60, 5, 2}, {}, "concrete", {0.45f, 0.4f, 0.3f, 1}});
    parts::solid(scene, field, {"FiringLine", {0, 0.5f, 1}, {6, 1, 0.3f}, {}, "wood", wood});
    // Each stand covers z 0 to 20 with its top at y 3. buildAudience places the crowd by these
    // numbers, so move the left stand and the crowd together.
    parts::solid(scene, field, {"StandLeft", {-14, 1.5f, 10}, {4, 3, 20}, {}, "concrete", concrete});
    parts::solid(scene, field, {"StandRight", {14, 1.5f, 10}, {4, 3, 20}, {}, "concrete", concrete});
    parts::solid(scene, field, {"Pond", {-9, 0.01f, 30}, {6, 0.02f, 8}, {}, "water", {0.2f, 0.4f, 0.8f, 1}});
    parts::solid(scene, field, {"Flagpole", {9, 3, 35}, {0.15f, 6, 0.15f}, {}, "metal", {0.7f, 0.7f, 0.72f, 1}});
}

// The crowd on the left stand: two rows of figures that jump up when a big score lands.
GameObject* buildAudience(Scene& scene) {
    GameObject* audience = scene.createObject("Audiance");
    audience->transform.localPosition = {-14, 3, 10};
    audience->addComponent<AudioSource>()->clip = AudioClip{"crowd_cheer", 4.f};
    audience->addComponent<AudianceCheer>();
    const Color shirts[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 0.3f, 1}};
    for (int i = 0; i < 12; ++i) {
        GameObject* fan = setLook(scene.createObject("Fan" + std::to_string(i + 1), audience), LookKind::Fan);
        // Even and odd indices form the two rows. Local z runs from -8 for the first fan to 7.4
        // for the last, which is 2 to 17.4 on the field, inside the stand's length. The y of 0.8
        // is half the body's height, so the feet meet the stand's top.
        fan->transform.localPosition = {i % 2 == 0 ? 0.8f : -0.8f, 0.8f, -8.f + 1.4f * static_cast<float>(i)};
        auto* body = fan->addComponent<MeshRenderer>();
        body->shape = MeshShape::Capsule;
        body->size = {0.25f, 1.6f, 0.25f};
        body->color = shirts[i % 4];
        fan->addComponent<Animator>();
        fan->addComponent<AudianceUpDown>();
    }
    return audience;
}

// Makes the plain body the three birds share; buildBirds adds the moving parts and the behaviour.
// No collider is added here.
GameObject* bird(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 at, Color feathers) {
    GameObject* g = setLook(scene.createObject(name, parent), LookKind::Bird);
    g->transform.localPosition = at;
    auto* mr = g->addComponent<MeshRenderer>();
    mr->shape = MeshShape::Sphere;
    mr->size = {0.25f, 0.25f, 0.25f};
    mr->color = feathers;
    return g;
}

// Makes a mesh that starts inactive, for a bird's behaviour to show later. The position is
// relative to the parent bird.
GameObject* hiddenPart(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 at, glm::vec3 size,
                       Color color) {
    GameObject* g = scene.createObject(name, parent);
    g->transform.localPosition = at;
    auto* mr = g->addComponent<MeshRenderer>();
    mr->size = size;
    mr->color = color;
    g->setActive(false);
    return g;
}

// Three birds perched about the field, blinking.
void buildBirds(Scene& scene) {
    GameObject* birds = scene.createObject("Birds");
    // An owl on the flagpole: its eyes change material.
    GameObject* owl = bird(scene, birds, "Owl", {9, 6.2f, 35}, {0.5f, 0.4f, 0.3f, 1});
    // The eyes are a child with their own renderer, so their colour can change without touching
    // the body's. The negative z puts them on the side towards the firing line.
    GameObject* eyes = scene.createObject("Eyes", owl);
    eyes->transform.localPosition = {0.f, 0.05f, -0.2f};
    auto* eyeMesh = eyes->addComponent<MeshRenderer>();
    eyeMesh->size = {0.16f, 0.06f, 0.02f};
    auto* owlEyes = eyes->addComponent<BirdSeye>();
    owlEyes->Blink = {Color{1.f, 0.85f, 0.1f, 1}, Color{0.45f, 0.35f, 0.25f, 1}};  // open, shut
    eyeMesh->color = owlEyes->Blink[0];
    // A crow on the berm: eyelids shown for a blink.
    GameObject* crow = bird(scene, birds, "Crow", {-6, 5.15f, 61}, {0.1f, 0.1f, 0.12f, 1});
    hiddenPart(scene, crow, "Eyelids", {0.f, 0.05f, -0.13f}, {0.14f, 0.05f, 0.02f}, {0.3f, 0.3f, 0.32f, 1});
    crow->addComponent<BirdsEyeEnable>();
    // A parrot on the berm, flashing two signs in turn.
    GameObject* parrot = bird(scene, birds, "TnTBird", {6, 5.15f, 61}, {0.1f, 0.7f, 0.2f, 1});
    hiddenPart(scene, parrot, "FlashShort", {0.f, 0.4f, 0.f}, {0.2f, 0.2f, 0.02f}, {1.f, 0.2f, 0.1f, 1});
    // Both signs hang at the same spot above the bird and would overlap if shown together, so both
    // start hidden.
    hiddenPart(scene, parrot, "FlashLong", {0.f, 0.4f, 0.f}, {0.3f, 0.2f, 0.02f}, {1.f, 0.9f, 0.1f, 1});
    parrot->addComponent<TnTBird>();
}
}  // namespace

// The order matters: the manager comes first because it holds the layouts and spawn points, both
// lists are filled before it goes to buildShootingScene, and the scoring part which that call
// returns is needed to attach the audience.
void buildOutdoorShooting(Scene& scene) {
    GameObject* manager = scene.createObject("GameManager");
    auto* c = manager->addComponent<GameManagerOutdoor>();
    buildField(scene);

    // Names follow the list index, Layout0 to Layout14, so inserting one in the middle means
    // renaming those after it. withScenery adds props to a row: explosives for 6 and 11, sliders
    // for 8 and 13.
    c->Levels = {
        targetRow("Layout0", 1, 0),
        targetRow("Layout1", 2, 3.f),
        targetRow("Layout2", 3, 3.f),
        targetRow("Layout3", 2, 4.f, 4.f),
        targetRow("Layout4", 3, 3.f, 3.f),
        targetRow("Layout5", 1, 0, 0, 0.8f),
        withScenery(targetRow("Layout6", 2, 5.f, 5.f), {.explosives = {{-6, 0, 2}}}),
        targetRow("Layout7", 3, 2.5f, 2.f),
        withScenery(targetRow("Layout8", 4, 2.5f, 0.f), {.sliders = {{0, 0, 6}}}),
        targetRow("Layout9", 2, 6.f, 6.f),
        targetRow("Layout10", 1, 0, 0, 0.7f),
        withScenery(targetRow("Layout11", 4, 3.f, 4.f, 0.8f), {.explosives = {{7.5f, 0, 2}}}),
        targetRow("Layout12", 3, 4.f, 8.f),
        withScenery(targetRow("Layout13", 5, 2.5f, 3.f, 0.8f), {.sliders = {{0, 0, 8}}}),
        targetRow("Layout14", 3, 3.f, 5.f, 0.7f),
    };
    // The points run down the centre line from z 15 to z 45, beyond the firing line and short of
    // the berm, whose front is at z 61.
    for (GameObject* p : spawnPoints(scene, "SpawnPoint",
                                     {{0, 0, 15},
                                      {0, 0, 18},
                                      {0, 0, 20},
                                      {0, 0, 22},
                                      {0, 0, 24},
                                      {0, 0, 26},
                                      {0, 0, 28},
                                      {0, 0, 30},
                                      {0, 0, 32},
                                      {0, 0, 34},
                                      {0, 0, 36},
                                      {0, 0, 38},
                                      {0, 0, 40},
                                      {0, 0, 45}}))
        c->SpawnPoint.emplace_back(p);

    auto shooting = buildShootingScene(scene, c, true);
    // The call-outs and the cheer follow the sound setting, as does the audience below.
    shooting.scoring->gameObject()->addComponent<SoundSettingGamePlay>();

    GameObject* audience = buildAudience(scene);
    audience->addComponent<SoundSettingGamePlay>();
    // Scoring and audience come from separate calls, so they are linked here, once both exist.
    shooting.scoring->audiance = audience;
    buildBirds(scene);
}

}  // namespace rs
