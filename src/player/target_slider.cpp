/*
 * Drives an object along its parent's x axis: start records the placed position, and each update
 * adds the wave's offset to that, not to the last position, so rounding does not pile up there.
 */
#include "player/target_slider.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace rs {

float TargetSlider::offsetAt(float t, float travel, float speed) {
    if (travel <= 0.f || speed <= 0.f) return 0.f;
    // One cycle covers 4 * travel: travel 2 at speed 1 takes 8 s, so t = 3 gives phase 0.375 and
    // offset (2 - 1.5) * 2 = 1.
    float period = 4.f * travel / speed;
    float phase = std::fmod(t, period) / period;  // 0..1: centre, right, centre, left, centre
    if (phase < 0.25f) return 4.f * phase * travel;
    if (phase < 0.75f) return (2.f - 4.f * phase) * travel;
    return (4.f * phase - 4.f) * travel;
}

void TargetSlider::start() { home_ = transform().localPosition; }

void TargetSlider::update() {
    t_ += Time::deltaTime();
    transform().localPosition = home_ + glm::vec3(offsetAt(t_, travel, speed), 0.f, 0.f);
}

void TargetSlider::bind(ClassBinder<TargetSlider>& b) {
    b.field("travel", &TargetSlider::travel).field("speed", &TargetSlider::speed);
}

}  // namespace rs
