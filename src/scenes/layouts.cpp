#include "scenes/layouts.h"

#include "scenes/scene_kit.h"

namespace rs {

Prefab targetRow(const std::string& name, int count, float spacing, float depth, float scale) {
    return Prefab{name, [=](Scene& scene) {
                      GameObject* root = scene.createObject(name);
                      float start = -spacing * static_cast<float>(count - 1) * 0.5f;
                      for (int i = 0; i < count; ++i) {
                          float x = start + spacing * static_cast<float>(i);
                          float z = (i % 2) * depth;
                          kit::targetStand(scene, root, "Target" + std::to_string(i + 1), {x, 0.f, z}, scale);
                      }
                      return root;
                  }};
}

Prefab robotTarget() {
    return Prefab{"Robot", [](Scene& scene) {
                      GameObject* root = scene.createObject("Robot");
                      Color steel{0.55f, 0.6f, 0.65f, 1};
                      kit::solid(scene, root, {"Body", {0, 1.0f, 0.25f}, {0.8f, 1.6f, 0.4f}, {}, "metal", steel});
                      kit::solid(scene, root, {"Head", {0, 2.05f, 0.25f}, {0.45f, 0.45f, 0.45f}, {}, "metal", steel});
                      GameObject* stand = kit::targetStand(scene, root, "ChestTarget", {0, 0, 0}, 0.7f, 1.25f);
                      (void)stand;
                      return root;
                  }};
}

Prefab dogTarget() {
    return Prefab{"Dog", [](Scene& scene) {
                      GameObject* root = scene.createObject("Dog");
                      Color fur{0.45f, 0.3f, 0.15f, 1};
                      kit::solid(scene, root, {"Body", {0, 0.45f, 0.35f}, {0.4f, 0.4f, 0.9f}, {}, "wood", fur});
                      kit::targetStand(scene, root, "Target", {0, 0, 0}, 0.6f, 0.75f);
                      return root;
                  }};
}

}  // namespace rs
