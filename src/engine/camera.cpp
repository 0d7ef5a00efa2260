/*
 * Converts between screen pixels and world space for a perspective view, and meets rays with
 * planes. screenPointToRay and worldToScreenPoint are inverses built on the same half-angle
 * tangent and aspect, so a change to one must be matched in the other.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/screen.h"

namespace rs {

namespace {
constexpr float kAspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const Transform& t = gameObject()->transform;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Pixels map to -1..1: x = 0 gives -1, half the width gives 0, the full width 1.
    float nx = 2.f * screen.x / static_cast<float>(Screen::width) - 1.f;
    float ny = 2.f * screen.y / static_cast<float>(Screen::height) - 1.f;
    glm::vec3 local(nx * tanHalf * kAspect, ny * tanHalf, 1.f);  // forward is +z, right +x
    return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = gameObject()->transform;
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // Beside the eye the divisions below would blow up, so depth 0 marks a point without a
    // projection.
    if (std::fabs(local.z) < 1e-6f) return {0.f, 0.f, 0.f};
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float nx = local.x / (local.z * tanHalf * kAspect);
    float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.f) * 0.5f * static_cast<float>(Screen::width),
            (ny + 1.f) * 0.5f * static_cast<float>(Screen::height), local.z};
}

bool rayPlane(const Ray& ray, const glm::vec3& normal, const glm::vec3& point, float& distance) {
    float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    float d = glm::dot(point - ray.origin, normal) / denom;
    // Negated so that NaN is refused too; distance is written only on success.
    if (!(d >= 0.f)) return false;
    distance = d;
    return true;
}

}  // namespace rs
