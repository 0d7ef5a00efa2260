/*
 * Keeps Bullet's objects in line with the game's colliders, bodies and characters, moves them in
 * fixed steps and tells behaviours what touched. Each registered component gets a slot, whose
 * number is stored on the Bullet shape or object as the way back. Adding a collider or body only
 * marks it; prepare() builds what is marked, copies over poses changed by code, and builds again.
 * A step checks definitions, prepares, runs Bullet, writes poses back to the transforms, then
 * compares its pairs with those of the step before. Handlers run last, as they may change anything
 * in the world.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/physics/physics_internal.h"

namespace rs {
using namespace phys;

namespace {
constexpr int kMaxStepsPerFrame = 5;  // a stall drops time instead of spiralling
// Bullet also keeps contact points for shapes that are close but apart; a point counts as touching
// up to this distance.
constexpr float kTouchDistance = 0.001f;

// Average, not Bullet's product, so a bouncy ball still bounces off a dull floor.
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}

// The same key for either order, with the lower slot on top so that keys sort by it. Slots 7 and 3
// give (3 << 32) | 7, from which keyLow reads 3 and keyHigh 7.
uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}
int keyLow(uint64_t k) { return int(k >> 32); }
int keyHigh(uint64_t k) { return int(k & 0xffffffffu); }

bool live(const Collider* c) { return c && c->impl && c->impl->slot >= 0; }

// Every behaviour of the collider's object and of its rigid body's object, each called once.
template <class F>
void deliver(Collider& self, const char* what, F&& call) {
    // Both receivers are picked before any handler runs, since a handler on the first object may
    // change the collider's body or destroy either object. A body on the collider's own object is
    // not added a second time.
    Ref<GameObject> receivers[2] = {Ref<GameObject>(self.gameObject()), nullptr};
    if (Rigidbody* rb = self.impl->body.get(); rb && rb->gameObject() != self.gameObject())
        receivers[1] = Ref<GameObject>(rb->gameObject());
    for (auto& r : receivers) {
        if (!r) continue;
        // Taken before the first call (a handler may add or remove components); the usual few inline.
        std::array<Ref<Behaviour>, 8> near;
        std::vector<Ref<Behaviour>> far;
        size_t n = 0;
        for (Behaviour* b : r->behaviours()) {  // the components that are behaviours, in their order
            if (n < near.size())
                near[n] = Ref<Behaviour>(b);
            else
                far.emplace_back(b);
            ++n;
        }
        for (size_t i = 0; i < n; ++i) {
            GameObject* g = r.get();  // a handler may have loaded another scene
            // Entries past the eighth are in far: i = 9 is far[1]. Each reference is read again
            // just before its call, because an earlier handler may have removed the component.
            Behaviour* b = (i < near.size() ? near[i] : far[i - near.size()]).get();
            if (g && b) guarded(g->name, what, [&] { call(*b); });
        }
    }
}
}  // namespace

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    // The second user index is the slot of the body an object belongs to or follows, or -1. A body
    // in slot 4 and a trigger following it both carry 4 and do not pair; two objects with -1 are
    // left to the masks above.
    int ba = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int bb = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ba < 0 || ba != bb;
}

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, 0, 0));  // each body carries its own
    world.setForceUpdateAllAabbs(false);   // static objects are updated when they move
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Bullet holds these two as globals, so they apply to every Bullet world in the process.
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    gCalculateCombinedFrictionCallback = &averageFriction;
}

PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) { impl->owner = this; }

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world let go of it here.
    auto& w = *impl;
    // The size is read anew each time round, and must be: freeing the last used slot can empty the
    // whole vector.
    for (size_t i = 0; i < w.slots.size(); ++i) {
        Behaviour* b = w.slots[i].owner.get();
        if (!b) continue;
        switch (w.slots[i].kind) {
            case Impl::Kind::Collider: w.removeCollider(static_cast<Collider&>(*b)); break;
            case Impl::Kind::Body: w.removeBody(static_cast<Rigidbody&>(*b)); break;
            case Impl::Kind::Character: w.removeCharacter(static_cast<CharacterController&>(*b)); break;
            case Impl::Kind::Free: break;
        }
    }
}

// ---- slots ----

int PhysicsWorld::Impl::allocSlot(Kind kind, Behaviour* b) {
    int id;
    // Freed ids are handed out again, the latest first, so whatever is keyed by an id, such as the
    // touching pairs, has to be dropped before freeSlot().
    if (!freeSlots.empty()) {
        id = freeSlots.back();
        freeSlots.pop_back();
    } else {
        id = int(slots.size());
        slots.emplace_back();
    }
    slots[static_cast<size_t>(id)] = Slot{kind, Ref<Behaviour>(b)};
    return id;
}

void PhysicsWorld::Impl::freeSlot(int id) {
    slots[static_cast<size_t>(id)] = Slot{};
    freeSlots.push_back(id);
    // An emptied world starts again as a new one: Bullet numbers its proxies and orders its pairs
    // by that history, so a level played after another would not step as the same level alone.
    if (freeSlots.size() == slots.size() && world.getNumCollisionObjects() == 0) {
        slots.clear();
        freeSlots.clear();
        broadphase.resetPool(&dispatcher);
        solver.reset();
    }
}

Collider* PhysicsWorld::Impl::colliderAt(int id) const {
    // The kind is checked before the cast, since one numbering serves colliders, bodies and
    // characters. The result may still be null when the owner is gone.
    if (id < 0 || id >= int(slots.size()) || slots[static_cast<size_t>(id)].kind != Kind::Collider) return nullptr;
    return static_cast<Collider*>(slots[static_cast<size_t>(id)].owner.get());
}

Rigidbody* PhysicsWorld::Impl::bodyAt(int id) const {
    if (id < 0 || id >= int(slots.size()) || slots[static_cast<size_t>(id)].kind != Kind::Body) return nullptr;
    return static_cast<Rigidbody*>(slots[static_cast<size_t>(id)].owner.get());
}

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* obj, int childIndex) const {
    const btCollisionShape* s = obj->getCollisionShape();
    if (s && s->isCompound()) {
        auto* cs = static_cast<const btCompoundShape*>(s);
        // A compound with one child, such as a shape with a centre offset, names its collider
        // whatever the index. With several children and no valid index there is no telling which
        // was hit.
        int n = cs->getNumChildShapes();
        if (childIndex >= 0 && childIndex < n)
            s = cs->getChildShape(childIndex);
        else if (n == 1)
            s = cs->getChildShape(0);
        else
            return nullptr;
    }
    return s ? colliderAt(s->getUserIndex()) : nullptr;
}

// Bodies that are not registered are passed over, so the collider then joins the next registered
// body further up.
Rigidbody* phys::registeredBodyFor(const Collider& c) {
    for (const GameObject* g = c.gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>(); rb && rb->impl && rb->impl->slot >= 0) return rb;
    return nullptr;
}

// ---- registration ----

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (!c.impl) c.impl = std::make_unique<Collider::Impl>();
    auto& ci = *c.impl;
    if (ci.slot >= 0) return;
    ci.world = owner;
    ci.slot = allocSlot(Kind::Collider, &c);
    ci.resolved = false;
    structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    auto& ci = *c.impl;
    if (ci.slot < 0) return;
    // The order matters: detach() takes the object out of Bullet before its slot is freed, and the
    // pairs go before the id can be given to another collider.
    detach(c);
    dropPairsOf(ci.slot);  // leaving the world is not an exit
    freeSlot(ci.slot);
    ci.slot = -1;
    ci.world = nullptr;
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    auto& bi = implOf(rb);
    if (bi.slot >= 0) return;
    bi.world = owner;
    bi.slot = allocSlot(Kind::Body, &rb);
    bi.body->setUserIndex(bi.slot);
    // The second index ties the body to its following triggers in PairFilter; makeOwnObject()
    // gives them the same number.
    bi.body->setUserIndex2(bi.slot);
    bi.dirty = true;
    bodySlots.push_back(bi.slot);
    structureDirty = true;
    reresolveAll = true;  // colliders below it now belong to it
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    auto& bi = *rb.impl;
    if (bi.slot < 0) return;
    if (bi.inWorld) {
        world.removeRigidBody(bi.body.get());
        bi.inWorld = false;
    }
    // Its colliders and the triggers following it find a new place at the next flush.
    for (size_t i = 0; i < slots.size(); ++i)
        if (Collider* c = colliderAt(int(i)); c && c->impl->body.get() == &rb) detach(*c);
    bi.members.clear();
    // The body object lives on while unregistered, so it gets an empty shape to point at, and
    // loses its speed and forces so that it starts from rest if added again.
    bi.compound = std::make_unique<btCompoundShape>();
    bi.body->setCollisionShape(bi.compound.get());
    bi.body->setLinearVelocity(btVector3(0, 0, 0));
    bi.body->setAngularVelocity(btVector3(0, 0, 0));
    bi.body->clearForces();
    std::erase(bodySlots, bi.slot);
    freeSlot(bi.slot);
    ++blockerVersion;
    bi.slot = -1;
    bi.world = nullptr;
    bi.dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::addCharacter(CharacterController& cc) {
    if (!cc.impl) cc.impl = std::make_unique<CharacterController::Impl>();
    auto& ci = *cc.impl;
    if (ci.slot >= 0) return;
    ci.world = owner;
    ci.slot = allocSlot(Kind::Character, &cc);
    ci.object = std::make_unique<btCollisionObject>();
    ci.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    ci.object->forceActivationState(DISABLE_DEACTIVATION);
    ci.object->setUserIndex(ci.slot);
    ci.object->setUserIndex2(-1);
    ci.last.valid = false;
    characterSlots.push_back(ci.slot);
    syncCharacter(cc, cc.transform().position() + cc.center);
}

void PhysicsWorld::Impl::removeCharacter(CharacterController& cc) {
    auto& ci = *cc.impl;
    if (ci.slot < 0) return;
    if (ci.object && ci.object->getBroadphaseHandle()) world.removeCollisionObject(ci.object.get());
    ci.object.reset();
    ci.shape.reset();
    std::erase(characterSlots, ci.slot);
    ci.last.valid = false;
    freeSlot(ci.slot);
    ci.slot = -1;
    ci.world = nullptr;
}

void PhysicsWorld::Impl::syncCharacter(CharacterController& cc, const glm::vec3& capsuleCenter) {
    auto& ci = *cc.impl;
    btCollisionObject& o = *ci.object;
    if (!ci.shape || ci.builtRadius != cc.radius || ci.builtHeight != cc.height) {
        // Bullet keeps pair data made for the old shape, so the object leaves the world before the
        // shape changes and is added again below.
        if (o.getBroadphaseHandle()) world.removeCollisionObject(&o);
        // The controller's height includes both round ends, while Bullet wants only the straight
        // part: radius 0.5 and height 2 give 1. A height below twice the radius gives 0, a plain
        // sphere.
        float r = std::max(1e-3f, cc.radius);
        ci.shape = std::make_unique<btCapsuleShape>(r, std::max(0.f, cc.height - 2.f * r));
        // The values as asked for, not as limited above; otherwise a radius of 0 would never match
        // and the capsule would be rebuilt on each sync.
        ci.builtRadius = cc.radius;
        ci.builtHeight = cc.height;
        o.setCollisionShape(ci.shape.get());
    }
    ci.builtCenter = cc.center;
    if (finite(capsuleCenter)) o.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(capsuleCenter)));
    if (!o.getBroadphaseHandle())
        world.addCollisionObject(&o, kCharacter, maskFor(kCharacter));
    else
        world.updateSingleAabb(&o);
    ci.key.capture(cc.transform());
}

// ---- structure ----

void PhysicsWorld::Impl::detach(Collider& c) {
    // Undoes either form a collider can take, its own object or a place in a body's compound, and
    // frees the shape only after Bullet has let go of it. The touching pairs stay, so a collider
    // that is rebuilt and still touches is not reported as a new contact.
    auto& ci = *c.impl;
    ++blockerVersion;
    if (ci.object) {
        world.removeCollisionObject(ci.object.get());
        ci.object.reset();
        followersStale = true;
    }
    ci.offset.reset();
    if (ci.inCompound) {
        if (Rigidbody* rb = ci.body.get(); rb && rb->impl) {
            auto& bi = *rb->impl;
            if (bi.compound && ci.shape) bi.compound->removeChildShape(ci.shape.get());
            std::erase_if(bi.members, [&](const Ref<Collider>& m) { return m.get() == &c; });
            bi.dirty = true;
        }
        ci.inCompound = false;
    }
    ci.body.reset();
    ci.shape.reset();
    ci.resolved = false;
    structureDirty = true;
}

void PhysicsWorld::Impl::resolve(Collider& c) {
    auto& ci = *c.impl;
    Rigidbody* body = registeredBodyFor(c);
    // Solid colliders under a body become part of it; triggers, and colliders with no body, get an
    // object of their own.
    bool wantCompound = body && !c.def.isTrigger;
    bool built = ci.object || ci.inCompound;
    // When all colliders are resolved again after a body was added, those whose place and
    // definition have not changed keep what they have.
    if (built && sameDef(ci.builtDef, c.def) && ci.body.get() == body && ci.inCompound == wantCompound) {
        ci.resolved = true;
        return;
    }
    detach(c);
    if (wantCompound) {
        WorldPose p = worldPose(c.transform());
        ci.shape = makeShape(c.def, p.scale);
        ci.shape->setUserIndex(ci.slot);
        ci.builtDef = c.def;
        ci.builtScale = p.scale;
        ci.body = body;
        ci.inCompound = true;
        body->impl->members.emplace_back(&c);
        body->impl->dirty = true;
    } else {
        makeOwnObject(c, body);
    }
    ci.resolved = true;
}

void PhysicsWorld::Impl::makeOwnObject(Collider& c, Rigidbody* follow) {
    auto& ci = *c.impl;
    WorldPose p = worldPose(c.transform());
    ci.shape = makeShape(c.def, p.scale);
    ci.shape->setUserIndex(ci.slot);
    btCollisionShape* shape = ci.shape.get();
    // The object stays at the game object's pose and only the child is shifted, so later moves
    // copy the pose and nothing else. A centre of (0, 1, 0) at scale 2 puts the child at (0, 2,
    // 0).
    if (c.def.center != glm::vec3(0.f)) {
        ci.offset = std::make_unique<btCompoundShape>(false, 1);
        ci.offset->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c.def.center * p.scale)),
                                 ci.shape.get());
        shape = ci.offset.get();
    }
    ci.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *ci.object;
    o.setCollisionShape(shape);
    bool ok = finite(p.position) && finite(p.rotation);
    o.setWorldTransform(ok ? toBt(p.position, p.rotation) : btTransform::getIdentity());
    o.setUserIndex(ci.slot);
    o.setUserIndex2(follow ? follow->impl->slot : -1);
    o.setFriction(c.def.friction);
    o.setRestitution(c.def.bounciness);
    int group = kStatic;
    int flags = follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.def.isTrigger) {
        group = follow ? kTriggerBody : kTriggerStatic;
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    // Static objects sleep (Bullet skips their AABBs); followers move every step.
    o.forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&o, group, maskFor(group));
    ++blockerVersion;
    followersStale = true;
    ci.body = follow;
    ci.builtDef = c.def;
    ci.builtScale = p.scale;
    if (ok) ci.key.capture(c.transform());
}

void PhysicsWorld::Impl::rebuildBody(Rigidbody& rb) {
    auto& bi = *rb.impl;
    btRigidBody& body = *bi.body;
    if (bi.inWorld) {
        world.removeRigidBody(&body);
        bi.inWorld = false;
    }
    // Members that were destroyed, detached or moved to another body go first, as the loop below
    // uses each one unchecked.
    std::erase_if(bi.members, [&](const Ref<Collider>& m) {
        Collider* c = m.get();
        return !c || !c->impl || !c->impl->inCompound || c->impl->body.get() != &rb;
    });

    WorldPose bp = worldPose(rb.transform());
    bool ok = finite(bp.position) && finite(bp.rotation);
    btTransform bodyT = ok ? toBt(bp.position, bp.rotation) : bi.lastGood;
    // Children are placed relative to the body: with an unrotated body at x = 10, a collider
    // centred at x = 12 sits at 2. Its scale is already in the shape.
    btTransform toLocal = bodyT.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, int(bi.members.size()));
    for (auto& m : bi.members) {
        Collider& c = *m;
        WorldPose cp = worldPose(c.transform());
        glm::vec3 centre = cp.position + cp.rotation * (c.def.center * cp.scale);
        compound->addChildShape(toLocal * toBt(centre, cp.rotation), c.impl->shape.get());
    }
    body.setCollisionShape(compound.get());
    bi.compound = std::move(compound);  // the old one is out of the world with the body

    body.setWorldTransform(bodyT);
    // Bullet works out a kinematic body's velocity from the gap between these two transforms, so
    // both are set and the rebuild does not count as motion.
    body.setInterpolationWorldTransform(bodyT);

    const RigidbodyDef& d = rb.def;
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    bool hasShape = bi.compound->getNumChildShapes() > 0;
    if (d.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        // Forces gathered while the body was kinematic must not all act at the moment it turns
        // dynamic.
        if (bi.built.kinematic) body.clearForces();
        float mass = massOf(d);
        // With no shape to work from, each axis gets a tenth of the mass: 5 gives 0.5. With an
        // inertia of zero Bullet would not let the body turn.
        btVector3 inertia(1, 1, 1);
        if (hasShape)
            bi.compound->calculateLocalInertia(mass, inertia);
        else
            inertia *= 0.1f * mass;
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    // Without this flag addRigidBody() would replace the body's gravity with the world's, which is
    // zero.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(d.useGravity ? toBt(owner->gravity) : btVector3(0, 0, 0));
    applyDamping(body, d);
    if (d.continuous && hasShape) {
        btVector3 lo, hi;
        bi.compound->getAabb(btTransform::getIdentity(), lo, hi);
        // The threshold is how far the body may move in a step before it is swept, and the swept
        // sphere stays within the shape's bounds. A thinnest side of 0.2 gives a half of 0.1, a
        // threshold of 0.05 and a sphere of 0.04.
        btVector3 half = 0.5f * (hi - lo);
        float radius = std::min({half.x(), half.y(), half.z()});
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        body.setCcdMotionThreshold(0.f);
        body.setCcdSweptSphereRadius(0.f);
    }
    if (!bi.members.empty()) {
        // Bullet has one friction and one bounciness for the whole body, so the first member
        // speaks for all.
        const ColliderDef& first = bi.members.front()->def;
        body.setFriction(first.friction);
        body.setRestitution(first.bounciness);
    }

    int group = d.kinematic ? kKinematic : kDynamic;
    world.addRigidBody(&body, group, maskFor(group));
    ++blockerVersion;  // it may have been, or now be, kinematic
    if (d.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    bi.inWorld = true;
    bi.built = d;
    bi.lastGood = bodyT;
    bi.dirty = false;
    if (ok) bi.key.capture(rb.transform());
}

void PhysicsWorld::Impl::flush() {
    if (!structureDirty) return;
    // Colliders come before bodies: resolving one can add it to a body's members and mark that
    // body dirty. structureDirty is cleared last, since detach() sets it again on the way.
    bool all = std::exchange(reresolveAll, false);
    for (size_t i = 0; i < slots.size(); ++i)
        if (Collider* c = colliderAt(int(i)); c && (all || !c->impl->resolved)) resolve(*c);
    for (size_t i = 0; i < slots.size(); ++i)
        if (Rigidbody* rb = bodyAt(int(i)); rb && rb->impl->dirty) rebuildBody(*rb);
    structureDirty = false;
}

void PhysicsWorld::Impl::prepare() {
    // Poses can only be copied to objects that exist, hence the first flush. Copying them can
    // detach a collider whose scale changed or mark a body dirty, hence the second.
    flush();
    syncPoses();
    flush();
}

// Puts the collider's own object where its game object is; false when it had to be detached.
bool PhysicsWorld::Impl::placeFollower(Collider& c) {
    auto& ci = *c.impl;
    WorldPose p = worldPose(c.transform());
    if (!finite(p.position) || !finite(p.rotation)) return true;  // keep the last good pose
    // Sizes are baked into the shape, so a new scale needs a new shape. The tolerance lets
    // rounding in the product of scales pass.
    if (glm::any(glm::greaterThan(glm::abs(p.scale - ci.builtScale), glm::vec3(1e-6f)))) {
        detach(c);  // rebuilt at its new size by the next flush
        return false;
    }
    ci.object->setWorldTransform(toBt(p.position, p.rotation));
    world.updateSingleAabb(ci.object.get());
    if (!ci.builtDef.isTrigger) ++blockerVersion;  // own objects that are not triggers are static
    ci.key.capture(c.transform());
    return true;
}

void PhysicsWorld::Impl::regroupFollowers() {
    followers.clear();
    followerGroups.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        Collider* c = colliderAt(int(i));
        if (!c || !c->impl->object) continue;
        // Objects that moved are placed before their local pose is noted as the last placed one.
        // One that had to be detached is left out, and marks the lists stale again when flush()
        // rebuilds it.
        if (!c->impl->key.matches(c->transform()) && !placeFollower(*c)) continue;
        const Transform& t = c->transform();
        followers.push_back({c, &t, t.localPosition, t.localRotation, t.localScale});
    }
    // Sorting by address only brings children of one parent together; the stable sort keeps slot
    // order among them. Parents A, A, B give the groups (A, first 0, count 2) and (B, first 2,
    // count 1).
    std::stable_sort(followers.begin(), followers.end(), [](const Follower& a, const Follower& b) {
        return a.transform->parent() < b.transform->parent();
    });
    for (size_t i = 0; i < followers.size(); ++i) {
        const Transform* parent = followers[i].transform->parent();
        if (followerGroups.empty() || followerGroups.back().parent != parent) {
            followerGroups.push_back({parent, {}, i, 0});
            if (parent) followerGroups.back().chain.capture(*parent);
        }
        ++followerGroups.back().count;
    }
    followersStale = false;
}

void PhysicsWorld::Impl::syncFollowers() {
    if (followersStale) regroupFollowers();
    for (auto& g : followerGroups) {
        // The group's parent is only read through a member that still has it: a parent left
        // behind by a re-parented member may be gone.
        enum { Unknown, Same, Moved } chain = g.parent ? Unknown : Same;
        for (size_t i = g.first; i < g.first + g.count; ++i) {
            if (i + 8 < followers.size()) __builtin_prefetch(followers[i + 8].transform);  // scattered objects
            Follower& f = followers[i];
            const Transform& t = *f.transform;
            bool sameParent = t.parent() == g.parent;
            // The chain is compared once, at the first member that still has this parent, and the
            // answer serves the rest of the group.
            if (sameParent && chain == Unknown) chain = g.chain.matches(*g.parent) ? Same : Moved;
            // Bitwise: cheaper than float compares, and at worst a -0 sends us down the slow path.
            if (sameParent && chain == Same && !std::memcmp(&t.localPosition, &f.p, sizeof f.p) &&
                !std::memcmp(&t.localRotation, &f.r, sizeof f.r) && !std::memcmp(&t.localScale, &f.s, sizeof f.s))
                continue;
            if (!f.collider->impl->object) continue;  // detached earlier in this pass
            if (!sameParent) followersStale = true;   // re-parented: regroup next time
            if (!placeFollower(*f.collider)) continue;
            f.p = t.localPosition;
            f.r = t.localRotation;
            f.s = t.localScale;
        }
        if (chain == Moved) g.chain.capture(*g.parent);
    }
}

// Colliders whose definition was edited in place are rebuilt (once per step, not per query).
void PhysicsWorld::Impl::checkDefs() {
    // detach() marks the collider unresolved, and the prepare() that follows in step() builds it
    // from the new definition. Colliders not yet resolved will be built from it anyway.
    for (size_t i = 0; i < slots.size(); ++i)
        if (Collider* c = colliderAt(int(i)); c && c->impl->resolved && !sameDef(c->impl->builtDef, c->def)) detach(*c);
}

// Bullet follows whatever code did to the game objects since the last look.
void PhysicsWorld::Impl::syncPoses() {
    syncFollowers();
    const btVector3 worldGravity = toBt(owner->gravity);
    for (int id : bodySlots) {
        Rigidbody* rbp = bodyAt(id);
        if (!rbp) continue;
        Rigidbody& rb = *rbp;
        auto& bi = *rb.impl;
        const RigidbodyDef& d = rb.def;
        // These three go into the flags, the mass and the sweep settings, so a change needs a full
        // rebuild. Drag and gravity are set in place below.
        if (d.kinematic != bi.built.kinematic || d.mass != bi.built.mass || d.continuous != bi.built.continuous) {
            bi.dirty = true;
            structureDirty = true;
            continue;
        }
        if (!bi.inWorld) continue;
        btRigidBody& body = *bi.body;
        if (d.drag != bi.built.drag || d.angularDrag != bi.built.angularDrag) {
            applyDamping(body, d);
            bi.built.drag = d.drag;
            bi.built.angularDrag = d.angularDrag;
        }
        btVector3 g = d.useGravity ? worldGravity : btVector3(0, 0, 0);
        if (!d.kinematic && body.getGravity() != g) body.setGravity(g);
        if (!d.kinematic && (!finite(body.getLinearVelocity()) || !finite(body.getAngularVelocity()))) {
            resetToLastGood(rb, "velocity");
            continue;
        }
        if (bi.key.matches(rb.transform())) continue;
        WorldPose p = worldPose(rb.transform());
        if (!finite(p.position) || !finite(p.rotation)) continue;
        btTransform t = toBt(p.position, p.rotation);
        body.setWorldTransform(t);
        if (d.kinematic) ++blockerVersion;
        // A dynamic body jumps: with both transforms set there is no motion between the two
        // places. A kinematic one keeps its old interpolation transform, and from the gap Bullet
        // works out its velocity for the step.
        if (!d.kinematic) {  // teleported by code
            body.setInterpolationWorldTransform(t);
            body.activate(true);
            bi.lastGood = t;
        }
        // Without this a query before the next step would look for the body at its old bounds.
        world.updateSingleAabb(&body);
        bi.key.capture(rb.transform());
    }
    for (int id : characterSlots) {
        if (id < 0 || id >= int(slots.size()) || slots[static_cast<size_t>(id)].kind != Kind::Character) continue;
        auto* cc = static_cast<CharacterController*>(slots[static_cast<size_t>(id)].owner.get());
        if (!cc) continue;
        auto& ci = *cc->impl;
        if (ci.key.matches(cc->transform()) && ci.builtRadius == cc->radius && ci.builtHeight == cc->height &&
            ci.builtCenter == cc->center)
            continue;
        // Only the position counts: the capsule stays upright and takes no scale from the
        // transform.
        syncCharacter(*cc, cc->transform().position() + cc->center);
    }
}

void PhysicsWorld::Impl::resetToLastGood(Rigidbody& rb, const char* why) {
    auto& bi = *rb.impl;
    btRigidBody& body = *bi.body;
    std::string path = rb.gameObject()->path();
    Log::warnOnce("physics.nan." + path,
                  "physics: " + path + " got a non-finite " + why + "; reset to its last good pose");
    const btVector3 zero(0, 0, 0);
    body.forceActivationState(ACTIVE_TAG);  // Bullet parks bodies with broken bounds
    body.setWorldTransform(bi.lastGood);
    body.setInterpolationWorldTransform(bi.lastGood);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    body.clearForces();
    body.activate(true);
    world.updateSingleAabb(&body);
    // The transform goes back too, and its key is captured, so that syncPoses() does not take the
    // reset for a move by code.
    rb.transform().setPosition(toGlm(bi.lastGood.getOrigin()));
    rb.transform().setRotation(toGlm(bi.lastGood.getRotation()));
    bi.key.capture(rb.transform());
}

// ---- stepping ----

double PhysicsWorld::carry() const { return impl->accumulator; }
void PhysicsWorld::setCarry(double seconds) { impl->accumulator = seconds; }

void PhysicsWorld::simulate(float gameDeltaTime) {
    auto& w = *impl;
    if (!(gameDeltaTime > 0.f) || !std::isfinite(gameDeltaTime)) return;
    w.accumulator += gameDeltaTime;
    int steps = 0;
    // The small allowance lets a sum that rounding left just short of a step still run it. With
    // 2.5 steps gathered, two run and half a step waits for the next frame.
    while (w.accumulator + 1e-6 >= kFixedStep) {
        // With 7.3 steps due, five run and the other 2.3 are dropped.
        if (steps == kMaxStepsPerFrame) {
            w.accumulator = 0.0;
            break;
        }
        w.accumulator -= kFixedStep;
        ++steps;
        w.step();
    }
    if (w.accumulator < 0.0) w.accumulator = 0.0;
}

void PhysicsWorld::Impl::step() {
    checkDefs();
    prepare();
    // Taken before Bullet solves the contacts, since afterwards a body that hit something has
    // already been slowed or turned; the events report the speed of approach.
    for (int id : bodySlots)
        if (Rigidbody* rb = bodyAt(id); rb && rb->impl->inWorld)
            rb->impl->preStepVelocity = toGlm(rb->impl->body->getLinearVelocity());
    // With 0 substeps Bullet runs exactly one step of the given length and keeps no time of its
    // own; simulate() does the counting.
    world.stepSimulation(kFixedStep, 0, kFixedStep);
    writeBack();
    gatherAndDispatch();
}

namespace {
// The local pose of every level from t up to its root, as bytes.
void chainOf(const Transform& t, std::vector<unsigned char>& out) {
    out.clear();
    auto put = [&out](const auto& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), b, b + sizeof v);
    };
    for (const Transform* x = &t; x; x = x->parent()) {
        put(x->localPosition);
        put(x->localRotation);
        put(x->localScale);
    }
}
}  // namespace

const Transform::ChildFrame& PhysicsWorld::Impl::frameOf(const Transform& parent) {
    std::vector<unsigned char>& chain = chainScratch;
    chainOf(parent, chain);
    for (CachedFrame& c : frameCache)
        // Bits, not values: the same bits give the same frame, where -0 == 0 might not.
        if (c.parent == &parent && c.chain == chain) return c.frame;
    // Entries are replaced in turn, the fifth new parent taking the place of the first. The
    // reference returned holds only until its entry is replaced, so writeBack() copies the frame.
    CachedFrame& c = frameCache[nextCachedFrame++ % frameCache.size()];
    c.parent = &parent;
    c.chain.swap(chain);
    c.frame = parent.childFrame();
    return c.frame;
}

void PhysicsWorld::Impl::writeBack() {
    // The bodies of a stand share a parent (and the pieces of a burst crate theirs), so a few
    // parents' frames are worked out once for all their bodies.
    struct Framed {
        const Transform* parent = nullptr;
        Transform::ChildFrame frame;
    };
    std::array<Framed, 4> framed;
    size_t nextFramed = 0;
    for (int id : bodySlots) {
        Rigidbody* rb = bodyAt(id);
        if (!rb || !rb->impl->inWorld || rb->impl->built.kinematic) continue;
        auto& bi = *rb->impl;
        btRigidBody& body = *bi.body;
        const btTransform& t = body.getWorldTransform();
        bool still = t == bi.lastGood;  // the last good pose is finite, so then t is too
        if ((!still && !finite(t)) || !finite(body.getLinearVelocity()) || !finite(body.getAngularVelocity())) {
            resetToLastGood(*rb, "pose");
            continue;
        }
        if (still) continue;
        bi.lastGood = t;
        Transform& tr = rb->transform();
        glm::vec3 p = toGlm(t.getOrigin());
        glm::quat r = toGlm(t.getRotation());
        if (Transform* parent = tr.parent()) {
            // Within this pass a frame is found by its parent alone, without comparing the chain.
            // That holds only because the loop at the end clears frames that a written body has
            // moved.
            auto f = std::find_if(framed.begin(), framed.end(), [&](const Framed& x) { return x.parent == parent; });
            if (f == framed.end()) {
                f = framed.begin() + static_cast<std::ptrdiff_t>(nextFramed++ % framed.size());
                *f = {parent, frameOf(*parent)};
            }
            tr.setWorldPose(p, r, f->frame);
        } else {
            tr.localPosition = p;
            tr.localRotation = r;
        }
        // A body that is a framed parent, or above one, has just moved it.
        if (!tr.children().empty())
            for (Framed& x : framed)
                if (x.parent && (x.parent == &tr || x.parent->isChildOf(&tr))) x.parent = nullptr;
        // Captured after the write, so syncPoses() does not take Bullet's own movement for a
        // teleport.
        bi.key.capture(tr);
    }
}

void PhysicsWorld::Impl::dropPairsOf(int slot) {
    auto involves = [slot](uint64_t k) { return keyLow(k) == slot || keyHigh(k) == slot; };
    // Erasing keeps the order, which the binary search in pairChanges() relies on.
    std::erase_if(touching, involves);
    std::erase_if(overlapping, involves);
}

namespace {
glm::vec3 velocityOf(Collider* c) {
    // A kinematic body's velocity is what Bullet worked out from its movement for this step; a
    // dynamic one's is from before the solver changed it. A collider outside a body's compound
    // reports zero.
    Rigidbody* rb = c->impl->inCompound ? c->impl->body.get() : nullptr;
    if (!rb) return glm::vec3(0.f);
    return rb->def.kinematic ? toGlm(rb->impl->body->getLinearVelocity()) : rb->impl->preStepVelocity;
}

// One event to one side of its pair.
void deliverTo(const PhysicsWorld::Impl::PairEvent& e, Collider& self, Collider& other, int side) {
    using Event = PhysicsWorld::Impl::PairEvent;
    // Held as a reference and read again for each trigger handler, since one of them may destroy
    // the other collider.
    Ref<Collider> otherRef(&other);
    switch (e.type) {
        case Event::Contact: {
            // The velocity is the other side's as seen from self: if A moves at 3 along x into a
            // still B, A is told -3 and B +3.
            Collision col{otherRef, Ref<GameObject>(other.gameObject()), e.point,
                          side == 0 ? e.velB - e.velA : e.velA - e.velB};
            deliver(self, "onCollisionEnter", [&](Behaviour& b) { b.onCollisionEnter(col); });
            break;
        }
        case Event::Enter:
            deliver(self, "onTriggerEnter", [&](Behaviour& b) {
                if (Collider* o = otherRef.get()) b.onTriggerEnter(*o);
            });
            break;
        case Event::Exit:
            deliver(self, "onTriggerExit", [&](Behaviour& b) {
                if (Collider* o = otherRef.get()) b.onTriggerExit(*o);
            });
            break;
    }
}
}  // namespace

void PhysicsWorld::Impl::gatherAndDispatch() {
    gatherContacts();
    // The buffer is kept between steps; taken out while in use, as a handler may step the world.
    std::vector<PairEvent> events = std::move(eventScratch);
    events.clear();
    // All events are listed and the pair sets moved on before the first handler runs, so a handler
    // that steps the world compares with this step and not the one before.
    pairChanges(events);
    // Handlers may disable, destroy or load anything: every call rechecks both sides.
    for (auto& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            // If the first side's handlers remove either collider, the second side is not told.
            if (!live(self) || !live(other)) break;
            deliverTo(e, *self, *other, side);
        }
    }
    events.clear();
    eventScratch = std::move(events);
}

// The live collider slot of a shape, or -1 (a shape's user index is its collider's slot).
int PhysicsWorld::Impl::slotOf(const btCollisionShape* s) const {
    return s && colliderAt(s->getUserIndex()) ? s->getUserIndex() : -1;
}

// The slot behind every contact point of a side, when its shape names one for all of them: a
// plain shape, or a compound of one child. Many is a compound of several (each point names its child).
PhysicsWorld::Impl::Side PhysicsWorld::Impl::sideOf(const btCollisionObject* obj) const {
    const btCollisionShape* s = obj->getCollisionShape();
    if (s && s->isCompound()) {
        auto* cs = static_cast<const btCompoundShape*>(s);
        int n = cs->getNumChildShapes();
        if (n != 1) return {-1, n > 1};
        s = cs->getChildShape(0);
    }
    return {slotOf(s), false};
}

int PhysicsWorld::Impl::slotOfChild(const btCollisionObject* obj, int childIndex) const {
    auto* cs = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    return childIndex >= 0 && childIndex < cs->getNumChildShapes() ? slotOf(cs->getChildShape(childIndex)) : -1;
}

// A manifold whose points all name one pair, as one entry: its first point, or its first deep one.
PhysicsWorld::Impl::Seen PhysicsWorld::Impl::foldedPair(const btPersistentManifold& m, uint64_t key, uint32_t order,
                                                        bool trigger) {
    const btManifoldPoint& first = m.getContactPoint(0);
    Seen e{key, order, trigger, first.getDistance() <= kTouchDistance, toGlm(first.getPositionWorldOnB())};
    // Stops at the first point that touches. Distances of 0.004, 0.0005 and -0.01 give one deep
    // entry at the second point; with none deep it stays at the first.
    for (int p = 1; p < m.getNumContacts() && !e.deep; ++p)
        if (const btManifoldPoint& pt = m.getContactPoint(p); pt.getDistance() <= kTouchDistance) {
            e.deep = true;
            e.point = toGlm(pt.getPositionWorldOnB());
        }
    return e;
}

// Every contact point of the last step into seenScratch, by pair, then in manifold order. Points
// of one pair that come one after another are folded into one entry as the event gathering reads
// them: the first, or the first deep one.
void PhysicsWorld::Impl::gatherContacts() {
    std::vector<Seen>& seen = seenScratch;  // kept between steps: no allocation per step
    seen.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Side s0 = sideOf(o0), s1 = sideOf(o1);
        if ((s0.slot < 0 && !s0.many) || (s1.slot < 0 && !s1.many)) continue;  // no collider on a side
        if (s0.slot >= 0 && s0.slot == s1.slot) continue;
        // Triggers are made without contact response, so one such side makes the pair an overlap
        // and not a contact.
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (!s0.many && !s1.many) {
            seen.push_back(foldedPair(*m, pairKey(s0.slot, s1.slot), static_cast<uint32_t>(seen.size()), trigger));
            continue;
        }
        size_t before = seen.size();  // entries of earlier manifolds are never folded into
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            int a = s0.many ? slotOfChild(o0, pt.m_index0) : s0.slot;
            int b = s1.many ? slotOfChild(o1, pt.m_index1) : s1.slot;
            if (a < 0 || b < 0 || a == b) continue;
            uint64_t key = pairKey(a, b);
            bool deep = pt.getDistance() <= kTouchDistance;
            // Only neighbours are folded: pairs in the order 5, 5, 9, 5 give the entries 5, 9, 5.
            // The sort brings the two 5s together and pairChanges() merges them.
            if (seen.size() > before && seen.back().key == key) {
                Seen& last = seen.back();
                if (deep && !last.deep) {
                    last.deep = true;
                    last.point = toGlm(pt.getPositionWorldOnB());
                }
                continue;
            }
            seen.push_back({key, static_cast<uint32_t>(seen.size()), trigger, deep, toGlm(pt.getPositionWorldOnB())});
        }
    }
    // What a stable sort gives, without its buffer.
    std::sort(seen.begin(), seen.end(),
              [](const Seen& x, const Seen& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
}

// The pairs that began touching or overlapping, and the overlaps that ended; the sets move on.
void PhysicsWorld::Impl::pairChanges(std::vector<PairEvent>& events) {
    const std::vector<Seen>& seen = seenScratch;
    std::vector<uint64_t>& nowTouching = touchingScratch;  // the sets of the step before, emptied
    std::vector<uint64_t>& nowOverlapping = overlappingScratch;
    nowTouching.clear();
    nowOverlapping.clear();
    for (size_t i = 0; i < seen.size();) {
        Seen s = seen[i];
        for (++i; i < seen.size() && seen[i].key == s.key; ++i)
            if (seen[i].deep && !s.deep) {
                s.deep = true;
                s.point = seen[i].point;
            }
        auto& before = s.trigger ? overlapping : touching;
        auto& now = s.trigger ? nowOverlapping : nowTouching;
        bool was = std::binary_search(before.begin(), before.end(), s.key);
        // A pair begins only with a deep point but then lasts while Bullet keeps any point for it.
        // A gap going 0.005, 0, 0.005 begins at 0 and is still on at the third step, so a body
        // that trembles at rest is not reported again and again.
        if (was || s.deep) now.push_back(s.key);
        if (was || !s.deep) continue;
        Collider* a = colliderAt(keyLow(s.key));
        Collider* b = colliderAt(keyHigh(s.key));
        if (s.trigger)
            events.push_back({PairEvent::Enter, a, b, s.point});
        else
            events.push_back({PairEvent::Contact, a, b, s.point, velocityOf(a), velocityOf(b)});
    }
    // Overlaps that ended: in the old set and not in the new, both sorted.
    auto now = nowOverlapping.begin();
    // Both sets are walked once, side by side. Old {2, 5, 9} against new {5, 7}: 2 and 9 exit, 5
    // stays. Only overlaps are reported when they end; a contact that ends just drops out of its
    // set.
    for (uint64_t k : overlapping) {
        while (now != nowOverlapping.end() && *now < k) ++now;
        if (now != nowOverlapping.end() && *now == k) continue;
        events.push_back({PairEvent::Exit, colliderAt(keyLow(k)), colliderAt(keyHigh(k))});
    }
    touching.swap(nowTouching);
    overlapping.swap(nowOverlapping);
}

}  // namespace rs
