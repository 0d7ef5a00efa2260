/*
 * Connects collider and rigid body components to the physics world. Enabling registers a component
 * with the current engine's world; disabling or destroying it unregisters it if its slot is still
 * zero or above. A rigid body's Bullet side is built on first need, so velocities and forces work
 * before registration. Forces first flush the world's pending changes, then act on the Bullet body
 * and wake it.
 */
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/physics_internal.h"

namespace rs {
using namespace phys;

namespace {
PhysicsWorld::Impl* worldOf(PhysicsWorld* w) { return w ? w->impl.get() : nullptr; }
}  // namespace

// ---- Collider ----

Collider::Collider(ColliderDef d) : def(d) {}

Collider::~Collider() {
    // Covers a collider destroyed while still registered, so the world is not left holding a dead
    // one.
    if (impl && impl->slot >= 0)
        if (auto* w = worldOf(impl->world)) w->removeCollider(*this);
}

void Collider::onEnable() {
    if (Engine::exists()) Engine::current().physics().impl->addCollider(*this);
}

void Collider::onDisable() {
    if (impl && impl->slot >= 0)
        if (auto* w = worldOf(impl->world)) w->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The stored body is used only once resolved; until then the owner is looked up afresh.
    if (impl && impl->slot >= 0 && impl->resolved) return impl->body.get();
    return registeredBodyFor(*this);
}

// ---- Rigidbody ----

Rigidbody::Impl::Impl(Rigidbody& owner) {
    compound = std::make_unique<btCompoundShape>();
    // Zero mass is how Bullet marks a body that forces cannot move. The inertia below is a tenth
    // of the mass per axis, as the compound is still empty.
    float mass = owner.def.kinematic ? 0.f : massOf(owner.def);
    // No motion state: the pose is read from the body after each step, and Bullet's per-step
    // interpolation into a motion state would be work nobody reads.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), btVector3(1, 1, 1) * (0.1f * mass));
    body = std::make_unique<btRigidBody>(info);
    // Without this flag Bullet would write the world's gravity into the body when it is added.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setUserIndex2(-1);
    WorldPose p = worldPose(owner.transform());
    // A NaN or infinite pose must not reach Bullet, so the body then starts at the identity.
    lastGood = finite(p.position) && finite(p.rotation) ? toBt(p.position, p.rotation) : btTransform::getIdentity();
    body->setWorldTransform(lastGood);
    // Bullet derives a kinematic body's velocity from the change since this transform; left at the
    // origin, it would show a false jump.
    body->setInterpolationWorldTransform(lastGood);
}

Rigidbody::Impl& phys::implOf(Rigidbody& rb) {
    // Created on first use, so a builder may set velocities before the body is enabled.
    if (!rb.impl) rb.impl = std::make_unique<Rigidbody::Impl>(rb);
    return *rb.impl;
}

Rigidbody::Rigidbody(RigidbodyDef d) : def(d) {}

Rigidbody::~Rigidbody() {
    if (impl && impl->slot >= 0)
        if (auto* w = worldOf(impl->world)) w->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (Engine::exists()) Engine::current().physics().impl->addBody(*this);
}

void Rigidbody::onDisable() {
    if (impl && impl->slot >= 0)
        if (auto* w = worldOf(impl->world)) w->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const { return impl ? toGlm(impl->body->getLinearVelocity()) : glm::vec3(0.f); }

void Rigidbody::setVelocity(const glm::vec3& v) {
    auto& bi = implOf(*this);
    bi.body->setLinearVelocity(toBt(v));
    // A sleeping body is not integrated, so the new velocity would have no effect until something
    // woke it.
    bi.body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return impl ? toGlm(impl->body->getAngularVelocity()) : glm::vec3(0.f); }

void Rigidbody::setKinematic(bool kinematic) {
    if (def.kinematic == kinematic) return;
    def.kinematic = kinematic;
    if (impl && impl->slot >= 0 && impl->world) {
        // Only flags are set here; the Bullet body itself is not changed in this call.
        impl->dirty = true;
        impl->world->impl->structureDirty = true;
    }
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (def.kinematic) return;  // driven by its transform only
    auto& bi = implOf(*this);
    if (auto* w = worldOf(bi.world)) w->flush();  // mass properties match the colliders
    btRigidBody& b = *bi.body;
    btVector3 f = toBt(force);
    // With mass 2 and a value of 10, Force adds 0.1 to the speed over one 0.02 s step, Impulse
    // adds 5 at once and VelocityChange adds 10. The last uses massOf, so that it cancels the same
    // limited mass the body was given.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(f * massOf(def)); break;
    }
    b.activate(true);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (def.kinematic) return;
    auto& bi = implOf(*this);
    if (auto* w = worldOf(bi.world)) w->flush();
    btRigidBody& b = *bi.body;
    btVector3 f = toBt(force);
    // The game object is the authority: code may have moved it since the last step.
    btVector3 rel = toBt(position - transform().position());
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // Only the linear part is independent of mass here; the spin still depends on the body's
        // inertia.
        case ForceMode::VelocityChange: b.applyImpulse(f * massOf(def), rel); break;
    }
    b.activate(true);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    glm::vec3 pos = transform().position();
    float dist = glm::length(pos - center);
    if (radius > 0.f && dist > radius) return;
    // Falloff is linear from the unshifted centre: force 100 at distance 4 of radius 10 gives 60.
    // A radius of zero or less means no limit and full force.
    float falloff = radius > 0.f ? 1.f - dist / radius : 1.f;
    // Shifting the centre down makes the push lift bodies.
    glm::vec3 dir = pos - (center - glm::vec3(0.f, upwardsModifier, 0.f));
    float len = glm::length(dir);
    // A body exactly at the shifted centre has no direction to be pushed in, so it goes straight
    // up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.f, 1.f, 0.f);
    addForce(dir * (force * falloff), mode);
}

// ---- queries' results ----

GameObject* RaycastHit::gameObject() const {
    // A Ref reads empty once its target is gone, so a destroyed body falls back to the collider's
    // object, and null results when both are gone.
    if (Rigidbody* rb = rigidbody.get()) return rb->gameObject();
    if (Collider* c = collider.get()) return c->gameObject();
    return nullptr;
}

}  // namespace rs
