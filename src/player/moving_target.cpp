/*
 * Remembers the target that started last and, when a hit is reported by message or by a script
 * call, schedules the removal of the target's parent.
 */
#include "player/moving_target.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "player/messages.h"

namespace rs {

Ref<MovingTarget> MovingTarget::instance;

void MovingTarget::start() { instance = this; }

void MovingTarget::onDestroy() {
    // Another target may have started since and taken the slot, so only the one still held there
    // clears it.
    if (instance.get() == this) instance.reset();
}

bool MovingTarget::onMessage(const std::string& name, const MessageArg&) {
    if (name != msg::TargetHitByPlayer) return false;
    TargetHitByPlayer();
    return true;
}

void MovingTarget::TargetHitByPlayer() {
    GameObject* rig = gameObject()->parent();
    if (!rig) {
        Log::warnOnce("MovingTarget.noParent." + gameObject()->name,
                      "MovingTarget: " + gameObject()->path() + " has no parent rig to remove");
        return;
    }
    gameObject()->scene()->destroy(rig, kRemoveAfter);
}

void MovingTarget::bind(ClassBinder<MovingTarget>& b) {
    b.instance(&instance).op("TargetHitByPlayer", &MovingTarget::TargetHitByPlayer);
}

}  // namespace rs
