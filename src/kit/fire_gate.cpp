#include "kit/fire_gate.h"

namespace rs {

Ref<Behaviour>& FireGate::owner() {
    static Ref<Behaviour> o;
    return o;
}

FireGate* FireGate::current() { return dynamic_cast<FireGate*>(owner().get()); }

void FireGate::publish(Behaviour* b) { owner() = b; }

}  // namespace rs
