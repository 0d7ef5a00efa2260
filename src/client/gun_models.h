// The four guns as models made of the unit primitives, built once: several parts each, in the
// gun's own space (metres, barrel along +z, up +y, origin about the middle of the gun).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "client/draw_list.h"

namespace rs::client {

struct ModelPart {
    MeshShape shape = MeshShape::Box;
    glm::mat4 local{1.f};  // unit primitive to gun space
    glm::vec4 color{1.f};
    Surface surface = Surface::Plain;
};

inline constexpr int kGunModels = 4;  // revolver, CQ16, carbine, sniper: the gun numbers

// Empty for a number out of range.
const std::vector<ModelPart>& gunModel(int gun);
// Where the barrel ends, in gun space.
glm::vec3 gunMuzzle(int gun);

}  // namespace rs::client
