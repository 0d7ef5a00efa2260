/*
 * Each frame adds drag and stick input to a pitch angle, limits it, and eases the camera's local
 * rotation toward the start rotation turned by that angle. Centring is shared with playerrotate,
 * whose isAimCenter flag also zeroes the pitch here. Kicks arrive as messages and change only the
 * stored angle, so they show through the same easing.
 */
#include "player/camerarotate.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/time.h"
#include "player/aim_sensitivity.h"
#include "player/angles.h"
#include "player/playerrotate.h"
#include "player/messages.h"

namespace rs {

void camerarotate::start() {
    float factor = storedSensitivityFactor();
    normalSens *= factor;
    aimSens *= factor;
    originalRotation = transform().localRotation;
}

glm::quat camerarotate::targetRotation() const {
    return originalRotation * glm::angleAxis(glm::radians(rotationY), glm::vec3(-1, 0, 0));
}

void camerarotate::update() {
    sensitivityY = Input::getButton("Aim") ? aimSens : normalSens;
    idleSway = 0.01f;
    if (playerrotate::instance && playerrotate::instance->isAimCenter) rotationY = 0.f;
    rotationY += Input::getAxis("Mouse Y") * sensitivityY;
    // The right stick and the aiming keys turn the view at a rate.
    rotationY += Input::getAxis(action::kLookY) * kLookAxisPerSecond * Time::deltaTime() * sensitivityY;
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // Added after the limit, so the angle may pass it by up to 0.01 degrees until the next frame
    // clamps it.
    rotationY += static_cast<float>(std::sin(Time::time())) * idleSway;
    glm::quat next = glm::slerp(transform().localRotation, targetRotation(), Time::deltaTime() * 5.f / smoothFactor);
    // Only the pitch is taken over; the camera's own yaw and roll stay.
    glm::vec3 before = transform().localEuler();
    transform().localRotation = next;
    float pitch = transform().localEuler().x;
    // The full rotation had to be set first so that its pitch could be read back as an Euler
    // angle.
    transform().setLocalEuler({pitch, before.y, before.z});
}

bool camerarotate::onMessage(const std::string& name, const MessageArg& arg) {
    if (name != msg::DoRecoil) return false;
    if (const float* amount = std::get_if<float>(&arg)) dorecoil(*amount);
    return true;
}

void camerarotate::dorecoil(float amount) { rotationY += Time::deltaTime() * amount * 50.f; }

}  // namespace rs
