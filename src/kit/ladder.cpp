/*
 * Tests each frame whether the published climber is inside a ladder's box and writes the climbing
 * fields straight into it. A ladder remembers in holding_ that it set the flag, and only then
 * clears it, so one ladder's empty box does not cancel the climb on another.
 */
#include "kit/ladder.h"

#include <cmath>

#include "engine/game_object.h"

namespace rs {

namespace {
LadderClimber* g_climber = nullptr;  // the owner as a climber, cast once when published
}

Ref<Behaviour>& LadderClimber::owner() {
    static Ref<Behaviour> o;
    return o;
}
LadderClimber* LadderClimber::current() { return owner() ? g_climber : nullptr; }
void LadderClimber::publish(Behaviour* b) {
    owner() = b;
    g_climber = dynamic_cast<LadderClimber*>(b);
}

// The body's mover reports no trigger events, so the ladder tests the volume itself.
void Ladder::update() {
    LadderClimber* climber = LadderClimber::current();
    if (!climber) return;
    // Going through the inverse matrix tests the box in the ladder's own axes, so a turned or
    // tilted ladder works too; the default height of 4 reaches 2 up and 2 down.
    glm::vec3 local = glm::vec3(glm::inverse(transform().localToWorld()) * glm::vec4(climber->climberPosition(), 1.f));
    bool inside =
        std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f && std::abs(local.z) <= size.z * 0.5f;
    if (inside) {
        climber->climbladder = true;
        climber->ladderposition =
            glm::vec3(transform().position().x, climber->climberPosition().y, transform().position().z);
        climber->ladderforward = transform().forward();
        climber->climbdirection = transform().up();
        holding_ = true;
    } else if (holding_) {
        climber->climbladder = false;
        holding_ = false;
    }
}

// Without this, a ladder switched off in mid-climb would leave climbladder set.
void Ladder::onDisable() {
    if (holding_)
        if (LadderClimber* climber = LadderClimber::current()) climber->climbladder = false;
    holding_ = false;
}

}  // namespace rs
