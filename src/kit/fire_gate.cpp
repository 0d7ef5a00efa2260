#include "kit/fire_gate.h"

namespace rs {

namespace {
FireGate* g_gate = nullptr;  // the owner as a gate, cast once when published; read only while the owner lives
}

Ref<Behaviour>& FireGate::owner() {
    static Ref<Behaviour> o;
    return o;
}

FireGate* FireGate::current() { return owner() ? g_gate : nullptr; }

void FireGate::publish(Behaviour* b) {
    owner() = b;
    g_gate = dynamic_cast<FireGate*>(b);
}

}  // namespace rs
