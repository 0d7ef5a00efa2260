/*
 * Sets a light's intensity each frame from Perlin noise sampled at the current time, on a row
 * drawn at random in start so that lamps differ.
 */
#include "scenery/lightflicker.h"

#include <algorithm>
#include <glm/gtc/noise.hpp>

#include "engine/game_object.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"

namespace rs {

float Lightflicker::noise01(float row, float t) {
    float n = glm::perlin(glm::vec2(row, t));  // about -1..1
    // Noise of -1, 0 and 1 becomes 0, 0.5 and 1; the clamp catches any overshoot.
    return std::clamp(0.5f * (n + 1.f), 0.f, 1.f);
}

void Lightflicker::start() {
    randomintensity = Random::range(0.f, 6.f);
    light_ = gameObject()->getComponent<Light>();
    if (!light_) Log::warning("Lightflicker: " + gameObject()->path() + " has no light to flicker");
}

void Lightflicker::update() {
    if (!light_) return;
    float n = noise01(randomintensity, static_cast<float>(Time::time()));
    // With the range 0.5 to 2.5, a noise value of 0.25 gives 0.5 + 2 * 0.25 = 1.
    light_->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n;
}

void Lightflicker::bind(ClassBinder<Lightflicker>& b) {
    b.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity)
        .field("randomintensity", &Lightflicker::randomintensity);
}

}  // namespace rs
