// The two tags the cannon stands are built on, and how a contact's other side is recognised.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/physics.h"

namespace rs::tags {

inline constexpr const char* Target = "Target";
inline constexpr const char* FireBall = "FireBall";

// The collider's object, or the object of the body it belongs to, carries the tag.
inline bool of(const Collider& c, const std::string& tag) {
    if (c.gameObject()->tag == tag) return true;
    Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->gameObject()->tag == tag;
}
inline bool of(const Collision& c, const std::string& tag) {
    const Collider* other = c.collider.get();
    return other && of(*other, tag);
}

}  // namespace rs::tags
