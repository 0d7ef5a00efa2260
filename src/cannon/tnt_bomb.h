// On a TNT block: a ball's hit sets it off once; everything within reach is blown away from it.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/prefab.h"
#include "engine/ref.h"

namespace rs {

class TnTBomb : public Behaviour {
public:
    static void bind(ClassBinder<TnTBomb>& b);

    Prefab explosionEffect;
    float radius = 5.f;
    float power = 1000.f;
    std::vector<Ref<Collider>> colliders;
    bool isExplode = false;

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace rs
