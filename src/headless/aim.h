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
// The view is left where the search last turned it (on a miss too), fed as an Input look call.
AimResult aimAt(SceneManager& scenes, const std::string& what);
// The look handler: turns the active scene's player and camera to an absolute yaw and pitch.
void lookIn(SceneManager& scenes, float yaw, float pitchUp);

}  // namespace rs
