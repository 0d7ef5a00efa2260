// On a springy surface: once a ball has touched it, it bounces no more.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class RemoveBounce : public Behaviour {
public:
    static void bind(ClassBinder<RemoveBounce>& b);

    Ref<GameObject> bouncingTable;  // the springs, hidden at the first hit

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace rs
