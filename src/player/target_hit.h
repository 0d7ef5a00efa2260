// A target stand that wobbles when the shot hits it: the nearest Animator gets "Hit".
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class TargetHit : public Behaviour {
public:
    static void bind(ClassBinder<TargetHit>& b);

    bool onMessage(const std::string& name, const MessageArg& arg) override;
    void TargetHitByPlayer();
};

}  // namespace rs
