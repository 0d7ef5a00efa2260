// A view into the scene; the client renders the main camera.
#pragma once
#include "engine/behaviour.h"

namespace rs {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;
    float nearClip = 0.05f, farClip = 1000.f;
    bool isMain = false;
};

}  // namespace rs
