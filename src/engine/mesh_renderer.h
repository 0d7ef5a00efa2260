// What the client draws for an object: a lit primitive with a material colour.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui.h"

namespace rs {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane };

class MeshRenderer final : public Behaviour {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.f};  // as the matching collider's size
    Color color;
    // Named material values a shader reads (e.g. a dissolve amount); absent means the default.
    std::map<std::string, float> materialFloats;
};

}  // namespace rs
