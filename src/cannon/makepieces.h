// On a breakable prop: a ball's hit swaps the prop for its broken form.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/prefab.h"
#include "engine/ref.h"

namespace rs {

class Makepieces : public Behaviour {
public:
    static void bind(ClassBinder<Makepieces>& b);

    Prefab pieces;
    Ref<GameObject> pos;  // where the broken form goes; the prop itself when unset

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace rs
