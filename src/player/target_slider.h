// The rail of a sliding target: moves its object to and fro across the lane, about where it
// was placed, `travel` metres each side at `speed` metres a second.
#pragma once
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class TargetSlider : public Behaviour {
public:
    static void bind(ClassBinder<TargetSlider>& b);

    float travel = 2.f;
    float speed = 1.f;

    void start() override;
    void update() override;
    // Offset along the rail after `t` seconds: a triangle wave between -travel and +travel.
    static float offsetAt(float t, float travel, float speed);

private:
    glm::vec3 home_{0.f};
    float t_ = 0.f;
};

}  // namespace rs
