// Unit primitives on the CPU, scaled per object by the renderer. Triangles wind counter-clockwise
// seen from outside (the right-handed convention).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rs::client {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData unitBox();  // full extents 1, centred
// The same box with each face cut into a grid, `cells` along each axis (each at least 1): light
// worked out per vertex then follows a large surface closely enough.
MeshData unitBox(glm::ivec3 cells);
MeshData unitSphere(int slices, int stacks);  // radius 1
MeshData unitCylinder(int segments);          // radius 1, height 1 along y, centred, capped
MeshData unitPlane();                         // 1 x 1 in the xz plane, facing +y
MeshData unitDisc(int segments);              // radius 1 in the xz plane, facing +y

}  // namespace rs::client
