#include "core/clock_text.h"

#include <cmath>
#include <cstdio>

namespace rs {

std::string clockText(float secondsLeft) {
    if (!std::isfinite(secondsLeft)) secondsLeft = 0.f;
    long whole = std::lround(secondsLeft);  // halves away from zero
    if (whole < 0) whole = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

}  // namespace rs
