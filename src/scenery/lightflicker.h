// A flickering lamp: the light's intensity follows smooth noise within its range.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class Light;

class Lightflicker : public Behaviour {
public:
    static void bind(ClassBinder<Lightflicker>& b);

    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    float randomintensity = 0.f;  // this lamp's noise row, drawn at start

    void start() override;
    void update() override;
    // Two-dimensional Perlin noise mapped into 0..1.
    static float noise01(float row, float t);

private:
    Ref<Light> light_;
};

}  // namespace rs
