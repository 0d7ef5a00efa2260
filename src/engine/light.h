// A point light of the scene; the client lights the world from the active ones.
#pragma once
#include "engine/behaviour.h"
#include "engine/ui.h"

namespace rs {

class Light : public Behaviour {
public:
    Color color;
    float intensity = 1.f;
    float range = 10.f;
};

}  // namespace rs
