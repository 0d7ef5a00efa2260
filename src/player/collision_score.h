// Writes its score to the debug log on every contact; a tuning aid for loose props.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class CollisionScore : public Behaviour {
public:
    static void bind(ClassBinder<CollisionScore>& b);

    int score = 0;

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace rs
