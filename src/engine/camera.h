// A view into the scene; the client renders the main camera.
#pragma once
#include <glm/glm.hpp>

#include "engine/behaviour.h"

namespace rs {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.05f, farClip = 1000.f;
    bool isMain = false;

    // The ray from the eye through a screen pixel (origin bottom left) of the reference screen.
    Ray screenPointToRay(glm::vec2 screen) const;
    // Where a world point appears on the screen; z is the depth along the view (negative: behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
};

// Distance along the ray to the plane through `point` with `normal`; false when parallel or behind.
bool rayPlane(const Ray& ray, const glm::vec3& normal, const glm::vec3& point, float& distance);

}  // namespace rs
