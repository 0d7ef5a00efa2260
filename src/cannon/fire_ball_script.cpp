/*
 * Schedules the ball's removal as it awakes and hands its first hit on a target to the controller.
 */
#include "cannon/fire_ball_script.h"

#include "cannon/cannon_level_controller.h"
#include "cannon/tags.h"
#include "engine/scene.h"

namespace rs {

void FireBallScript::awake() { gameObject()->scene()->destroy(gameObject(), kLifetime); }

void FireBallScript::onCollisionEnter(const Collision& collision) {
    // Without a controller the hit is not used up, since isCollide stays false.
    if (isCollide || !tags::of(collision, tags::Target) || !TouchScreenTest::Instance) return;
    TouchScreenTest::Instance->BallForceAfterCol();
    setEnabled(false);
    isCollide = true;
}

void FireBallScript::bind(ClassBinder<FireBallScript>& b) { b.field("isCollide", &FireBallScript::isCollide); }

}  // namespace rs
