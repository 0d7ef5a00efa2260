// Physics on Bullet: colliders, rigid bodies, ray casts, overlaps, contact and trigger events,
// and a capsule character mover. Game objects own the pose; Bullet follows it (static and
// kinematic) or drives it (dynamic bodies).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class GameObject;
class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder };

// Sizes: box = full extents; sphere: radius = size.x; capsule and cylinder (along local y):
// radius = size.x, total height = size.y.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{1.f};
    glm::vec3 center{0.f};
    bool isTrigger = false;
    float bounciness = 0.f;
    float friction = 0.6f;
};

class Collider final : public Behaviour {
public:
    explicit Collider(ColliderDef def = {});
    ~Collider() override;
    ColliderDef def;
    // The rigid body this collider belongs to (on its object or an ancestor), if any.
    Rigidbody* attachedRigidbody() const;
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    std::unique_ptr<Impl> impl;  // Bullet side, owned here
};

struct RigidbodyDef {
    float mass = 1.f;
    bool kinematic = false;
    bool useGravity = true;
    bool continuous = false;  // fast small bodies: continuous collision detection
    float drag = 0.f;
    float angularDrag = 0.05f;
};

enum class ForceMode { Force, Impulse, VelocityChange };

class Rigidbody final : public Behaviour {
public:
    explicit Rigidbody(RigidbodyDef def = {});
    ~Rigidbody() override;
    RigidbodyDef def;
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setKinematic(bool kinematic);
    bool isKinematic() const { return def.kinematic; }
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // The rigid body's object when the collider belongs to one, else the collider's.
    GameObject* gameObject() const;
};

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // its object
    glm::vec3 point{0.f};
    glm::vec3 relativeVelocity{0.f};
};

constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity{0.f, -9.81f, 0.f};
    static constexpr float kFixedStep = 0.02f;

    // Frame step 4: one fixed step per 0.02 s of game time accumulated, then contact and trigger events.
    void simulate(float gameDeltaTime);
    // Game time not yet stepped (under one fixed step); a replay starts from the recorded one.
    double carry() const;
    void setCarry(double seconds);
    // Closest non-trigger hit along the ray against the layers in mask.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                 RaycastHit& hit);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, uint32_t mask = kAllLayers);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Capsule character mover over the collision world (first-person body).
class CharacterController : public Behaviour {
public:
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.f;
    glm::vec3 center{0.f};
    // Moves by delta, sliding along what it touches; returns true when it touched ground.
    bool move(const glm::vec3& delta);
    CharacterController();
    bool isGrounded() const { return grounded_; }
    glm::vec3 velocity() const { return velocity_; }
    void onEnable() override;
    void onDisable() override;
    ~CharacterController() override;

    struct Impl;
    std::unique_ptr<Impl> impl;

private:
    glm::vec3 collide(const glm::vec3& capsuleStart, const glm::vec3& delta);
    bool grounded_ = false;
    glm::vec3 velocity_{0.f};
};

}  // namespace rs
