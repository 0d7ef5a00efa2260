#include "cannon/remove_bounce.h"

#include "cannon/tags.h"
#include "engine/game_object.h"
#include "engine/physics.h"

namespace rs {

void RemoveBounce::onCollisionEnter(const Collision& collision) {
    if (!tags::of(collision, tags::FireBall)) return;
    // This surface's own collider only: other surfaces built from the same definition keep theirs.
    if (auto* c = gameObject()->getComponent<Collider>()) c->def.bounciness = 0.f;
    if (bouncingTable) bouncingTable->setActive(false);
}

void RemoveBounce::bind(ClassBinder<RemoveBounce>&) {}

}  // namespace rs
