// The aim behaviours' angle limit: wrap once into -360..360, then clamp.
#pragma once
#include <algorithm>

namespace rs {

inline float ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

}  // namespace rs
