// The 1920x1080 reference screen placed in a window: the largest 16:9 viewport, black bars around it.
#pragma once
#include <glm/vec2.hpp>

namespace rs::client {

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;

// In the window's own units, origin top left (as window events report positions).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Viewport&) const = default;
};

Viewport letterbox(int windowWidth, int windowHeight);

// A window position (origin top left, y down) as a reference pixel (origin bottom left, y up).
glm::vec2 windowToReference(glm::vec2 windowPoint, int windowWidth, int windowHeight);

// Reference pixels per window unit (the same on both axes).
float referencePerWindowUnit(int windowWidth, int windowHeight);

}  // namespace rs::client
