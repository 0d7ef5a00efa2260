/*
 * Supplies the target layouts as Prefabs, each a name with a function that builds the objects.
 * Calling one of these functions puts nothing in a scene; the objects appear when the Prefab's
 * build runs, and each run makes a new set under a new root. withScenery wraps another layout's
 * build and hangs drums and sliding stands under the same root, so they are placed along with the
 * targets. The explosion is a Prefab too, handed to each drum to be used when it is hit.
 */
#include "scenes/layouts.h"

#include "engine/audio.h"
#include "engine/effects.h"
#include "player/collision_score.h"
#include "player/explosion_force.h"
#include "scenery/is_trigger.h"
#include "player/moving_target.h"
#include "scenery/shader_change_test.h"
#include "player/target_hit_bul_eye.h"
#include "player/target_slider.h"
#include "scenery/wait_and_destroy.h"
#include "scenes/scene_parts.h"

namespace rs {

namespace {
constexpr Color kCrateColor{0.6f, 0.45f, 0.25f, 1};

// A red drum with a bull's eye: shot, it blows up. The crates beside it are loose, so the blast
// throws them about, and a cardboard sign in their way is knocked over.
void explosiveDrum(Scene& scene, GameObject* parent, glm::vec3 at) {
    // The centre is raised by half the height of 0.9, so the drum stands on the given point.
    GameObject* drum = parts::solid(scene, parent,
                                    {.name = "ExplosiveTarget",
                                     .position = at + glm::vec3(0, 0.45f, 0),
                                     .size = {0.3f, 0.9f, 0.3f},
                                     .tag = "5",
                                     .color = {0.8f, 0.1f, 0.08f, 1},
                                     .shape = MeshShape::Cylinder});
    // This hands over a recipe only; no blast object exists yet.
    drum->addComponent<TargetHitBulEye>()->explosionEffect = explosion();
    // The warning sign on the drum's post goes with the drum.
    GameObject* sign = scene.createObject("DrumSign", parent);
    sign->transform.localPosition = at + glm::vec3(0, 1.3f, 0);
    auto* mr = sign->addComponent<MeshRenderer>();
    mr->size = {0.4f, 0.25f, 0.02f};
    mr->color = {1.f, 0.8f, 0.1f, 1};
    // The sign is the drum's sibling, not its child, so it would not vanish with the drum by
    // itself; this pointer ties the two together. The drum must therefore be made first.
    sign->addComponent<waitAndDestroy>()->obj = drum;

    // Offsets from the drum's foot. A height of 0.25 is half a crate's edge, so they start at rest
    // on the ground, clear of the drum and of each other.
    const glm::vec3 crates[] = {{-0.8f, 0.25f, 0.4f}, {0.7f, 0.25f, 0.6f}, {0.1f, 0.25f, 1.f}};
    int n = 0;
    for (const glm::vec3& offset : crates) {
        GameObject* crate = parts::solid(scene, parent,
                                         {.name = "LooseCrate" + std::to_string(++n),
                                          .position = at + offset,
                                          .size = {0.5f, 0.5f, 0.5f},
                                          .tag = "wood",
                                          .color = kCrateColor});
        // The rigid body is what lets the blast move a crate.
        crate->addComponent<Rigidbody>(RigidbodyDef{.mass = 5.f});
        // n was raised while naming the crate, so LooseCrate1 to LooseCrate3 carry scores 1 to 3.
        crate->addComponent<CollisionScore>()->score = n;
    }
    GameObject* cardboard = scene.createObject("CardboardSign", parent);
    cardboard->transform.localPosition = at + glm::vec3(0.f, 0.4f, 2.f);
    // A trigger reports contact without stopping the crate. It is 0.3 deep against the card's
    // visible 0.02, so a quick crate is less likely to pass through between two physics steps.
    cardboard->addComponent<Collider>(ColliderDef{.size = {0.8f, 0.8f, 0.3f}, .isTrigger = true});
    auto* card = cardboard->addComponent<MeshRenderer>();
    card->size = {0.8f, 0.8f, 0.02f};
    card->color = {0.75f, 0.6f, 0.4f, 1};
    cardboard->addComponent<isTrigger>();
}

// A stand on a rail behind the row, raised to show above it; a hit takes the stand away.
void slidingTarget(Scene& scene, GameObject* parent, glm::vec3 at, int index) {
    GameObject* rig = parts::targetStand(scene, parent, "SlidingTarget" + std::to_string(index), at, 0.8f, 2.5f);
    // The slider goes on the rig, so post and face travel together, while MovingTarget goes on the
    // face. The lookup below relies on targetStand naming that child "Face".
    auto* slider = rig->addComponent<TargetSlider>();
    slider->travel = 2.5f;
    slider->speed = 1.2f;
    rig->find("Face")->addComponent<MovingTarget>();
}
}  // namespace

Prefab explosion() {
    return Prefab{"Explosion", [](Scene& scene) {
                      GameObject* root = scene.createObject("Explosion");
                      auto* fx = root->addComponent<Effect>();
                      fx->kind = "explosion";
                      root->addComponent<AudioSource>();
                      auto* blast = root->addComponent<explosionForce>();
                      blast->myrotation = {-90.f, 0.f, 0.f};  // the burst faces up
                      blast->explodeSounds = {AudioClip{"explode_1", 1.2f}, AudioClip{"explode_2", 1.2f},
                                              AudioClip{"explode_3", 1.2f}};
                      // The effect lasts as long as the blast's own wait, so the two stay in step
                      // if waitTime changes. Read it after the component is added.
                      fx->lifetime = blast->waitTime;
                      return root;
                  }};
}

// The build function and the scenery are copied into the new lambda, because the parameters are
// gone by the time it runs. The wrapped layout is built first to supply the root; if it gives
// null, that is passed on and no scenery is made. The name stays that of the wrapped layout.
Prefab withScenery(Prefab layout, LayoutScenery scenery) {
    auto build = layout.build;
    return Prefab{layout.name, [build, scenery](Scene& scene) {
                      GameObject* root = build(scene);
                      if (!root) return root;
                      for (const glm::vec3& at : scenery.explosives) explosiveDrum(scene, root, at);
                      int n = 0;
                      for (const glm::vec3& at : scenery.sliders) slidingTarget(scene, root, at, ++n);
                      return root;
                  }};
}

// Centres the row on the root and sets every second stand back by depth. Layout13 has count 4,
// spacing 3 and depth 4: start is -3 * 3 * 0.5 = -4.5, so x runs -4.5, -1.5, 1.5, 4.5 and z runs
// 0, 4, 0, 4. With one target x is 0 whatever the spacing.
Prefab targetRow(const std::string& name, int count, float spacing, float depth, float scale) {
    return Prefab{name, [=](Scene& scene) {
                      GameObject* root = scene.createObject(name);
                      float start = -spacing * static_cast<float>(count - 1) * 0.5f;
                      for (int i = 0; i < count; ++i) {
                          float x = start + spacing * static_cast<float>(i);
                          float z = static_cast<float>(i % 2) * depth;
                          parts::targetStand(scene, root, "Target" + std::to_string(i + 1), {x, 0.f, z}, scale);
                      }
                      return root;
                  }};
}

Prefab robotTarget() {
    return Prefab{"Robot", [](Scene& scene) {
                      GameObject* root = scene.createObject("Robot");
                      Color steel{0.55f, 0.6f, 0.65f, 1};
                      // The body's front face is at z 0.25 - 0.2 = 0.05, just behind the chest
                      // target's stand at z 0, so the steel does not cover the target from the
                      // firing line.
                      parts::solid(scene, root, {"Body", {0, 1.0f, 0.25f}, {0.8f, 1.6f, 0.4f}, {}, "metal", steel});
                      parts::solid(scene, root, {"Head", {0, 2.05f, 0.25f}, {0.45f, 0.45f, 0.45f}, {}, "metal", steel});
                      parts::targetStand(scene, root, "ChestTarget", {0, 0, 0}, 0.7f, 1.25f);
                      root->addComponent<ShaderChangeTest>();  // fades in where it appears
                      return root;
                  }};
}

Prefab dogTarget() {
    return Prefab{"Dog", [](Scene& scene) {
                      GameObject* root = scene.createObject("Dog");
                      Color fur{0.45f, 0.3f, 0.15f, 1};
                      parts::solid(scene, root, {"Body", {0, 0.45f, 0.35f}, {0.4f, 0.4f, 0.9f}, {}, "wood", fur});
                      parts::targetStand(scene, root, "Target", {0, 0, 0}, 0.6f, 0.75f);
                      // On the root, as with the robot, so it belongs to the whole dog rather than
                      // to one part.
                      root->addComponent<ShaderChangeTest>();
                      return root;
                  }};
}

}  // namespace rs
