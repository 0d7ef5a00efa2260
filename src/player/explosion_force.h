// An explosion, as it goes off: it turns to its angles, plays one of its sounds, pushes the
// bodies in reach (lifting them) and sends "Damage" up from everything in reach, then goes.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class explosionForce : public Behaviour {
public:
    static void bind(ClassBinder<explosionForce>& b);
    static constexpr float kUpwardsModifier = 3.f;

    float radius = 5.f;
    float power = 200.f;
    float waitTime = 5.f;
    float damage = 150.f;
    glm::vec3 myrotation{0.f};
    std::vector<AudioClip> explodeSounds;  // at least two

    void start() override;

private:
    void playSound();
    void blast();
};

}  // namespace rs
