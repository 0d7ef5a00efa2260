// A flimsy prop in a trigger volume: whatever body enters knocks it out of sight.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class isTrigger : public Behaviour {
public:
    static void bind(ClassBinder<isTrigger>& b);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace rs
