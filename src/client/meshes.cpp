/*
 * Generates the unit primitives as vertices with normals and triangle indices. The builders append
 * through add, tri and cap to a fresh MeshData and return it. Triangles run counter-clockwise seen
 * from outside, or from above for the plane and disc. Box, plane and cylinder height measure 1 in
 * full, while sphere, cylinder and disc have radius 1, so scales mean different things for them.
 */
#include "client/meshes.h"

#include <cmath>

namespace rs::client {

namespace {
constexpr float kPi = 3.14159265358979f;

// Returns the new vertex's index, which the callers pass on to tri.
uint32_t add(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A fan facing `normal` (y = +-1) at height y: counter-clockwise seen from where the normal points.
void cap(MeshData& m, int segments, float y, float normalY) {
    glm::vec3 n(0, normalY, 0);
    uint32_t centre = add(m, {0, y, 0}, n);
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        add(m, {std::cos(a), y, std::sin(a)}, n);
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo joins the last rim point to the first, so the rim needs no repeated vertex.
        uint32_t p = first + static_cast<uint32_t>(i), q = first + static_cast<uint32_t>((i + 1) % segments);
        // Angle grows from +x towards +z, which is clockwise seen from +y.
        if (normalY > 0)
            tri(m, centre, q, p);
        else
            tri(m, centre, p, q);
    }
}
}  // namespace

// Cells are raised to at least 1 per axis, so the divisions below are never by zero. With cells
// (4, 1, 2) the +x face has 1 cell along y and 2 along z: 6 vertices and 4 triangles.
MeshData unitBox(glm::ivec3 cells) {
    cells = glm::max(cells, glm::ivec3(1));
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // As unitBox: u x v = n, so the grid's quads run counter-clockwise.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        // Picks the cell count for the axis a face direction lies on. The absolute value matters
        // because the cross product can point the negative way.
        auto along = [&cells](glm::vec3 axis) {
            glm::vec3 a = glm::abs(axis);
            return a.x > 0.5f ? cells.x : (a.y > 0.5f ? cells.y : cells.z);
        };
        int nu = along(u), nv = along(v);
        glm::vec3 c = n * 0.5f;
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                float a = static_cast<float>(i) / static_cast<float>(nu) - 0.5f,
                      b = static_cast<float>(j) / static_cast<float>(nv) - 0.5f;
                add(m, c + u * a + v * b, n);
            }
        // Vertices were added row by row with nu + 1 in each, and `first` skips the earlier faces.
        auto at = [first, nu](int i, int j) { return first + static_cast<uint32_t>(j * (nu + 1) + i); };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                tri(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
                tri(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    return m;
}

// Faces don't share corners, because each needs its own flat normal: 24 vertices and 36 indices in
// all.
MeshData unitBox() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes in the face with u x v = n, so (0,0) (1,0) (1,1) (0,1) runs counter-clockwise.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        uint32_t a = add(m, c - u * 0.5f - v * 0.5f, n);
        uint32_t b = add(m, c + u * 0.5f - v * 0.5f, n);
        uint32_t d = add(m, c + u * 0.5f + v * 0.5f, n);
        uint32_t e = add(m, c - u * 0.5f + v * 0.5f, n);
        tri(m, a, b, d);
        tri(m, a, d, e);
    }
    return m;
}

// On a sphere of radius 1 a point is its own normal, so p serves as both. Each ring repeats its
// first point at the end, giving slices + 1 per row: 8 slices and 4 stacks make 45 vertices and 48
// triangles.
MeshData unitSphere(int slices, int stacks) {
    MeshData m;
    for (int j = 0; j <= stacks; ++j) {
        float phi = kPi * static_cast<float>(j) / static_cast<float>(stacks);  // from +y down
        for (int i = 0; i <= slices; ++i) {
            float theta = 2.f * kPi * static_cast<float>(i) / static_cast<float>(slices);
            glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            add(m, p, p);
        }
    }
    auto at = [slices](int i, int j) { return static_cast<uint32_t>(j * (slices + 1) + i); };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            // At the poles a whole row falls on one point, so the triangle with two corners there
            // has no area and is left out.
            if (j > 0) tri(m, at(i, j), at(i + 1, j), at(i, j + 1));
            if (j < stacks - 1) tri(m, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return m;
}

MeshData unitCylinder(int segments) {
    MeshData m;
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 n(std::cos(a), 0, std::sin(a));
        add(m, {n.x, -0.5f, n.z}, n);
        add(m, {n.x, 0.5f, n.z}, n);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom and top, so the next column starts 2 further on. The column
        // repeated at the full turn lets the last segment do without a modulo.
        uint32_t b0 = first + 2 * static_cast<uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        tri(m, b0, t0, t1);
        tri(m, b0, t1, b1);
    }
    // The caps bring their own rim vertices, since their normals point along y and the side's
    // point outwards.
    cap(m, segments, 0.5f, 1.f);
    cap(m, segments, -0.5f, -1.f);
    return m;
}

// Lies in the xz plane and is wound for one side only, facing +y.
MeshData unitPlane() {
    MeshData m;
    glm::vec3 n(0, 1, 0);
    uint32_t a = add(m, {-0.5f, 0, -0.5f}, n), b = add(m, {-0.5f, 0, 0.5f}, n);
    uint32_t c = add(m, {0.5f, 0, 0.5f}, n), d = add(m, {0.5f, 0, -0.5f}, n);
    tri(m, a, b, c);
    tri(m, a, c, d);
    return m;
}

// Has radius 1, so it is 2 across where the unit plane is 1.
MeshData unitDisc(int segments) {
    MeshData m;
    cap(m, segments, 0.f, 1.f);
    return m;
}

}  // namespace rs::client
