// The target of a sliding rig: a hit takes the whole rig (its parent) away after 1.5 s.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class MovingTarget : public Behaviour {
public:
    static void bind(ClassBinder<MovingTarget>& b);
    static Ref<MovingTarget> instance;  // the one that started last
    static constexpr float kRemoveAfter = 1.5f;

    void start() override;
    void onDestroy() override;
    bool onMessage(const std::string& name, const MessageArg& arg) override;
    void TargetHitByPlayer();
};

}  // namespace rs
