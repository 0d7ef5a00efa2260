/*
 * Runs the whole explosion once from start(): it sets the rotation, schedules the object's
 * removal, then plays a sound and applies the blast in the same call. The removal delay leaves the
 * object's sound player waitTime seconds for the clip.
 */
#include "player/explosion_force.h"

#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "player/messages.h"

namespace rs {

void explosionForce::start() {
    transform().setEulerAngles(myrotation);
    gameObject()->scene()->destroy(gameObject(), waitTime);
    playSound();
    blast();
}

void explosionForce::playSound() {
    auto* source = gameObject()->getComponent<AudioSource>();
    // Position 0 is left out of the pick, so a single clip would leave nothing to choose; the
    // blast still goes off without sound.
    if (!source || explodeSounds.size() < 2) {
        Log::warnOnce("explosionForce.sounds." + gameObject()->name,
                      "explosionForce: " + gameObject()->path() + " needs a sound player and two explode sounds");
        return;
    }
    // Never the same clip twice in a row: the last one played is kept at position 0.
    size_t pick = static_cast<size_t>(Random::range(1, static_cast<int>(explodeSounds.size())));
    source->clip = explodeSounds[pick];
    source->pitch = 0.9f + 0.1f * Random::range(0.f, 1.f);
    source->play();
    // With clips A, B, C and pick 2 the order becomes C, B, A, and the next pick from 1..2 cannot
    // be C.
    std::swap(explodeSounds[pick], explodeSounds[0]);
}

void explosionForce::blast() {
    glm::vec3 centre = transform().position();
    std::vector<Ref<Collider>> inReach;
    for (Collider* c : Engine::current().physics().overlapSphere(centre, radius)) inReach.emplace_back(c);
    for (const Ref<Collider>& c : inReach) {
        if (!c) continue;  // a receiver may have taken it away
        if (Rigidbody* rb = c->attachedRigidbody()) rb->addExplosionForce(power, centre, radius, kUpwardsModifier);
        c->gameObject()->sendMessageUpwards(msg::Damage, damage);
    }
}

void explosionForce::bind(ClassBinder<explosionForce>& b) {
    b.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage);
}

}  // namespace rs
