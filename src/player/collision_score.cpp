/*
 * Logs the current score whenever a collision begins, and exposes that number through bind().
 */
#include "player/collision_score.h"

#include <string>

#include "engine/log.h"

namespace rs {

void CollisionScore::onCollisionEnter(const Collision&) { Log::info(std::to_string(score)); }

void CollisionScore::bind(ClassBinder<CollisionScore>& b) { b.field("score", &CollisionScore::score); }

}  // namespace rs
