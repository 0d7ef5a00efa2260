// What the client draws for an object: a lit primitive with a material colour.
#pragma once
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/ui.h"

namespace rs {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane };

class MeshRenderer : public Behaviour {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.f};  // as the matching collider's size
    Color color;
};

}  // namespace rs
