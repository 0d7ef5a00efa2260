/*
 * Turns component settings and transforms into what Bullet takes: collision masks, world poses,
 * masses, damping and shapes. Masses and drags that are not finite are replaced and tiny shape
 * dimensions raised before they reach Bullet. PoseKey works in two steps: capture records the
 * local pose of an object and its ancestors, and matches later walks the same chain to tell
 * whether any of it changed.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace rs::phys {

// Bullet's default filter wants both sides to accept a pair, so the table is symmetric: kCharacter
// lists kDynamic and kDynamic lists kCharacter. Change both rows together.
int maskFor(int group) {
    switch (group) {
        case kStatic: return kDynamic | kTriggerBody;
        case kDynamic: return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody | kCharacter;
        case kKinematic: return kDynamic | kTriggerStatic | kTriggerBody;
        case kTriggerStatic: return kDynamic | kKinematic | kTriggerBody;
        case kTriggerBody: return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody;
        case kCharacter: return kDynamic;
        default: return 0;
    }
}

WorldPose worldPose(const Transform& t) {
    WorldPose p;
    p.position = t.position();
    p.rotation = t.rotation();
    // Scales multiply per axis up the chain, ignoring rotations between levels: a child's (1, 3,
    // 1) under a parent's (2, 1, 1) contributes (2, 3, 1).
    for (const Transform* x = &t; x; x = x->parent()) p.scale *= x->localScale;
    return p;
}

bool PoseKey::matches(const Transform& t) const {
    int i = 0;
    for (const Transform* x = &t; x; x = x->parent(), ++i) {
        // A chain longer than the captured one stops here, before far_ is read past its end; the
        // final depth test catches a shorter one.
        if (i >= depth_) return false;
        const Level& l = i < kInline ? near_[i] : far_[size_t(i - kInline)];
        if (l.p != x->localPosition || l.r != x->localRotation || l.s != x->localScale) return false;
    }
    return i == depth_;
}

void PoseKey::capture(const Transform& t) {
    far_.clear();
    depth_ = 0;
    for (const Transform* x = &t; x; x = x->parent(), ++depth_) {
        Level l{x->localPosition, x->localRotation, x->localScale};
        if (depth_ < kInline)
            near_[depth_] = l;
        else
            far_.push_back(l);
    }
}

bool sameDef(const ColliderDef& a, const ColliderDef& b) {
    return a.shape == b.shape && a.size == b.size && a.center == b.center && a.isTrigger == b.isTrigger &&
           a.bounciness == b.bounciness && a.friction == b.friction;
}

// Bullet treats zero mass as immovable, so zero and negative masses become 0.0001.
float massOf(const RigidbodyDef& def) { return std::isfinite(def.mass) ? std::max(def.mass, 1e-4f) : 1.f; }

// Drag is a per-second rate (v' = -drag v); Bullet wants the fraction of velocity lost per second.
void applyDamping(btRigidBody& body, const RigidbodyDef& def) {
    // A drag of 0.05 gives 1 - exp(-0.05), about 0.049; however large the drag, the fraction does
    // not exceed 1.
    auto fraction = [](float drag) { return std::isfinite(drag) && drag > 0.f ? 1.f - std::exp(-drag) : 0.f; };
    body.setDamping(fraction(def.drag), fraction(def.angularDrag));
}

namespace {
constexpr float kMinDim = 1e-4f;
// Box and cylinder margins sit inside the shape; a thin ring needs a margin below its half thickness.
void fitMargin(btConvexInternalShape& s, float smallestHalf) { s.setMargin(std::min(0.04f, 0.2f * smallestHalf)); }
}  // namespace

std::unique_ptr<btConvexShape> makeShape(const ColliderDef& def, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    glm::vec3 size = glm::abs(def.size);
    switch (def.shape) {
        case ColliderShape::Sphere: {
            float r = std::max(kMinDim, size.x * std::max({s.x, s.y, s.z}));
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            float r = std::max(kMinDim, size.x * std::max(s.x, s.z));
            // Bullet's capsule height leaves out the round ends: radius 0.5 and total height 2
            // give 1. A total below the diameter gives 0, a sphere.
            float h = std::max(0.f, size.y * s.y - 2.f * r);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ColliderShape::Cylinder: {
            float r = std::max(kMinDim, size.x * std::max(s.x, s.z));
            float hh = std::max(kMinDim, 0.5f * size.y * s.y);
            auto shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
            fitMargin(*shape, std::min(r, hh));
            return shape;
        }
        case ColliderShape::Box:
        default: {
            glm::vec3 half = glm::max(glm::vec3(kMinDim), 0.5f * size * s);
            auto shape = std::make_unique<btBoxShape>(toBt(half));
            // A box 0.1 thick has a smallest half of 0.05, so its margin is 0.01 instead of 0.04.
            fitMargin(*shape, std::min({half.x, half.y, half.z}));
            return shape;
        }
    }
}

}  // namespace rs::phys
