// Small builders the scene files share: solid props, target faces and UI elements.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace rs::kit {

struct SolidDef {
    std::string name;
    glm::vec3 position{0.f};
    glm::vec3 size{1.f};
    glm::vec3 euler{0.f};
    std::string tag = "Untagged";
    Color color;
    MeshShape shape = MeshShape::Box;
};

// A visible static collider.
GameObject* solid(Scene& scene, GameObject* parent, const SolidDef& def);

// A target stand: legs (wood), an untagged backing board and rings "1".."10" and "15",
// each a separate thin disc in front of the larger one. Returns the stand's root.
GameObject* targetStand(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 localPosition,
                        float scale = 1.f, float height = 1.5f);

// UI.
GameObject* uiRoot(Scene& scene, const std::string& name);
GameObject* panel(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                  Color color = {0.05f, 0.05f, 0.1f, 0.85f}, bool active = false);
Text* text(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, const std::string& value,
           int fontSize = 36, glm::vec2 size = {300, 60});
Image* image(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
             const std::string& sprite = "", Color color = {}, bool filled = false);
Slider* slider(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, float min,
               float max);
Button* button(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, const std::string& label,
               std::function<void()> onClick, glm::vec2 size = {260, 90});

}  // namespace rs::kit
