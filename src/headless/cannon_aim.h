// Cannon mode: where on the screen the nearest object of a tag (or a named object) that is still
// in play appears. Counted targets have lost their collider, so they are out of play.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace rs {

class SceneManager;

class GameObject;

// The nearest object to the main camera with that tag that is still in play, else the object of that
// name if it is in play; null when there is none.
GameObject* nearestInPlay(SceneManager& scenes, const std::string& what);
std::optional<glm::vec2> screenPointOfNearest(SceneManager& scenes, const std::string& what);

}  // namespace rs
