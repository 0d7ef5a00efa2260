/*
 * Answers the hit message by firing an Animator trigger: onMessage returns false for other names
 * and passes a hit to TargetHitByPlayer, which is also bound as an operation.
 */
#include "player/target_hit.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "player/messages.h"

namespace rs {

bool TargetHit::onMessage(const std::string& name, const MessageArg&) {
    if (name != msg::TargetHitByPlayer) return false;
    TargetHitByPlayer();
    return true;
}

void TargetHit::TargetHitByPlayer() {
    // The message counts as handled even when no Animator is found.
    if (auto* anim = gameObject()->getComponentInParent<Animator>())
        anim->setTrigger("Hit");
    else
        Log::warnOnce("TargetHit.noAnimator." + gameObject()->name,
                      "TargetHit: " + gameObject()->path() + " has no Animator on it or above; no wobble");
}

void TargetHit::bind(ClassBinder<TargetHit>& b) { b.op("TargetHitByPlayer", &TargetHit::TargetHitByPlayer); }

}  // namespace rs
