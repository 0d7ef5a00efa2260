// Turns the view up and down from the drag ("Mouse Y"), smoothed, with idle sway and view kicks.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class camerarotate : public Behaviour {
public:
    float rotationY = 0.f;  // positive looks up
    float minimumY = -70.f, maximumY = 70.f;
    float normalSens = 6.f, aimSens = 2.f;  // degrees a unit of drag; scaled by the sensitivity setting at start
    float sensitivityY = 6.f;
    float idleSway = 0.01f;
    float smoothFactor = 2.f;
    glm::quat originalRotation{1, 0, 0, 0};

    void start() override;
    void update() override;
    bool onMessage(const std::string& name, const MessageArg& arg) override;
    // A view kick: the stored angle rises by frame time x amount x 50.
    void dorecoil(float amount);
    glm::quat targetRotation() const;
};

}  // namespace rs
