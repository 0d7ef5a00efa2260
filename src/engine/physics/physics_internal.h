// Bullet side of the physics components, shared by the physics sources only.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/physics/ccd_world.h"

namespace rs::phys {

// Broadphase groups: which kinds of Bullet objects may pair at all.
enum Group : int {
    kStatic = 1 << 0,
    kDynamic = 1 << 1,
    kKinematic = 1 << 2,
    kTriggerStatic = 1 << 3,
    kTriggerBody = 1 << 4,  // a trigger that follows a rigid body
    kCharacter = 1 << 5,
};
int maskFor(int group);

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& r) { return btTransform(toBt(r), toBt(p)); }

// Inline: every step asks them of every body.
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
inline bool finite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return finite(t.getOrigin()) && finite(b[0]) && finite(b[1]) && finite(b[2]);
}

struct WorldPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};  // lossy: product of the local scales up the tree
};
WorldPose worldPose(const Transform& t);

// Local pose of every level from an object up to its root. The world pose is a function of it,
// so a snapshot that still matches means the object has not moved, without any matrix work.
class PoseKey {
public:
    bool matches(const Transform& t) const;
    void capture(const Transform& t);

private:
    struct Level {
        glm::vec3 p;
        glm::quat r;
        glm::vec3 s;
    };
    static constexpr int kInline = 4;  // typical depth; kept inline because every query reads it
    Level near_[kInline];
    std::vector<Level> far_;
    int depth_ = 0;
};

bool sameDef(const ColliderDef& a, const ColliderDef& b);
float massOf(const RigidbodyDef& def);
void applyDamping(btRigidBody& body, const RigidbodyDef& def);
// Convex shape for def at the given lossy scale (sizes baked in, not setLocalScaling).
std::unique_ptr<btConvexShape> makeShape(const ColliderDef& def, const glm::vec3& scale);

}  // namespace rs::phys

namespace rs {

struct Collider::Impl {
    PhysicsWorld* world = nullptr;
    int slot = -1;          // id in the world while enabled; also the shape's user index
    bool resolved = false;  // placement decided for the current structure
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCompoundShape> offset;    // own object with a centre offset
    std::unique_ptr<btCollisionObject> object;  // own object: static, or a trigger
    Ref<Rigidbody> body;                        // body whose compound holds it, or that a trigger follows
    bool inCompound = false;
    ColliderDef builtDef;
    glm::vec3 builtScale{1.f};
    phys::PoseKey key;
};

struct Rigidbody::Impl {
    Impl(Rigidbody& owner);
    PhysicsWorld* world = nullptr;
    int slot = -1;
    bool inWorld = false;
    bool dirty = true;  // compound or mass properties need rebuilding
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Ref<Collider>> members;
    RigidbodyDef built;
    phys::PoseKey key;
    btTransform lastGood;
    glm::vec3 preStepVelocity{0.f};
};

struct CharacterController::Impl {
    PhysicsWorld* world = nullptr;
    int slot = -1;
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btCollisionObject> object;
    float builtRadius = 0.f, builtHeight = 0.f;
    glm::vec3 builtCenter{0.f};
    phys::PoseKey key;
    bool supported = false;  // rested on something last move, ground or not
    // Everything a move's sweeps depend on. Bytes compared: a -0 only costs a full move.
    struct MoveKey {
        uint64_t blockers;  // the world's blocker version
        glm::vec3 start, delta, center;
        float radius, height, stepOffset, slopeLimit;
        uint32_t state;  // grounded, supported before the move
    };
    static_assert(sizeof(MoveKey) == 64, "no padding: keys are compared as bytes");
    // The last full move. Asked the same again in a world whose blockers have not changed, the
    // sweeps find the same, so a capsule at rest skips them.
    struct LastMove {
        bool valid = false;
        MoveKey key{};
        glm::vec3 pos{0.f};
        bool grounded = false, supported = false;
    } last;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Parts of one rigid body (its compound and the triggers that follow it) never pair.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    phys::CcdWorld world{&dispatcher, &broadphase, &solver, &config};

    enum class Kind : uint8_t { Free, Collider, Body, Character };
    struct Slot {
        Kind kind = Kind::Free;
        Ref<Behaviour> owner;
    };
    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    int allocSlot(Kind kind, Behaviour* owner);
    void freeSlot(int id);
    Collider* colliderAt(int id) const;
    Rigidbody* bodyAt(int id) const;
    // The collider behind a Bullet object, given the compound child index Bullet reports.
    Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;

    // Registration from onEnable / onDisable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCharacter(CharacterController& cc);
    void removeCharacter(CharacterController& cc);

    // Before every query and step: structure first, then poses moved by code.
    void prepare();
    void flush();
    void syncPoses();
    void resolve(Collider& c);
    void detach(Collider& c);
    void makeOwnObject(Collider& c, Rigidbody* follow);
    void rebuildBody(Rigidbody& rb);
    void resetToLastGood(Rigidbody& rb, const char* why);
    void syncCharacter(CharacterController& cc, const glm::vec3& capsuleCenter);

    // Own objects that follow their game object, grouped by parent so each parent chain is
    // checked once per query. Raw pointers are safe: any removal marks the lists stale first.
    struct Follower {
        Collider* collider;
        const Transform* transform;
        glm::vec3 p;  // its local pose when last placed
        glm::quat r;
        glm::vec3 s;
    };
    struct FollowerGroup {
        const Transform* parent;
        phys::PoseKey chain;  // the parent and above
        size_t first, count;
    };
    std::vector<Follower> followers;
    std::vector<FollowerGroup> followerGroups;
    bool followersStale = true;
    bool placeFollower(Collider& c);
    void regroupFollowers();
    std::vector<int> bodySlots, characterSlots;
    void syncFollowers();
    void checkDefs();

    void step();
    void writeBack();
    // The frames of the last parents written into, kept over steps with the exact bits of each
    // parent's chain: a stand's root stays put, so its inverse is not worked out again every step.
    struct CachedFrame {
        const Transform* parent = nullptr;
        std::vector<unsigned char> chain;  // local position, rotation and scale of each level up to the root
        Transform::ChildFrame frame;
    };
    std::array<CachedFrame, 4> frameCache;
    size_t nextCachedFrame = 0;
    std::vector<unsigned char> chainScratch;
    const Transform::ChildFrame& frameOf(const Transform& parent);
    void gatherAndDispatch();
    // A change of one pair in the last step, for its two colliders' behaviours.
    struct PairEvent {
        enum Type { Contact, Enter, Exit } type;
        Ref<Collider> a, b;
        glm::vec3 point{0.f};
        glm::vec3 velA{0.f}, velB{0.f};
    };
    std::vector<PairEvent> eventScratch;
    void gatherContacts();
    void pairChanges(std::vector<PairEvent>& events);
    void dropPairsOf(int colliderSlot);

    bool structureDirty = false;
    bool reresolveAll = false;
    // Bumped whenever a static or kinematic object may have been added, removed, moved or
    // rebuilt: what a character's sweeps hit. Conservative (structure changes always bump).
    uint64_t blockerVersion = 0;
    double accumulator = 0.0;
    glm::vec3 appliedGravity{0.f};
    PhysicsWorld* owner = nullptr;

    // Touching pairs of collider slots (low slot in the high half), sorted.
    std::vector<uint64_t> touching, overlapping;
    // One contact point of the last step, as the event gathering reads them.
    struct Seen {
        uint64_t key;
        uint32_t order;
        bool trigger;
        bool deep;
        glm::vec3 point;
    };
    std::vector<Seen> seenScratch;
    static Seen foldedPair(const btPersistentManifold& m, uint64_t key, uint32_t order, bool trigger);
    std::vector<uint64_t> touchingScratch, overlappingScratch;
    struct Side {
        int slot;   // the one collider of every point, or -1
        bool many;  // a compound of several: each point names its child
    };
    int slotOf(const btCollisionShape* s) const;
    Side sideOf(const btCollisionObject* obj) const;
    int slotOfChild(const btCollisionObject* obj, int childIndex) const;
};

namespace phys {
Rigidbody::Impl& implOf(Rigidbody& rb);
// Nearest rigid body in the world on the collider's object or an ancestor.
Rigidbody* registeredBodyFor(const Collider& c);
}  // namespace phys

}  // namespace rs
