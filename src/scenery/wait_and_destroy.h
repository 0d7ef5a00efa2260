// Tidies a companion away: once `obj` is gone or hidden, this object goes 0.05 s later.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class GameObject;

class waitAndDestroy : public Behaviour {
public:
    static void bind(ClassBinder<waitAndDestroy>& b);
    static constexpr float kDelay = 0.05f;

    Ref<GameObject> obj;

    void start() override;

private:
    Routine watch();
};

}  // namespace rs
