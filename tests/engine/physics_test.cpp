/*
 * Checks rays, rigidbodies, triggers and the character controller by running a real engine with
 * made-up frame times and comparing the outcome with hand-worked numbers. The fixture owns one
 * engine per test; helpers put colliders and bodies in its active scene, frames are then run, and
 * the tests read back transforms, velocities or the events a recording behaviour collected. Object
 * destruction takes effect only when a frame runs, so loops that reuse a place destroy their
 * objects and run a frame before the next case. Expected positions rely on the shared floor having
 * its top at y = 0.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace rs {
namespace {

// Shorter than the 0.02 s physics step: six frames make 0.1 s, which is five steps, so some frames
// run no step at all. Tests that need exactly one step pass PhysicsWorld::kFixedStep instead.
constexpr float kFrame = 1.f / 60.f;
const glm::vec3 kForward{0.f, 0.f, 1.f};

// Size is the full edge length, so box(glm::vec3(1.f)) reaches 0.5 from its centre. The expected
// distances and rest heights below depend on that.
ColliderDef box(glm::vec3 size, bool trigger = false) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.isTrigger = trigger;
    return d;
}
ColliderDef sphere(float r) {
    ColliderDef d;
    d.shape = ColliderShape::Sphere;
    d.size = glm::vec3(r);
    return d;
}

// Logs each callback as "verb name" in order of arrival, so one vector comparison checks the kind,
// the partner, the order and the number of events together.
struct Recorder : Behaviour {
    std::vector<std::string> events;
    // Overwritten by each collision, so it describes the latest one. Kept so that contact details
    // can be checked after the run.
    Collision last;
    void onCollisionEnter(const Collision& c) override {
        events.push_back("collide " + c.gameObject->name);
        last = c;
    }
    void onTriggerEnter(Collider& o) override { events.push_back("enter " + o.gameObject()->name); }
    void onTriggerExit(Collider& o) override { events.push_back("exit " + o.gameObject()->name); }
};

// Being a base class, this runs before the fixture's engine member is constructed. The log thus
// starts empty for each test, which the count of warnings in NonFiniteStateIsResetOnceWithAWarning
// needs.
struct Quiet {
    Quiet() {
        Log::setEcho(false);
        Log::clear();
    }
};

// Gives each test its own engine and the helpers to fill and advance it. Quiet comes first in the
// base list, so the log is silenced and emptied before anything else in the fixture is built.
class PhysicsTest : protected Quiet, public ::testing::Test {
protected:
    Engine engine;
    Scene& scene() { return engine.scenes().active(); }
    PhysicsWorld& physics() { return engine.physics(); }

    // The position is local to the parent when one is given. No body is added, so the collider is
    // static unless body() is called on the object or one of its ancestors has a Rigidbody.
    GameObject* solid(const std::string& name, const ColliderDef& def, glm::vec3 pos, GameObject* parent = nullptr) {
        GameObject* g = scene().createObject(name, parent);
        g->transform.localPosition = pos;
        g->addComponent<Collider>(def);
        return g;
    }
    // Call it once per object. Mass defaults to 1, which lets impulses be read directly as
    // velocity changes.
    Rigidbody* body(GameObject* g, bool gravity = true, float mass = 1.f) {
        RigidbodyDef d;
        d.useGravity = gravity;
        d.mass = mass;
        return g->addComponent<Rigidbody>(d);
    }
    // One unit thick and centred at -0.5, so the top is at y = 0 and the underside at y = -1. It
    // spans -10 to 10 in x and z.
    GameObject* floor() { return solid("Floor", box({20.f, 1.f, 20.f}), {0.f, -0.5f, 0.f}); }
    // Rounds to whole frames instead of truncating: 0.1 s divided by kFrame could come out just
    // under 6 in floating point and lose a frame.
    void run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    // Name of what a ray along +z from (x, y, -10) hits first, "" for nothing.
    std::string aimAt(float x, float y, uint32_t mask = kAllLayers) {
        RaycastHit hit;
        if (!physics().raycast({x, y, -10.f}, kForward, 100.f, mask, hit)) return "";
        return hit.gameObject()->name;
    }
};

// ---------- rays ----------

using PhysicsRaycast = PhysicsTest;

// Rings as the range builds them: thin discs 3 mm apart, smaller ones nearer the shooter.
TEST_F(PhysicsRaycast, PicksTheInnermostRingUnderTheAim) {
    // Neighbouring rings are 4 mm thick but only 3 mm apart, so they overlap in depth and the ray
    // must sort front faces 3 mm apart correctly. Both shapes are tried, since each has its own
    // ray test and its own meaning of size.
    const ColliderShape shapes[] = {ColliderShape::Cylinder, ColliderShape::Box};
    for (int k = 0; k < 2; ++k) {  // one target of each shape, side by side
        GameObject* face = scene().createObject("Face");
        face->transform.localPosition = {10.f * float(k), 1.f, 5.f};
        // Sits behind the rings and is 1.1 wide, so it reaches 0.55 from the centre, just past the
        // largest ring's 0.5. An aim at 0.52 therefore finds the board, which keeps its default
        // tag.
        solid("Board", box({1.1f, 1.1f, 0.03f}), {0.f, 0.f, 0.03f}, face);
        for (int ring = 1; ring <= 11; ++ring) {
            // Radii shrink by 0.045 per ring: ring 1 is 0.5, ring 5 is 0.32, ring 10 is 0.095. The
            // eleventh breaks the series with 0.04.
            float r = ring == 11 ? 0.04f : 0.5f - 0.045f * float(ring - 1);
            ColliderDef d;
            d.shape = shapes[k];
            // A box takes full edge lengths and a cylinder takes its radius in x and z, hence 2 *
            // r for one and r for the other. The thickness is the full 4 mm in both.
            d.size = d.shape == ColliderShape::Box ? glm::vec3(2.f * r, 0.004f, 2.f * r) : glm::vec3(r, 0.004f, r);
            GameObject* g = solid("Ring" + std::to_string(ring), d, {0.f, 0.f, -0.003f * float(ring)}, face);
            g->tag = ring == 11 ? "15" : std::to_string(ring);
            // The discs are modelled flat, with their axis along y. A quarter turn about x points
            // that axis along z, towards the ray.
            g->transform.setLocalEuler({90.f, 0.f, 0.f});
        }
    }
    // Each aim picks the smallest ring that still covers it. At x = 0.30, ring 5 (0.32) covers the
    // point and ring 6 (0.275) does not, so the tag is "5". Its front face is at 5 - 5 * 0.003 -
    // 0.002, the last term being half the thickness.
    struct Case {
        float x;
        const char* tag;  // "" = miss
        float faceZ;      // world z of the face hit
    } cases[] = {
        {0.f, "15", 5.f - 0.033f - 0.002f},        {0.06f, "10", 5.f - 0.030f - 0.002f},
        {0.30f, "5", 5.f - 0.015f - 0.002f},       {0.49f, "1", 5.f - 0.003f - 0.002f},
        {0.52f, "Untagged", 5.f + 0.03f - 0.015f}, {0.70f, "", 0.f},
    };
    for (int k = 0; k < 2; ++k)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "shape " << int(shapes[k]) << " x " << c.x);
            RaycastHit hit;
            bool ok = physics().raycast({10.f * float(k) + c.x, 1.f, -10.f}, kForward, 100.f, kAllLayers, hit);
            ASSERT_EQ(ok, *c.tag != 0);
            if (!ok) continue;
            EXPECT_EQ(hit.gameObject()->tag, c.tag);
            // Nothing here has a Rigidbody, so the hit's object must be the collider's own.
            // HitOnACompoundReportsItsBody covers the case where the two differ.
            EXPECT_EQ(hit.collider->gameObject(), hit.gameObject());
            EXPECT_NEAR(hit.point.z, c.faceZ, 1e-4f);
            // The ray starts at z = -10, so the distance is the world z of the face plus 10.
            EXPECT_NEAR(hit.distance, c.faceZ + 10.f, 1e-4f);
            EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
        }
}

TEST_F(PhysicsRaycast, LayerMaskChoosesWhatIsSeen) {
    solid("Near", box(glm::vec3(1.f)), {0.f, 0.f, 0.f})->layer = 3;
    solid("Far", box(glm::vec3(1.f)), {0.f, 0.f, 4.f});
    struct Case {
        uint32_t mask;
        const char* ray;
        // The sphere sits at z = 2, between a face at 0.5 and one at 3.5. Both are 1.5 away, so a
        // radius of 1.6 reaches each of them and the mask alone decides the count.
        size_t overlaps;  // sphere touching both
    } cases[] = {{kAllLayers, "Near", 2}, {~(1u << 3), "Far", 1}, {1u << 3, "Near", 1}, {1u << 5, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(aimAt(0.f, 0.f, c.mask), c.ray);
        EXPECT_EQ(physics().overlapSphere({0.f, 0.f, 2.f}, 1.6f, c.mask).size(), c.overlaps);
    }
}

TEST_F(PhysicsRaycast, TriggersAreOverlappedButNotHit) {
    // The trigger lies in front of the wall on the same line, so a ray that stopped at triggers
    // would report "Zone".
    GameObject* zone = solid("Zone", box(glm::vec3(1.f), true), {0.f, 0.f, 0.f});
    solid("Wall", box(glm::vec3(1.f)), {0.f, 0.f, 3.f});
    EXPECT_EQ(aimAt(0.f, 0.f), "Wall");
    auto inZone = physics().overlapSphere({0.f, 0.f, 0.f}, 0.1f);
    ASSERT_EQ(inZone.size(), 1u);
    EXPECT_EQ(inZone[0]->gameObject(), zone);
    // The point z = 1.5 is 1.0 from the zone's face at 0.5 and 1.0 from the wall's at 2.5. A
    // radius of 1.05 touches both and 0.9 touches neither.
    EXPECT_EQ(physics().overlapSphere({0.f, 0.f, 1.5f}, 1.05f).size(), 2u);
    EXPECT_TRUE(physics().overlapSphere({0.f, 0.f, 1.5f}, 0.9f).empty());
}

TEST_F(PhysicsRaycast, InactiveDisabledAndDestroyedAreNotHit) {
    GameObject* parent = scene().createObject("Parent");
    GameObject* target = solid("Target", box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, parent);
    ASSERT_EQ(aimAt(0.f, 0.f), "Target");

    // The target itself stays active; switching off an ancestor must be enough to hide it from
    // rays, and switching it on again must bring it back.
    parent->setActive(false);
    EXPECT_EQ(aimAt(0.f, 0.f), "");
    parent->setActive(true);
    EXPECT_EQ(aimAt(0.f, 0.f), "Target");

    target->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(aimAt(0.f, 0.f), "");
    target->getComponent<Collider>()->setEnabled(true);

    scene().destroy(target);
    EXPECT_EQ(aimAt(0.f, 0.f), "Target");  // destruction waits for the end of the frame
    engine.frame(kFrame);
    EXPECT_EQ(aimAt(0.f, 0.f), "");
}

TEST_F(PhysicsRaycast, FollowsObjectsMovedByCode) {
    using Move = void (*)(GameObject & obj, GameObject & parent);
    // Each case starts with the object at the origin, applies one change through the transform or
    // the hierarchy, then aims where the object should be. Distances are 10 minus the half depth:
    // 9.5 for a unit cube, 9 once the 2-long side is turned to face along z, and 8.5 when scaled
    // by 3. The scaled case aims at x = 1.2, which the unscaled cube, reaching 0.5, would not
    // cover.
    struct Case {
        const char* name;
        glm::vec3 size;
        int body;  // 0 none, 1 kinematic, 2 dynamic
        Move move;
        glm::vec2 aim;  // where the object now is
        float distance;
        bool settle = false;  // a frame without physics time before looking
    } cases[] = {
        {"moved",
         glm::vec3(1.f),
         0,
         [](GameObject& o, GameObject&) { o.transform.localPosition.x = 5.f; },
         {5.f, 0.f},
         9.5f},
        {"parent moved",
         glm::vec3(1.f),
         0,
         [](GameObject&, GameObject& p) { p.transform.localPosition.y = 3.f; },
         {0.f, 3.f},
         9.5f},
        {"parent turned",
         {2.f, 1.f, 1.f},
         0,
         [](GameObject&, GameObject& p) {
             p.transform.setLocalEuler({0.f, 90.f, 0.f});
         },
         {0.f, 0.f},
         9.f},
        {"scaled",
         glm::vec3(1.f),
         0,
         [](GameObject& o, GameObject&) { o.transform.localScale = glm::vec3(3.f); },
         {1.2f, 0.f},
         8.5f},
        {"kinematic",
         glm::vec3(1.f),
         1,
         [](GameObject& o, GameObject&) { o.transform.localPosition.x = -4.f; },
         {-4.f, 0.f},
         9.5f},
        {"teleported",
         glm::vec3(1.f),
         2,
         [](GameObject& o, GameObject&) {
             o.transform.setPosition({2.f, 2.f, 0.f});
         },
         {2.f, 2.f},
         9.5f},
        {"left its parent, which then went",
         glm::vec3(1.f),
         0,
         [](GameObject& o, GameObject& p) {
             // Detached before the parent is destroyed, so the object survives it. With no parent,
             // the local x set next is also its world x.
             o.setParent(nullptr);
             p.scene()->destroy(&p);
             o.transform.localPosition.x = 6.f;
         },
         {6.f, 0.f},
         9.5f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = scene().createObject("Parent");
        GameObject* obj = solid("Obj", box(c.size), {}, parent);
        if (c.body) body(obj, false)->setKinematic(c.body == 1);
        // References that go null when their object is destroyed. The last case removes the parent
        // itself, so a raw pointer kept for the cleanup would dangle.
        const Ref<GameObject> made[] = {parent, obj};
        ASSERT_EQ(aimAt(0.f, 0.f), "Obj");
        c.move(*obj, *parent);
        if (c.settle) engine.frame(0.f);
        // The first pass shows that a query picks up transform changes without waiting for a step.
        // The second shows that a step does not put the object back, which matters most for the
        // dynamic body, whose transform the simulation also writes.
        for (int pass = 0; pass < 2; ++pass) {  // at once, and after a frame has run
            RaycastHit hit;
            ASSERT_TRUE(physics().raycast({c.aim.x, c.aim.y, -10.f}, kForward, 100.f, kAllLayers, hit));
            EXPECT_EQ(hit.collider->gameObject(), obj);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            engine.frame(kFrame);
        }
        for (const auto& g : made)
            if (g) scene().destroy(g.get());
        engine.frame(kFrame);
    }
}

TEST_F(PhysicsRaycast, RejectsDegenerateInputAndIgnoresTheColliderItStartsIn) {
    solid("Inner", box(glm::vec3(1.f)), {0.f, 0.f, 0.f});
    solid("Outer", box(glm::vec3(1.f)), {0.f, 0.f, 3.f});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Covers a zero direction, NaN in the origin, infinity in the direction, and a maximum
    // distance that is NaN, infinite or negative. Each must be a plain miss.
    struct Case {
        glm::vec3 origin, dir;
        float maxDistance;
    } bad[] = {{{0, 0, -5}, {0, 0, 0}, 10.f}, {{nan, 0, -5}, kForward, 10.f}, {{0, 0, -5}, {0, inf, 1}, 10.f},
               {{0, 0, -5}, kForward, nan},   {{0, 0, -5}, kForward, inf},    {{0, 0, -5}, kForward, -1.f}};
    for (const Case& c : bad) {
        RaycastHit hit;
        // A stale value that a failed ray has to clear, so callers who reuse a hit never see the
        // previous result.
        hit.distance = 7.f;
        EXPECT_FALSE(physics().raycast(c.origin, c.dir, c.maxDistance, kAllLayers, hit));
        EXPECT_FALSE(hit.collider);
        EXPECT_EQ(hit.distance, 0.f);
    }
    RaycastHit hit;
    // Starts at the centre of Inner, which is skipped; Outer's near face is at z = 2.5. Without
    // normalising, a direction of length 40 would distort the distance.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 40.f}, 10.f, kAllLayers, hit));  // direction is normalised
    EXPECT_EQ(hit.gameObject()->name, "Outer");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // Inner's near face is at z = -0.5, which is 4.5 from the origin of the ray, so a reach of 4.4
    // ends 0.1 before it.
    EXPECT_FALSE(physics().raycast({0, 0, -5}, kForward, 4.4f, kAllLayers, hit));  // stops short of it
}

TEST_F(PhysicsRaycast, HitOnACompoundReportsItsBody) {
    GameObject* car = scene().createObject("Car");
    Rigidbody* rb = body(car, false);
    car->addComponent<Collider>(box(glm::vec3(1.f)));
    // Has a collider but no body of its own, so it belongs to the car's body. A hit then names the
    // roof as collider and the car as object, while an overlap query still returns the roof's own
    // collider.
    GameObject* roof = solid("Roof", box(glm::vec3(1.f)), {0.f, 2.f, 0.f}, car);
    solid("Post", box(glm::vec3(1.f)), {3.f, 0.f, 0.f});

    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0.f, 2.f, -10.f}, kForward, 100.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), roof);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.gameObject(), car);
    EXPECT_EQ(roof->getComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(physics().overlapSphere({0.f, 2.f, 0.f}, 0.1f), std::vector<Collider*>{roof->getComponent<Collider>()});

    ASSERT_TRUE(physics().raycast({3.f, 0.f, -10.f}, kForward, 100.f, kAllLayers, hit));
    // Post has no body in its ancestry, so the rigidbody is empty and the hit falls back to the
    // collider's object.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.gameObject()->name, "Post");
}

// ---------- bodies ----------

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, ComeToRestWhereTheirCollidersTouchTheFloor) {
    floor();
    // restY is the height of the object's origin, not of the collider, and equals minus the height
    // of the collider's underside within the object. The box centred at 1 has its underside at
    // +0.5, so the origin ends at -0.5; the child sphere's is at 0.5 - 0.25, giving -0.25. The
    // scaled box has a half height of 0.5 * 2 = 1.
    struct Case {
        const char* name;
        ColliderDef def;
        glm::vec3 colliderOffset;  // collider on a child at this offset, else on the body's object
        float restY;
    } cases[] = {
        {"sphere", sphere(0.5f), {}, 0.5f},
        {"centred box",
         [] {
             auto d = box(glm::vec3(1.f));
             d.center = {0.f, 1.f, 0.f};
             return d;
         }(),
         {},
         -0.5f},
        {"child sphere", sphere(0.25f), {0.f, 0.5f, 0.f}, -0.25f},
        {"scaled box", box(glm::vec3(1.f)), {}, 1.f},
    };
    float x = -8.f;
    for (const Case& c : cases) {
        GameObject* g = scene().createObject(c.name);
        // Steps 3 along x from -5 to 4, so the bodies stay on the floor and do not touch one
        // another.
        g->transform.localPosition = {x += 3.f, 2.f, 0.f};
        if (c.name == std::string("scaled box")) g->transform.localScale = glm::vec3(2.f);
        if (c.colliderOffset != glm::vec3(0.f))
            solid("Part", c.def, c.colliderOffset, g);
        else
            g->addComponent<Collider>(c.def);
        body(g);
    }
    run(2.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(scene().find(c.name)->transform.position().y, c.restY, 0.02f);
    }
}

TEST_F(PhysicsBodies, LandingFiresCollisionEnterOnceOnBothSides) {
    auto* onFloor = floor()->addComponent<Recorder>();
    GameObject* ball = solid("Ball", sphere(0.5f), {0.f, 2.f, 0.f});
    body(ball);
    auto* onBall = ball->addComponent<Recorder>();
    // The ball falls 1.5 before touching, which gives about sqrt(2 * 9.81 * 1.5) = 5.4 at impact,
    // comfortably above the limit of 4. The remaining time at rest would expose repeated enter
    // events.
    run(3.f);
    EXPECT_EQ(onBall->events, std::vector<std::string>{"collide Floor"});
    EXPECT_EQ(onFloor->events, std::vector<std::string>{"collide Ball"});
    // The speed of the impact, not of the body at rest after it.
    EXPECT_GT(onBall->last.relativeVelocity.y, 4.f);
    // Relative velocity is the other side's minus the receiver's own, so the falling ball sees the
    // floor come up (positive y) and the floor sees the ball come down.
    EXPECT_LT(onFloor->last.relativeVelocity.y, -4.f);
    EXPECT_NEAR(onBall->last.point.y, 0.f, 0.05f);
    EXPECT_EQ(onBall->last.collider->gameObject()->name, "Floor");
}

TEST_F(PhysicsBodies, StepOnGameTimeAndDropAStall) {
    GameObject* ball = solid("Ball", sphere(0.5f), {0.f, 10.f, 0.f});
    body(ball);
    Time::setTimeScale(0.f);
    run(1.f);
    // Exact equality is intended: with time scaled to zero no step may run, so not even a rounding
    // difference is allowed.
    EXPECT_EQ(ball->transform.position().y, 10.f);
    Time::setTimeScale(1.f);
    engine.frame(1.f);  // a one-second hitch runs 5 steps, not 50
    float drop = 10.f - ball->transform.position().y;
    // Velocity is updated before position, so step k moves the ball k * g * dt * dt. Over five
    // steps the factors add up to 1 + 2 + 3 + 4 + 5 = 15, a drop of about 0.059.
    EXPECT_NEAR(drop, 15.f * 9.81f * 0.02f * 0.02f, 0.005f);
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        glm::vec3 force;
        // Force is divided by mass and lasts one step: 20 / 2 * 0.02 = 0.2. Impulse is divided by
        // mass only: 2 / 2 = 1. VelocityChange ignores mass and gives 2.
        glm::vec3 velocity;  // after one fixed step, mass 2
    } cases[] = {
        {ForceMode::Force, {20.f, 0.f, 0.f}, {0.2f, 0.f, 0.f}},
        {ForceMode::Impulse, {2.f, 0.f, 0.f}, {1.f, 0.f, 0.f}},
        {ForceMode::VelocityChange, {2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameObject* g = solid("Crate", box(glm::vec3(1.f)), {0.f, 0.f, 0.f});
        Rigidbody* rb = body(g, false, 2.f);
        rb->addForce(c.force, c.mode);
        engine.frame(PhysicsWorld::kFixedStep);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
        engine.frame(PhysicsWorld::kFixedStep);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f) << "a force lasts one step";
        scene().destroy(g);
        // No time passes, but the destruction is carried out, so the next crate does not spawn
        // inside this one.
        engine.frame(0.f);
    }
}

TEST_F(PhysicsBodies, ImpulseAtAPointMovesAndSpins) {
    GameObject* g = solid("Crate", box(glm::vec3(1.f)), {0.f, 0.f, 0.f});
    Rigidbody* rb = body(g, false);
    rb->addForceAtPosition({0.f, 0.f, 5.f}, {0.f, 0.5f, 0.f}, ForceMode::Impulse);
    // Read before any frame has run: an impulse changes the velocity at once.
    EXPECT_NEAR(rb->velocity().z, 5.f, 1e-4f);
    // The arm (0, 0.5, 0) crossed with the impulse (0, 0, 5) is (2.5, 0, 0), so the spin is about
    // x alone.
    glm::vec3 w = rb->angularVelocity();
    EXPECT_GT(w.x, 1.f);  // pushed above the centre: tips forward about +x
    EXPECT_NEAR(w.y, 0.f, 1e-4f);
    EXPECT_NEAR(w.z, 0.f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(g->transform.position().z, 2.5f, 0.1f);
    EXPECT_GT(glm::angle(g->transform.rotation()), 0.5f);
}

TEST_F(PhysicsBodies, ExplosionPushesNearbyBodiesOnly) {
    // Strength falls off linearly with the distance to the body: 10 * (1 - 1 / 5) = 8 and 10 * (1
    // - 3 / 5) = 4. At 8, beyond the radius of 5, there is no push at all.
    struct Case {
        float x;
        float speed;
    } cases[] = {{1.f, 8.f}, {3.f, 4.f}, {8.f, 0.f}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        GameObject* g = solid("Crate", sphere(0.2f), {c.x, 0.f, 0.f});
        bodies.push_back(body(g, false));
    }
    for (Rigidbody* rb : bodies) rb->addExplosionForce(10.f, glm::vec3(0.f), 5.f, 0.f, ForceMode::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].speed, 1e-3f);
        EXPECT_NEAR(bodies[i]->velocity().y, 0.f, 1e-4f);
    }
    // Clears the first blast, so that only the second one is measured.
    bodies[0]->setVelocity(glm::vec3(0.f));
    bodies[0]->addExplosionForce(10.f, glm::vec3(0.f), 5.f, 1.f, ForceMode::Impulse);
    glm::vec3 v = bodies[0]->velocity();
    // Lowering the centre changes the direction only. The strength still uses the true distance of
    // 1 and stays 8; measured from the lowered centre, sqrt(2) away, it would be about 7.2.
    EXPECT_NEAR(glm::length(v), 8.f, 1e-3f);
    EXPECT_NEAR(v.y, v.x, 1e-3f);  // centre lowered by 1: pushed up at 45 degrees
}

TEST_F(PhysicsBodies, ExplosionForceActsForOneStepAlongTheLineFromTheCentre) {
    GameObject* g = solid("Crate", sphere(0.2f), {3.f, 0.f, 4.f});
    Rigidbody* rb = body(g, false, 2.f);
    GameObject* k = solid("Post", sphere(0.2f), {1.f, 0.f, 0.f});
    Rigidbody* post = body(k, false);
    post->setKinematic(true);
    // 5 away with a reach of 10: half of 100 N on 2 kg for one 0.02 s step.
    rb->addExplosionForce(100.f, glm::vec3(0.f), 10.f);
    post->addExplosionForce(100.f, glm::vec3(0.f), 10.f);
    engine.frame(PhysicsWorld::kFixedStep);
    glm::vec3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), 50.f / 2.f * PhysicsWorld::kFixedStep, 1e-4f);
    // The body is at (3, 0, 4), so a push straight away from the origin keeps the ratio 3 / 4.
    EXPECT_NEAR(v.x / v.z, 0.75f, 1e-3f);
    EXPECT_EQ(post->velocity(), glm::vec3(0.f)) << "a kinematic body is moved by its transform only";
}

TEST_F(PhysicsBodies, KinematicAndGravityFreeBodiesHoldStill) {
    struct Case {
        bool kinematic, gravity, falls;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    std::vector<GameObject*> objs;
    float x = 0.f;
    for (const Case& c : cases) {
        GameObject* g = solid("Crate", box(glm::vec3(1.f)), {x += 3.f, 5.f, 0.f});
        body(g, c.gravity)->setKinematic(c.kinematic);
        objs.push_back(g);
    }
    // Free fall for 0.5 s covers about 1.2, from 5 to roughly 3.8, which is why 4 separates
    // falling from holding still.
    run(0.5f);
    for (size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objs[i]->transform.position().y < 4.f, cases[i].falls);
    }
    // Turning kinematic off must hand the body back to gravity, which it was created with, so it
    // now falls as the first crate did.
    objs[1]->getComponent<Rigidbody>()->setKinematic(false);
    run(0.5f);
    EXPECT_LT(objs[1]->transform.position().y, 4.f);
}

TEST_F(PhysicsBodies, NonFiniteStateIsResetOnceWithAWarning) {
    GameObject* g = solid("Crate", box(glm::vec3(1.f)), {1.f, 5.f, 0.f});
    Rigidbody* rb = body(g, false);
    auto warnings = [] {
        int n = 0;
        for (const auto& l : Log::lines()) n += l.find("non-finite") != std::string::npos;
        return n;
    };
    // The same body is broken three times. Each time its last good position is restored and its
    // velocity zeroed, yet the log gains one warning in total. Gravity is off, so the restored
    // position can be compared exactly.
    for (int i = 0; i < 3; ++i) {
        rb->setVelocity(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
        run(0.1f);
        EXPECT_EQ(g->transform.position(), glm::vec3(1.f, 5.f, 0.f));
        EXPECT_EQ(rb->velocity(), glm::vec3(0.f));
    }
    EXPECT_EQ(warnings(), 1);
    rb->addForce({0.f, 100.f, 0.f}, ForceMode::VelocityChange);
    run(0.1f);
    EXPECT_GT(g->transform.position().y, 5.f) << "still simulated after the reset";
}

// Deactivates what it hit and destroys itself, in the middle of the dispatch.
struct Wrecker : Behaviour {
    void onCollisionEnter(const Collision& c) override {
        if (c.gameObject) c.gameObject->setActive(false);
        gameObject()->scene()->destroy(gameObject());
    }
};

TEST_F(PhysicsBodies, HandlersMayDestroyAndDeactivateDuringDispatch) {
    GameObject* ground = floor();
    auto* onGround = ground->addComponent<Recorder>();
    // References rather than pointers, because a ball that destroys itself must read as null
    // afterwards.
    std::vector<Ref<GameObject>> balls;
    for (float x : {-1.f, 1.f}) {  // both land in the same step
        GameObject* ball = solid("Ball", sphere(0.3f), {x, 1.f, 0.f});
        body(ball);
        ball->addComponent<Wrecker>();
        balls.emplace_back(ball);
    }
    run(1.5f);
    // The first landing switches the floor off: the second pair is no longer in the world.
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_EQ(onGround->events.size(), 1u);
    int left = 0;
    for (auto& b : balls)
        if (b) {
            ++left;
            // The floor's underside was at -1, so a centre below that has passed right through.
            EXPECT_LT(b->transform.position().y, -1.f) << "falls on through where the floor was";
        }
    EXPECT_EQ(left, 1);
}

// ---------- triggers ----------

using PhysicsTriggers = PhysicsTest;

TEST_F(PhysicsTriggers, MovingThroughEntersAndExitsOnce) {
    // Puts the floor's top at -2.5, well clear of the zones, so the falling body leaves its zone
    // before it lands.
    floor()->transform.localPosition.y = -3.f;
    struct Case {
        const char* name;
        bool kinematic;  // slid through by code, else falls through onto the floor
        Recorder *zone = nullptr, *mover = nullptr;
        GameObject* obj = nullptr;
    } cases[] = {{"kinematic mover", true}, {"falling body", false}};
    // Raised by 6 before each use, which places the lanes at z = 0 and z = 6.
    float z = -6.f;
    for (Case& c : cases) {  // in lanes apart, over the same floor
        GameObject* zone = solid("Zone", box({2.f, 0.5f, 2.f}, true), {0.f, 0.f, z += 6.f});
        c.zone = zone->addComponent<Recorder>();
        c.obj = solid("Mover", sphere(0.2f), {c.kinematic ? -3.f : 0.f, c.kinematic ? 0.f : 2.f, z});
        body(c.obj)->setKinematic(c.kinematic);
        c.mover = c.obj->addComponent<Recorder>();
    }
    // 150 frames of 0.05 slide the mover from x = -3 to 4.5. It touches the zone between about
    // -1.2 and 1.2, the half width of 1 plus the radius of 0.2, so it enters and leaves within the
    // run.
    for (int i = 0; i < 150; ++i) {
        cases[0].obj->transform.localPosition.x += 0.05f;
        engine.frame(kFrame);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.zone->events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
        std::vector<std::string> expected{"enter Zone", "exit Zone"};
        // Comes after the exit because the floor lies below the zone. The kinematic mover stays at
        // y = 0 and never reaches it.
        if (!c.kinematic) expected.push_back("collide Floor");
        EXPECT_EQ(c.mover->events, expected);
    }
}

TEST_F(PhysicsTriggers, NoExitWhenTheOtherGoesAway) {
    GameObject* zone = solid("Zone", box(glm::vec3(2.f), true), {});
    auto* onZone = zone->addComponent<Recorder>();
    // A and B are 1 apart with radii of 0.2, so both lie inside the zone without touching each
    // other.
    GameObject* a = solid("A", sphere(0.2f), {0.5f, 0.f, 0.f});
    body(a, false)->setKinematic(true);
    auto* onA = a->addComponent<Recorder>();
    GameObject* b = solid("B", sphere(0.2f), {-0.5f, 0.f, 0.f});
    body(b, false)->setKinematic(true);
    run(0.1f);
    ASSERT_EQ(onZone->events, (std::vector<std::string>{"enter A", "enter B"}));

    // One partner is destroyed and the zone itself is switched off. Neither counts as leaving, so
    // no side may receive an exit event.
    scene().destroy(b);
    zone->setActive(false);
    run(0.2f);
    EXPECT_EQ(onA->events, std::vector<std::string>{"enter Zone"});
    EXPECT_EQ(onZone->events.size(), 2u);

    zone->setActive(true);  // a fresh overlap enters again
    run(0.1f);
    EXPECT_EQ(onA->events, (std::vector<std::string>{"enter Zone", "enter Zone"}));
}

// ---------- character controller ----------

class CharacterMove : public PhysicsTest {
protected:
    // Takes the position of the feet. The object's origin is the middle of the capsule, 0.9
    // higher, so a character standing on the floor has y = 0.9.
    CharacterController* spawn(glm::vec3 feet) {
        GameObject* g = scene().createObject("Player");
        g->transform.localPosition = feet + glm::vec3(0.f, 0.9f, 0.f);
        return g->addComponent<CharacterController>();
    }
    // Walks with gravity for `seconds` at `speed` along `dir` (horizontal).
    void walk(CharacterController* cc, glm::vec3 velocity, float seconds) {
        float fall = 0.f;
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) {
            // The frame runs first, so that deltaTime and the world are current when the character
            // moves.
            engine.frame(kFrame);
            // On the ground a steady -1 presses the capsule down, so each move meets the floor
            // again and stays grounded. In the air the speed grows by 9.81 / 60 per frame. The
            // flag comes from the previous move, so the first frame after losing the floor still
            // uses -1.
            fall = cc->isGrounded() ? -1.f : fall - 9.81f * kFrame;
            cc->move((velocity + glm::vec3(0.f, fall, 0.f)) * Time::deltaTime());
        }
    }
};

TEST_F(CharacterMove, StandsOnAFloor) {
    floor();
    CharacterController* cc = spawn({0.f, 0.5f, 0.f});
    walk(cc, glm::vec3(0.f), 1.f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.9f, 0.02f);
    // The move asks for a downward speed of 1, but velocity reports the motion that took place,
    // which the floor reduces to nothing.
    EXPECT_NEAR(glm::length(cc->velocity()), 0.f, 0.05f);
    walk(cc, {2.f, 0.f, 0.f}, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 2.f, 1e-3f);
    EXPECT_NEAR(cc->transform().position().y, 0.9f, 0.02f);
}

TEST_F(CharacterMove, IsStoppedByWallsButNotByTriggersOrBodies) {
    struct Case {
        const char* what;
        bool blocks;
    } cases[] = {{"wall", true}, {"trigger", false}, {"crate", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ground = floor();
        // The near face is at x = 1.9, so a blocked capsule stops with its centre one radius
        // before it. An unhindered one covers 3 * 1.5 = 4.5 and ends well past 3.
        GameObject* wall = solid("Wall", box({0.2f, 3.f, 20.f}, c.what == std::string("trigger")), {2.f, 1.5f, 0.f});
        if (c.what == std::string("crate")) body(wall, false);
        CharacterController* cc = spawn({0.f, 0.f, 0.f});
        walk(cc, {3.f, 0.f, 1.f}, 1.5f);  // into the wall at a slant: slides along it
        float x = cc->transform().position().x;
        if (c.blocks) {
            EXPECT_NEAR(x, 1.9f - cc->radius, 0.03f);
            EXPECT_NEAR(cc->velocity().x, 0.f, 0.05f);
            // Only the part of the motion going into the wall is lost; the part along it continues
            // at 1 and covers 1.5 in 1.5 s.
            EXPECT_NEAR(cc->velocity().z, 1.f, 0.05f);
            EXPECT_NEAR(cc->transform().position().z, 1.5f, 0.05f);
        } else {
            EXPECT_GT(x, 3.f);
        }
        EXPECT_TRUE(cc->isGrounded());
        for (GameObject* g : {ground, wall, cc->gameObject()}) scene().destroy(g);
        engine.frame(kFrame);
    }
}

TEST_F(CharacterMove, ClimbsAStepButNotAHigherOne) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GameObject* ground = floor();
        // Stands on the floor with its front edge at x = 1 and its top at the given height. The
        // climbing limit must lie between the two heights tried.
        GameObject* step = solid("Step", box({4.f, c.height, 4.f}), {3.f, c.height / 2.f, 0.f});
        CharacterController* cc = spawn({0.f, 0.f, 0.f});
        walk(cc, {2.f, 0.f, 0.f}, 1.5f);
        glm::vec3 p = cc->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 1.5f);
            EXPECT_NEAR(p.y, c.height + 0.9f, 0.03f);
        } else {
            EXPECT_NEAR(p.x, 1.f - cc->radius, 0.03f);
            EXPECT_NEAR(p.y, 0.9f, 0.03f);
        }
        EXPECT_TRUE(cc->isGrounded());
        for (GameObject* g : {ground, step, cc->gameObject()}) scene().destroy(g);
        engine.frame(kFrame);
    }
}

// A capsule at rest skips its sweeps while nothing that could touch it has changed: each change
// under it must show in the very next move.
TEST_F(CharacterMove, AtRestNoticesTheFloorChangingUnderIt) {
    struct Case {
        const char* what;
        // Without support the capsule sinks at the pressing speed of 1 for one frame, hence
        // -kFrame. Raised floors lift it by the full 0.1 in a single move.
        float rise;  // of the capsule over the next frame
        bool grounded;
    } cases[] = {{"destroyed", -kFrame, false}, {"disabled", -kFrame, false}, {"lowered", -kFrame, false},
                 {"raised", 0.1f, true},        {"lift raised", 0.1f, true},  {"scaled up", 0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string what = c.what;
        GameObject* ground = floor();
        if (what == "lift raised") {
            RigidbodyDef d;
            d.kinematic = true;
            ground->addComponent<Rigidbody>(d);
        }
        CharacterController* cc = spawn({0.f, 0.f, 0.f});
        // Half a second brings the capsule to rest, the state in which its sweeps are skipped.
        walk(cc, glm::vec3(0.f), 0.5f);
        ASSERT_TRUE(cc->isGrounded());
        const float y = cc->transform().position().y;
        if (what == "destroyed") scene().destroy(ground);
        if (what == "disabled") ground->getComponent<Collider>()->setEnabled(false);
        if (what == "lowered") ground->transform.localPosition.y -= 0.5f;
        if (what == "raised" || what == "lift raised") ground->transform.localPosition.y += 0.1f;
        // The floor scales about its centre at -0.5: the half height grows from 0.5 to 0.6, which
        // puts the top at 0.1.
        if (what == "scaled up") ground->transform.localScale.y = 1.2f;  // top 0.1 higher
        walk(cc, glm::vec3(0.f), kFrame);
        EXPECT_EQ(cc->isGrounded(), c.grounded);
        EXPECT_NEAR(cc->transform().position().y - y, c.rise, 0.01f);
        // The "destroyed" case has already lost its floor during the walk, so the pointer must not
        // be used again there.
        if (what != "destroyed") scene().destroy(ground);
        scene().destroy(cc->gameObject());
        engine.frame(kFrame);
    }
}

TEST_F(CharacterMove, VelocityIsZeroWhenTimeStandsStill) {
    CharacterController* cc = spawn({0.f, 10.f, 0.f});
    engine.frame(kFrame);
    cc->move({0.1f, 0.f, 0.f});
    // Velocity is displacement over frame time: 0.1 in 1 / 60 s is 6.
    EXPECT_NEAR(cc->velocity().x, 0.1f / kFrame, 1e-2f);
    EXPECT_FALSE(cc->isGrounded());
    Time::setTimeScale(0.f);
    engine.frame(kFrame);
    cc->move({0.1f, 0.f, 0.f});
    EXPECT_EQ(cc->velocity(), glm::vec3(0.f));
    // The second move still shifts the capsule, 0.1 + 0.1 = 0.2, even though the frame time is
    // zero. Only the reported velocity is zero, since dividing by that time would not give a
    // finite number.
    EXPECT_NEAR(cc->transform().position().x, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace rs
