/*
 * Answers the first ball hit with an effect and a blast, both centred on the block, and books the
 * block's removal.
 */
#include "cannon/tnt_bomb.h"

#include "cannon/pieces_explode.h"
#include "cannon/tags.h"
#include "engine/scene.h"

namespace rs {

void TnTBomb::onCollisionEnter(const Collision& collision) {
    if (isExplode || !tags::of(collision, tags::FireBall)) return;
    Scene& scene = *gameObject()->scene();
    glm::vec3 at = transform().position();
    if (explosionEffect.valid()) instantiate(scene, explosionEffect, at, transform().rotation());
    // The block outlives the hit by this delay, so isExplode is what stops another ball contact
    // from blasting again.
    scene.destroy(gameObject(), 0.2f);
    colliders = blast(at, radius, power);
    isExplode = true;
}

void TnTBomb::bind(ClassBinder<TnTBomb>& b) {
    b.field("radius", &TnTBomb::radius).field("power", &TnTBomb::power).field("isExplode", &TnTBomb::isExplode);
}

}  // namespace rs
