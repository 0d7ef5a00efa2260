// On every cannon ball: gone 5 s after it was fired; its first touch of a target pushes the last
// main ball on through the stand.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class FireBallScript : public Behaviour {
public:
    static void bind(ClassBinder<FireBallScript>& b);
    static constexpr float kLifetime = 5.f;

    bool isCollide = false;

    void awake() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace rs
