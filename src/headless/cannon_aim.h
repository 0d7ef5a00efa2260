// Cannon mode: where on the screen the nearest object of a tag (or a named object) that is still
// in play appears. Counted targets have lost their collider, so they are out of play.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace rs {

class SceneManager;

std::optional<glm::vec2> screenPointOfNearest(SceneManager& scenes, const std::string& what);

}  // namespace rs
