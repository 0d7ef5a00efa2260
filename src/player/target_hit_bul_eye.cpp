/*
 * Runs a whole blast inside one call when the hit message arrives: the effect, the delayed
 * removal, then the push on nearby bodies.
 */
#include "player/target_hit_bul_eye.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "player/messages.h"

namespace rs {

bool TargetHitBulEye::onMessage(const std::string& name, const MessageArg&) {
    if (name != msg::TargetHitByPlayer) return false;
    TargetHitByPlayer();
    return true;
}

void TargetHitBulEye::TargetHitByPlayer() {
    GameObject* self = gameObject();
    Scene& scene = *self->scene();
    glm::vec3 centre = transform().position();
    if (explosionEffect.valid())
        instantiate(scene, explosionEffect, centre, transform().rotation());
    else
        Log::warnOnce("TargetHitBulEye.noEffect." + self->name,
                      "TargetHitBulEye: " + self->path() + " has no explosion template; it blasts unseen");
    // The removal waits 0.2 s, so this object is still there while the rest of the call reads its
    // fields.
    scene.destroy(self, kRemoveAfter);

    colliders.clear();
    for (Collider* c : Engine::current().physics().overlapSphere(centre, radius)) colliders.emplace_back(c);
    // The references are tested before use, and a collider without a rigidbody takes no push.
    for (const Ref<Collider>& c : colliders)
        if (c)
            if (Rigidbody* rb = c->attachedRigidbody()) rb->addExplosionForce(power, centre, radius);
}

void TargetHitBulEye::bind(ClassBinder<TargetHitBulEye>& b) {
    b.op("TargetHitByPlayer", &TargetHitBulEye::TargetHitByPlayer)
        .field("radius", &TargetHitBulEye::radius)
        .field("power", &TargetHitBulEye::power);
}

}  // namespace rs
