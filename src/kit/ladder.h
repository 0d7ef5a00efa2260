// A ladder volume of the weapon kit: while the climber stands in it, it tells the climber
// where the ladder is, which way it faces and which way is up along it.
#pragma once
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

// The fields a ladder writes; the player controller carries them.
class LadderClimber {
public:
    virtual ~LadderClimber() = default;
    bool climbladder = false;
    glm::vec3 ladderposition{0.f};
    glm::vec3 ladderforward{0.f};
    glm::vec3 climbdirection{0.f};
    // Where the climber's body is, in the world.
    virtual glm::vec3 climberPosition() const = 0;

    static LadderClimber* current();
    static void publish(Behaviour* owner);

private:
    static Ref<Behaviour>& owner();
};

class Ladder : public Behaviour {
public:
    glm::vec3 size{1.f, 4.f, 1.f};  // the volume, in the ladder's own axes, centred on it
    void update() override;
    void onDisable() override;

private:
    bool holding_ = false;
};

}  // namespace rs
