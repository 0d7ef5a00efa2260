#include "core/clock_text.h"

#include <charconv>
#include <cmath>

namespace rs {

std::string clockText(float secondsLeft) {
    if (!std::isfinite(secondsLeft)) secondsLeft = 0.f;
    long whole = std::lround(secondsLeft);  // halves away from zero
    if (whole < 0) whole = 0;
    // "%02ld:%02ld" by hand: the clocks redraw it every frame, and printf is most of their cost.
    char buf[32];
    char* end = buf + sizeof buf;
    auto two = [&](char* at, long v) {
        if (v < 10) *at++ = '0';
        return std::to_chars(at, end, v).ptr;
    };
    char* at = two(buf, whole / 60);
    *at++ = ':';
    at = two(at, whole % 60);
    return std::string(buf, at);
}

}  // namespace rs
