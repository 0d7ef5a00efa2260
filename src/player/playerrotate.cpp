/*
 * Keeps a yaw angle from drag and stick input and eases the body toward it each frame, or toward
 * the ladder's direction while climbing. playercontroller steers it from outside through
 * isAimCenter, climbing and ladderforward.
 */
#include "player/playerrotate.h"

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/time.h"
#include "player/aim_sensitivity.h"
#include "player/angles.h"

namespace rs {

Ref<playerrotate> playerrotate::instance;

void playerrotate::start() {
    GunsPlayerSound.clear();
    float volume = Prefs::getFloat(keys::Sound);
    for (auto& c : gameObject()->components())
        if (auto* src = dynamic_cast<AudioSource*>(c.get())) {
            // The stored volume is applied once here, so a later change of the setting does not
            // reach these sources through this code.
            src->volume = volume;
            GunsPlayerSound.emplace_back(src);
        }
    float factor = storedSensitivityFactor();
    normalSens *= factor;
    aimSens *= factor;
    originalRotation = transform().localRotation;
    instance = this;
}

void playerrotate::onDestroy() {
    if (instance.get() == this) instance.reset();
}

glm::quat playerrotate::targetRotation() const {
    // Multiplying on the left turns about the parent's vertical axis, whatever tilt the start
    // rotation has.
    return glm::angleAxis(glm::radians(rotationX), glm::vec3(0, 1, 0)) * originalRotation;
}

void playerrotate::update() {
    sensitivityX = Input::getButton("Aim") ? aimSens : normalSens;
    if (isAimCenter) rotationX = 0.f;
    rotationX += Input::getAxis("Mouse X") * sensitivityX;
    // The right stick and the aiming keys turn the view at a rate.
    rotationX += Input::getAxis(action::kLookX) * kLookAxisPerSecond * Time::deltaTime() * sensitivityX;
    // With the default limits 370 wraps to 10, the same facing, so the body can keep turning
    // without a stop.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    glm::quat target;
    if (climbing && glm::length(ladderforward) > 1e-5f) {
        glm::vec3 f = glm::normalize(glm::vec3(ladderforward.x, 0.f, ladderforward.z));
        target = glm::quatLookAtLH(f, glm::vec3(0, 1, 0));
        // The ladder's direction becomes the new zero, so the body keeps facing that way after
        // climbing instead of swinging back.
        originalRotation = target;
        rotationX = 0.f;
    } else {
        target = targetRotation();
    }
    transform().localRotation = glm::slerp(transform().localRotation, target, Time::deltaTime() * 5.f / smoothFactor);
}

}  // namespace rs
