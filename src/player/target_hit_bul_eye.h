// An explosive target: a hit sets off its explosion, blasts the loose bodies around it and
// removes the target a moment later. Every hit before it is gone blasts again.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/ref.h"

namespace rs {

class TargetHitBulEye : public Behaviour {
public:
    static void bind(ClassBinder<TargetHitBulEye>& b);
    static constexpr float kRemoveAfter = 0.2f;

    Prefab explosionEffect;
    float radius = 5.f;
    float power = 1000.f;
    std::vector<Ref<Collider>> colliders;  // what the last blast found

    bool onMessage(const std::string& name, const MessageArg& arg) override;
    void TargetHitByPlayer();
};

}  // namespace rs
