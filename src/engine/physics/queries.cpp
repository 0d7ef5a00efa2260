/*
 * Answers two questions about the world: which solid collider a ray meets first, and which
 * colliders a sphere touches. Both check their input, then call prepare() so that Bullet has
 * caught up with objects moved by code, and find a collider through the slot number stored on its
 * shape. The ray uses Bullet only to list candidates; the hit itself is worked out here, in each
 * shape's own frame, and the nearest is kept. The sphere is left to Bullet's contact test.
 * Characters are skipped by both, triggers only by the ray.
 */
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/physics_internal.h"

namespace rs {
using namespace phys;

namespace {
constexpr float kMaxRayLength = 1e5f;  // longer rays lose all precision in floats

// A layer outside 0 to 31 has no bit in the mask, so only a search of all layers finds it.
// Otherwise the layer's bit decides: layer 3 with mask 8 gives 8 >> 3 = 1, a match.
bool inMask(const Collider& c, uint32_t mask) {
    int layer = c.gameObject()->layer;
    if (layer < 0 || layer > 31) return mask == kAllLayers;
    return (mask >> layer) & 1u;
}

// Entry distance of a unit ray into a primitive in its local frame. A ray that starts inside
// misses, like Bullet's own ray test. Exact, unlike Bullet's convex casts, which are off by up to
// a centimetre: too coarse for rings a few millimetres apart.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
    // The ray is inside the box while it is between both faces on all three axes: from the latest
    // entry, tNear, to the earliest exit, tFar. From (-5, 0, 0) along +x into half extents of 1, x
    // gives 4 to 6 and y and z set no limit, so t is 4 with normal -x.
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    float side = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these two faces: the division below would blow up, and the ray is either
        // between them for its whole length or never.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > tNear) {
            tNear = a;
            axis = i;
            side = d[i] > 0.f ? -1.f : 1.f;
        }
        tFar = std::min(tFar, b);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0.f) return false;
    t = tNear;
    n = btVector3(0, 0, 0);
    n[axis] = side;
    return true;
}

bool raySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    // Needs a unit d, which drops the leading factor of the quadratic. From (0, 0, -5) along +z
    // with r = 1: b = -5, c = 24, disc = 1, so t = 4 and n = (0, 0, -1).
    float b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0.f) return false;
    float disc = b * b - c;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    if (t < 0.f) return false;
    n = (o + d * t) / r;
    return true;
}

// Side of a y-axis cylinder of radius r within |y| <= hh.
bool rayTube(const btVector3& o, const btVector3& d, float r, float hh, float& t, btVector3& n) {
    // The sphere's equation on x and z alone, where d is no longer of unit length, so its square a
    // stays in. A ray along the axis has a near 0 and can only enter through an end, which the
    // callers test.
    float a = d.x() * d.x() + d.z() * d.z();
    if (a < 1e-12f) return false;
    float b = o.x() * d.x() + o.z() * d.z(), c = o.x() * o.x() + o.z() * o.z() - r * r;
    float disc = b * b - a * c;
    if (disc < 0.f) return false;
    float tt = (-b - std::sqrt(disc)) / a;
    if (tt < 0.f) return false;
    btVector3 p = o + d * tt;
    if (std::abs(p.y()) > hh) return false;
    t = tt;
    n = btVector3(p.x(), 0, p.z()) / r;
    return true;
}

bool rayCylinder(const btVector3& o, const btVector3& d, float r, float hh, float& t, btVector3& n) {
    if (o.x() * o.x() + o.z() * o.z() <= r * r && std::abs(o.y()) <= hh) return false;
    float best = BT_LARGE_FLOAT;
    float tt;
    btVector3 nn;
    if (rayTube(o, d, r, hh, tt, nn)) best = tt, n = nn;
    if (std::abs(d.y()) > 1e-12f)
        for (float s : {1.f, -1.f}) {
            tt = (s * hh - o.y()) / d.y();
            if (tt < 0.f || tt >= best) continue;
            btVector3 p = o + d * tt;
            if (p.x() * p.x() + p.z() * p.z() > r * r) continue;
            best = tt;
            n = btVector3(0, s, 0);
        }
    if (best == BT_LARGE_FLOAT) return false;
    t = best;
    return true;
}

bool rayCapsule(const btVector3& o, const btVector3& d, float r, float hh, float& t, btVector3& n) {
    // Nearest point of the core segment to the start. Without this test a ray starting inside the
    // tube would go on to report its entry into an end sphere, a surface buried in the capsule.
    btVector3 axisPoint(0, std::clamp(o.y(), -hh, hh), 0);
    if ((o - axisPoint).length2() <= r * r) return false;
    // The capsule is the union of a tube and two spheres: the first entry into any of them.
    float best = BT_LARGE_FLOAT;
    float tt;
    btVector3 nn;
    if (rayTube(o, d, r, hh, tt, nn)) best = tt, n = nn;
    for (float s : {1.f, -1.f}) {
        btVector3 c(0, s * hh, 0);
        if (raySphere(o - c, d, r, tt, nn) && tt < best) best = tt, n = nn;
    }
    if (best == BT_LARGE_FLOAT) return false;
    t = best;
    return true;
}

bool rayPrimitive(const btCollisionShape& s, const btVector3& o, const btVector3& d, float& t, btVector3& n) {
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return rayBox(o, d, static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin(), t, n);
        case SPHERE_SHAPE_PROXYTYPE: return raySphere(o, d, static_cast<const btSphereShape&>(s).getRadius(), t, n);
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(s);
            return rayCapsule(o, d, c.getRadius(), c.getHalfHeight(), t, n);
        }
        case CYLINDER_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btCylinderShape&>(s).getHalfExtentsWithMargin();
            return rayCylinder(o, d, h.x(), h.y(), t, n);
        }
        default: return false;  // the world only holds the shapes above
    }
}

// The broadphase walks the tree along the ray; each candidate gets the exact test.
struct ClosestSolidRay : btBroadphaseRayCallback {
    ClosestSolidRay(const PhysicsWorld::Impl& world, const btVector3& origin, const btVector3& direction, float range,
                    uint32_t layers)
        : w(world), from(origin), dir(direction), mask(layers), bestT(range) {
        for (int i = 0; i < 3; ++i) {
            // The tree walk uses these for its own box tests, so a zero component becomes a huge
            // number instead of a division by zero. bestT starts at the range, so a hit at or
            // beyond it is refused like one behind a nearer hit.
            m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        m_lambda_max = range;
    }
    const PhysicsWorld::Impl& w;
    btVector3 from, dir;
    uint32_t mask;
    float bestT;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};

    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy->m_collisionFilterGroup & (kTriggerStatic | kTriggerBody | kCharacter)) return true;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        test(*obj->getCollisionShape(), obj->getWorldTransform());
        return true;
    }

    void test(const btCollisionShape& s, const btTransform& t) {
        if (s.isCompound()) {
            auto& cs = static_cast<const btCompoundShape&>(s);
            for (int i = 0; i < cs.getNumChildShapes(); ++i) test(*cs.getChildShape(i), t * cs.getChildTransform(i));
            return;
        }
        // Per shape: compound children of one body may sit on different layers.
        Collider* c = w.colliderAt(s.getUserIndex());
        if (!c || c->def.isTrigger || !inMask(*c, mask)) return;
        // The ray goes into the shape's frame, where the transpose of a pure rotation is its
        // inverse. Sizes are baked into the shapes, so nothing is scaled and hitT can be compared
        // between shapes as it is.
        btVector3 o = t.invXform(from);
        btVector3 d = t.getBasis().transpose() * dir;
        float hitT;
        btVector3 n;
        if (!rayPrimitive(s, o, d, hitT, n) || hitT >= bestT) return;
        bestT = hitT;
        best = c;
        normal = t.getBasis() * n;
    }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const PhysicsWorld::Impl& world, const btCollisionObject& sphere, uint32_t layers,
                  std::vector<Collider*>& hits)
        : w(world), probe(sphere), mask(layers), out(hits) {}
    const PhysicsWorld::Impl& w;
    const btCollisionObject& probe;
    uint32_t mask;
    std::vector<Collider*>& out;

    // Takes the place of Bullet's group and mask test, so static objects, bodies and triggers all
    // reach the callback.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(proxy->m_collisionFilterGroup & kCharacter);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;  // near, not touching
        bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        Collider* c = w.colliderAt(other->getCollisionShape()->getUserIndex());
        if (!c) c = w.colliderOf(other->getCollisionObject(), probeFirst ? index1 : index0);
        // One collider can give several contact points, hence the search before it is added.
        if (c && inMask(*c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                           RaycastHit& hit) {
    hit = RaycastHit{};
    if (!finite(origin) || !finite(direction) || !std::isfinite(maxDistance)) {
        Log::warnOnce("physics.raycast.input",
                      "physics: raycast with a non-finite origin, direction or distance ignored");
        return false;
    }
    float len = glm::length(direction);
    // The direction's length does not count: (0, 0, 2) with a distance of 10 still reaches 10
    // units, not 20. A zero direction, or a distance of zero or less, is a miss.
    if (!(len > 0.f) || !std::isfinite(len) || !(maxDistance > 0.f)) return false;
    glm::vec3 dir = direction / len;
    float range = std::min(maxDistance, kMaxRayLength);

    auto& w = *impl;
    w.prepare();
    ClosestSolidRay cb(w, toBt(origin), toBt(dir), range, mask);
    w.broadphase.rayTest(toBt(origin), toBt(origin + dir * range), cb);
    if (!cb.best) return false;
    hit.distance = cb.bestT;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(cb.normal);
    float nl = glm::length(n);
    hit.normal = nl > 0.f ? n / nl : -dir;
    hit.collider = cb.best;
    if (cb.best->impl->inCompound) hit.rigidbody = cb.best->impl->body;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t mask) {
    std::vector<Collider*> out;
    if (!finite(center) || !std::isfinite(radius) || radius < 0.f) return out;
    auto& w = *impl;
    w.prepare();
    // A radius of 0 becomes a tiny sphere, so it works as a point query. The probe is never added
    // to the world and lives only for this call.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    SphereOverlap cb(w, probe, mask, out);
    w.world.contactTest(&probe, cb);
    return out;
}

}  // namespace rs
