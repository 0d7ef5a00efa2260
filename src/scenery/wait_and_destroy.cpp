/*
 * Polls obj once a frame in a coroutine and then destroys its own object; an empty obj ends the
 * wait at once.
 */
#include "scenery/wait_and_destroy.h"

#include "engine/game_object.h"
#include "engine/scene.h"

namespace rs {

void waitAndDestroy::start() { startRoutine(watch()); }

Routine waitAndDestroy::watch() {
    while (obj && obj->activeInHierarchy()) co_await nextFrame();
    gameObject()->scene()->destroy(gameObject(), kDelay);
}

void waitAndDestroy::bind(ClassBinder<waitAndDestroy>&) {}

}  // namespace rs
