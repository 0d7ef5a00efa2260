// Turns the player's body left and right from the drag ("Mouse X"), smoothed, with aim-centring.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class playerrotate : public Behaviour {
public:
    static Ref<playerrotate> instance;

    bool isAimCenter = false;
    float rotationX = 0.f;
    float minimumX = -360.f, maximumX = 360.f;
    float normalSens = 6.f, aimSens = 2.f;  // degrees a unit of drag; scaled by the sensitivity setting at start
    float sensitivityX = 6.f;
    float smoothFactor = 2.f;
    glm::quat originalRotation{1, 0, 0, 0};
    bool climbing = false;
    glm::vec3 ladderforward{0.f};
    std::vector<Ref<AudioSource>> GunsPlayerSound;

    void start() override;
    void update() override;
    void onDestroy() override;
    // The rotation the body turns toward for the current angle.
    glm::quat targetRotation() const;
};

}  // namespace rs
