// What the range and the tournament scenes have in common: the level controller's object,
// the player with the camera and the guns, the HUD, every panel and its buttons.
#pragma once
#include <string>
#include <vector>

#include "engine/scene.h"

namespace rs {

class raycastfire;

struct ShootingSceneParts {
    GameObject* controllerObject = nullptr;
    GameObject* player = nullptr;
    raycastfire* scoring = nullptr;
    GameObject* hud = nullptr;
};

// Builds the shared parts and binds them to `Controller` (GameMangerIndoor or GameManagerOutdoor).
template <class Controller>
ShootingSceneParts buildShootingScene(Scene& scene, Controller* controller, bool tournament);

// Spawn points named Name0, Name1, ... under one parent.
std::vector<GameObject*> spawnPoints(Scene& scene, const std::string& name, const std::vector<glm::vec3>& positions);

}  // namespace rs
