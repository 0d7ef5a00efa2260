/*
 * Stores each pose relative to the parent and works out the world pose on demand by walking up the
 * parents, with nothing cached. The world setters go back through the inverse of that walk, so
 * they rely on the parent link being current. setParent keeps the link and the parent's child list
 * in step.
 */
#include "engine/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace rs {

glm::quat eulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // The rightmost factor acts on a vector first: Z, then X, then Y about fixed axes, which
    // equals turning Y, X, Z about the object's own moving axes.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    // The world pose is only worked out when it is kept (a teardown unparents hundreds).
    glm::vec3 wp = keepWorld ? position() : glm::vec3(0.f);
    glm::quat wr = keepWorld ? rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Must come after the link is switched, as the setters work out local values from the new
        // parent_. localScale is not adjusted, so the world size can change under a scaled parent.
        setPosition(wp);
        setRotation(wr);
    }
    if (owner_) owner_->refreshHierarchy();
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(glm::mat4(1.f), localScale);
    return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition;
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition, 1.f));
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    localPosition = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.f));
}

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Transform::ChildFrame Transform::childFrame() const { return {glm::inverse(localToWorld()), glm::inverse(rotation())}; }

// The frame must come from the current parent's childFrame, taken after that parent last moved; a
// default frame is the identity and suits a root.
void Transform::setWorldPose(const glm::vec3& position, const glm::quat& rotation, const ChildFrame& parentFrame) {
    localPosition = glm::vec3(parentFrame.toLocal * glm::vec4(position, 1.f));
    localRotation = parentFrame.inverseRotation * rotation;
}

void Transform::setLocalEuler(const glm::vec3& degrees) { localRotation = eulerToQuat(degrees); }

glm::vec3 quatToEuler(const glm::quat& q) {
    // Inverse of Y-X-Z order.
    glm::mat3 m = glm::mat3_cast(q);
    // The third column is (sin yaw * cos pitch, -sin pitch, cos yaw * cos pitch). The clamp keeps
    // a rounding overshoot such as 1.0000001 from turning asin into NaN.
    float pitch = std::asin(std::clamp(-m[2][1], -1.f, 1.f));
    // Pitch comes back within -90 to 90 only, so a pitch of 100 returns as 80 with yaw and roll
    // each turned by 180: the same rotation in other numbers.
    float yaw = std::atan2(m[2][0], m[2][2]);
    float roll = std::atan2(m[0][1], m[1][1]);
    return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::vec3 Transform::localEuler() const { return quatToEuler(localRotation); }
glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

// True for distant ancestors too, but false for the transform itself, which is why setParent tests
// that case separately.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace rs
