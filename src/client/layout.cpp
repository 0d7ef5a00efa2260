/*
 * Fits the 16:9 reference screen into a window and converts positions and distances through that
 * fit, worked out anew on each call.
 */
#include "client/layout.h"

#include <algorithm>

namespace rs::client {

Viewport letterbox(int windowWidth, int windowHeight) {
    Viewport v;
    if (windowWidth <= 0 || windowHeight <= 0) return v;
    // Width-limited when the window is taller than 16:9, else height-limited.
    if (static_cast<long>(windowWidth) * 9 <= static_cast<long>(windowHeight) * 16) {
        v.w = windowWidth;
        v.h = std::max(1, windowWidth * 9 / 16);
    } else {
        v.h = windowHeight;
        v.w = std::max(1, windowHeight * 16 / 9);
    }
    v.x = (windowWidth - v.w) / 2;
    v.y = (windowHeight - v.h) / 2;
    return v;
}

float referencePerWindowUnit(int windowWidth, int windowHeight) {
    Viewport v = letterbox(windowWidth, windowHeight);
    return v.w > 0 ? kReferenceWidth / static_cast<float>(v.w) : 1.f;
}

glm::vec2 windowToReference(glm::vec2 p, int windowWidth, int windowHeight) {
    Viewport v = letterbox(windowWidth, windowHeight);
    if (v.w <= 0 || v.h <= 0) return {0.f, 0.f};
    // Not clamped: a point on a black bar comes out below 0 or beyond the reference size.
    float x = (p.x - static_cast<float>(v.x)) * kReferenceWidth / static_cast<float>(v.w);
    float yDown = (p.y - static_cast<float>(v.y)) * kReferenceHeight / static_cast<float>(v.h);
    return {x, kReferenceHeight - yDown};
}

}  // namespace rs::client
