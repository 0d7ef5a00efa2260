// Turns the player's view so the gun's ray hits a collider with a tag, or a given object.
#pragma once
#include <string>

namespace rs {

class SceneManager;

struct AimResult {
    bool ok = false;
    std::string hitTag;   // tag of the collider the ray now hits
    std::string hitPath;  // its object's path
};

// `what` is a tag or an object name/path. Tags are tried first.
AimResult aimAt(SceneManager& scenes, const std::string& what);

}  // namespace rs
