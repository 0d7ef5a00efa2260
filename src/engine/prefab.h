// Templates: a named builder; instantiate builds a fresh tree.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace rs {

class GameObject;
class Scene;

struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    bool valid() const { return static_cast<bool>(build); }
};

// Builds the prefab in `scene` at the world pose, under `parent` when given.
GameObject* instantiate(Scene& scene, const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

}  // namespace rs
