/*
 * Collects every collider in a sphere, pushes the bodies behind them and returns all the colliders
 * found, which the component keeps from its start.
 */
#include "cannon/pieces_explode.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace rs {

std::vector<Ref<Collider>> blast(const glm::vec3& centre, float radius, float power) {
    std::vector<Ref<Collider>> found;
    std::vector<Rigidbody*> pushed;
    for (Collider* c : Engine::current().physics().overlapSphere(centre, radius)) {
        found.emplace_back(c);
        Rigidbody* rb = c->attachedRigidbody();
        // A body with two colliders in reach turns up twice and would get the force twice without
        // this check. Colliders without a body are still returned.
        if (!rb || std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
        pushed.push_back(rb);
        rb->addExplosionForce(power, centre, radius);
    }
    return found;
}

void PiecesExplode::start() {
    colliders = blast(transform().position(), radius, power);
    Log::info("Bomb");
}

void PiecesExplode::bind(ClassBinder<PiecesExplode>& b) {
    b.field("radius", &PiecesExplode::radius).field("power", &PiecesExplode::power);
}

}  // namespace rs
