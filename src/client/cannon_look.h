// The cannon mode drawn with its models in place of the scene's plain shapes: the player's cannon
// in the stored finish, turned along the last shot and kicked back by it, the stand pieces by
// kind, the balls with a metal glint, and the backdrop (which also colours the sky).
#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/ref.h"

namespace rs {
class Animator;
class GameObject;
class MeshRenderer;
class TouchScreenTest;
}  // namespace rs

namespace rs::client {

struct DrawList;

class CannonSceneLook {
public:
    // Once a frame, before the objects. `shotStarted` tells when an Animator last got a trigger.
    void begin(double now, const std::function<double(const Animator*)>& shotStarted);
    // Draws `g`'s mesh as its model; true when it is drawn here (or is part of a model drawn here),
    // false when the plain look should draw it. Outside the cannon scene always false.
    bool add(const GameObject* g, const MeshRenderer& mr, const glm::mat4& world, DrawList& out) const;

    // The store's cannon number when it names a finish; finish 0 otherwise (said once).
    static int selectedFinish();

    static constexpr float kFlashSeconds = 0.09f;  // the muzzle's flash after a shot
    static constexpr float kSmokeSeconds = 0.9f;   // and the smoke that drifts off

private:
    void addCannon(DrawList& out) const;
    Ref<TouchScreenTest> scene_;
    double now_ = 0, shotAt_ = -1e9;
    int finish_ = 0;
};

}  // namespace rs::client
