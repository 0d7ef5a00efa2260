#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/time.h"

namespace rs {
using namespace phys;

namespace {
constexpr float kSkin = 0.01f;         // gap kept to surfaces so the next sweep does not start inside
constexpr float kGroundProbe = 0.05f;  // how far below the feet still counts as standing
constexpr int kSlideIterations = 3;
constexpr int kBlockers = kStatic | kKinematic;

struct SweepHit {
    bool hit = false;
    float fraction = 1.f;
    glm::vec3 normal{0.f};
    glm::vec3 point{0.f};
};

struct BlockerSweep : btCollisionWorld::ConvexResultCallback {
    explicit BlockerSweep(const btCollisionObject* mover) : self(mover) {}
    const btCollisionObject* self;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & kBlockers) && proxy->m_clientObject != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // world space for convex sweeps
        return r.m_hitFraction;
    }
};

struct Penetration : btCollisionWorld::ContactResultCallback {
    explicit Penetration(const btCollisionObject* mover) : self(mover) {}
    const btCollisionObject* self;
    float depth = 0.f;  // deepest so far, positive
    glm::vec3 push{0.f};
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_collisionFilterGroup & kBlockers; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = -cp.getDistance();
        if (d <= depth) return 0;
        // The normal points from the second object to the first.
        glm::vec3 n = toGlm(cp.m_normalWorldOnB);
        depth = d;
        push = w0->getCollisionObject() == self ? n : -n;
        return 0;
    }
};

class Mover {
public:
    Mover(btCollisionWorld& world, btCollisionObject& self, btConvexShape& shape)
        : world_(world), self_(self), shape_(shape) {}

    SweepHit sweep(const glm::vec3& from, const glm::vec3& to) {
        SweepHit h;
        if (glm::length(to - from) < 1e-7f) return h;
        BlockerSweep cb(&self_);
        btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
        world_.convexSweepTest(&shape_, a, b, cb, 0.f);
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.fraction = cb.m_closestHitFraction;
        h.point = toGlm(cb.point);
        glm::vec3 n = toGlm(cb.normal);
        float len = glm::length(n);
        h.normal = len > 0.f ? n / len : glm::normalize(from - to);
        if (glm::dot(h.normal, to - from) > 0.f) h.normal = -h.normal;  // always facing the mover
        return h;
    }

    // Moves as far as the first blocker allows, keeping the skin gap along its normal.
    glm::vec3 sweepTo(const glm::vec3& pos, const glm::vec3& move, SweepHit* out = nullptr) {
        SweepHit h = sweep(pos, pos + move);
        if (out) *out = h;
        if (!h.hit) return pos + move;
        return pos + move * travelFraction(h, move);
    }

    // Collide and slide: what a blocker stops is redirected along its surface. Walking, a surface
    // too steep to stand on, or touched above climbY, acts as an upright wall: the round bottom
    // would otherwise ride up over any edge.
    glm::vec3 slide(glm::vec3 pos, glm::vec3 move, float cosSlope, float climbY, bool& touchedGround) {
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(move);
            if (len < 1e-6f) break;
            SweepHit h = sweep(pos, pos + move);
            if (!h.hit) {
                pos += move;
                break;
            }
            float f = travelFraction(h, move);
            pos += move * f;
            glm::vec3 n = h.normal;
            if (n.y >= cosSlope) {
                touchedGround = true;
            }
            if (n.y > 0.f && (n.y < cosSlope || h.point.y > climbY) && glm::length(glm::vec2(n.x, n.z)) > 1e-4f)
                n = glm::normalize(glm::vec3(n.x, 0.f, n.z));
            glm::vec3 rest = move * (1.f - f);
            move = rest - n * glm::dot(rest, n);
        }
        return pos;
    }

    glm::vec3 depenetrate(glm::vec3 pos) {
        for (int i = 0; i < 4; ++i) {
            self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            Penetration cb(&self_);
            world_.contactTest(&self_, cb);
            if (cb.depth < 1e-4f) break;
            pos += cb.push * (cb.depth + 0.5f * kSkin);
        }
        return pos;
    }

private:
    static float travelFraction(const SweepHit& h, const glm::vec3& move) {
        float len = glm::length(move);
        float facing = std::max(-glm::dot(move / len, h.normal), 0.05f);
        return std::max(0.f, h.fraction - kSkin / facing / len);
    }

    btCollisionWorld& world_;
    btCollisionObject& self_;
    btConvexShape& shape_;
};
}  // namespace

CharacterController::CharacterController() = default;

CharacterController::~CharacterController() {
    if (impl && impl->slot >= 0 && impl->world) impl->world->impl->removeCharacter(*this);
}

void CharacterController::onEnable() {
    if (Engine::exists()) Engine::current().physics().impl->addCharacter(*this);
}

void CharacterController::onDisable() {
    if (impl && impl->slot >= 0 && impl->world) impl->world->impl->removeCharacter(*this);
}

bool CharacterController::move(const glm::vec3& delta) {
    velocity_ = glm::vec3(0.f);
    if (!impl || impl->slot < 0 || !impl->world) {
        Log::warnOnce("physics.cc.inactive." + gameObject()->path(),
                      "physics: move on an inactive character controller");
        return grounded_ = false;
    }
    if (!finite(delta)) return grounded_;
    auto& w = *impl->world->impl;
    w.prepare();  // also places our capsule where the object stands now

    Transform& t = transform();
    const glm::vec3 start = t.position();
    Impl::MoveKey key{};
    key.blockers = w.blockerVersion;
    key.start = start;
    key.delta = delta;
    key.center = center;
    key.radius = radius;
    key.height = height;
    key.stepOffset = stepOffset;
    key.slopeLimit = slopeLimit;
    key.state = uint32_t(grounded_) | uint32_t(impl->supported) << 1;
    auto& last = impl->last;
    glm::vec3 pos;
    if (last.valid && !std::memcmp(&last.key, &key, sizeof key)) {
        pos = last.pos;  // a capsule at rest, held down by gravity: the same as last time
        grounded_ = last.grounded;
        impl->supported = last.supported;
    } else {
        pos = collide(start + center, delta);
        last = {true, key, pos, grounded_, impl->supported};
    }

    t.setPosition(pos - center);
    w.syncCharacter(*this, pos);
    float dt = Time::deltaTime();
    if (dt > 0.f) velocity_ = (t.position() - start) / dt;
    return grounded_;
}

// The sweeps and contact tests of a move from the capsule centre at start; sets the ground state.
glm::vec3 CharacterController::collide(const glm::vec3& capsuleStart, const glm::vec3& delta) {
    auto& w = *impl->world->impl;
    Mover mover(w.world, *impl->object, *impl->shape);
    glm::vec3 pos = mover.depenetrate(capsuleStart);
    const float feet = pos.y - 0.5f * std::max(height, 2.f * radius);
    const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
    const glm::vec3 horizontal(delta.x, 0.f, delta.z);
    bool ground = false;

    const float noClimb = std::numeric_limits<float>::max();
    if (delta.y > 0.f) pos = mover.slide(pos, glm::vec3(0.f, delta.y, 0.f), cosSlope, noClimb, ground);

    // Step up, walk, come back down: low obstacles are climbed over. A landing above the step
    // height means the round bottom found an edge too high to climb: walk again without the step.
    // Resting on an edge (too steep to count as ground) still allows the step that gets off it.
    const float climbY = feet + std::max(stepOffset, 0.f) + kSkin;
    struct Walk {
        glm::vec3 pos;
        bool ground = false, supported = false, tooHigh = false;
    };
    auto walk = [&](float lift) {
        Walk r{pos, ground};
        float lifted = 0.f;
        if (lift > 0.f) {
            float before = r.pos.y;
            r.pos = mover.sweepTo(r.pos, glm::vec3(0.f, lift, 0.f));
            lifted = r.pos.y - before;
        }
        r.pos = mover.slide(r.pos, horizontal, cosSlope, climbY, r.ground);
        float down = lifted + std::max(0.f, -delta.y);
        if (down > 0.f) {
            SweepHit h;
            r.pos = mover.sweepTo(r.pos, glm::vec3(0.f, -down, 0.f), &h);
            if (h.hit && h.normal.y >= cosSlope) r.ground = true;
            r.supported = h.hit && h.normal.y > 0.05f;
            r.tooHigh = lifted > 0.f && h.hit && h.point.y > climbY;
        }
        return r;
    };
    bool canStep =
        (grounded_ || impl->supported) && stepOffset > 0.f && delta.y <= 0.f && glm::length(horizontal) > 1e-6f;
    Walk r = walk(canStep ? stepOffset : 0.f);
    if (r.tooHigh) r = walk(0.f);
    pos = r.pos;
    ground = r.ground;
    bool supported = r.supported;
    if (!ground && delta.y <= 0.f) {
        SweepHit h = mover.sweep(pos, pos - glm::vec3(0.f, kGroundProbe, 0.f));
        ground = h.hit && h.normal.y >= cosSlope;
        supported = supported || (h.hit && h.normal.y > 0.05f);
    }
    grounded_ = ground && delta.y <= 0.f;
    impl->supported = grounded_ || supported;
    return pos;
}

}  // namespace rs
