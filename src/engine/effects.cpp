/*
 * Schedules a started effect's object for destruction after a positive lifetime.
 */
#include "engine/effects.h"

#include "engine/game_object.h"
#include "engine/scene.h"

namespace rs {

void Effect::start() {
    if (lifetime > 0.f) gameObject()->scene()->destroy(gameObject(), lifetime);
}

}  // namespace rs
