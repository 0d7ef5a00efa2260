/*
 * Builds the pieces at the prop's pose, or at pos when that is set, on a ball's hit and then
 * switches the prop off.
 */
#include "cannon/makepieces.h"

#include "cannon/tags.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace rs {

void Makepieces::onCollisionEnter(const Collision& collision) {
    // A prop already switched off is skipped, so a second contact builds no second set of pieces.
    if (!tags::of(collision, tags::FireBall) || !gameObject()->activeInHierarchy()) return;
    Transform& at = pos ? pos->transform : gameObject()->transform;
    glm::vec3 p = at.position();
    glm::quat r = at.rotation();
    if (GameObject* broken = instantiate(*gameObject()->scene(), pieces, p, r))
        broken->transform.setPosition(p);
    else
        Log::warnOnce("makepieces." + gameObject()->path(), gameObject()->path() + ": no broken form to show");
    gameObject()->setActive(false);
}

void Makepieces::bind(ClassBinder<Makepieces>&) {}

}  // namespace rs
