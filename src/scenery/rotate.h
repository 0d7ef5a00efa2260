// A prop that spins about the world's up axis at 100 degrees a second.
#pragma once
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class Rotate : public Behaviour {
public:
    static void bind(ClassBinder<Rotate>& b);
    static constexpr float kDegreesPerSecond = 100.f;

    glm::vec3 angle{0.f};  // the running world angles, degrees

    void start() override;
    void update() override;
};

}  // namespace rs
