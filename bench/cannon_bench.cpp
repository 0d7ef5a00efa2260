// The cannon mode's costs: physics steps of the busiest stand mid-collapse through our layer and
// through a plain Bullet world with the same bodies, and a level played by the bot.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <tuple>
#include <random>
#include <sstream>
#include <vector>

#include "cannon/cannon_level_controller.h"
#include "cannon/cannon_levels.h"
#include "cannon/tags.h"
#include "core/content.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "headless/cannon_bot.h"
#include "game_boot.h"
#include "headless/runner.h"
#include "scenes/canon_shooting.h"

namespace {

using namespace rs;

using testing_support::bootTestGame;

int dynamicBodies(const StandDef& s) {
    int n = 0;
    for (const auto& p : s.parts) n += p.kind != StandPartKind::Platform && p.kind != StandPartKind::Springy;
    return n;
}

// The stand with the most moving bodies, as (level, stage).
std::pair<int, int> busiestStand() {
    const CannonLevels& c = CannonLevels::get();
    int best = 0;
    for (int i = 1; i < CannonLevels::kStands; ++i)
        if (dynamicBodies(c.stands[static_cast<size_t>(i)]) > dynamicBodies(c.stands[static_cast<size_t>(best)]))
            best = i;
    return {best / 2 + 1, best % 2};
}

// Where the balls come from and where they go: at the stand's middle, as the cannon would send them.
struct Shot {
    glm::vec3 from, velocity;
};
std::vector<Shot> shots() {
    const CannonLevels& c = CannonLevels::get();
    glm::vec3 aim = canon::kTableCentre + glm::vec3(0.f, 0.9f, 0.f);
    std::vector<Shot> out;
    for (glm::vec3 off : {glm::vec3(-0.6f, 0.f, 0.f), glm::vec3(0.6f, 0.2f, 0.f)}) {
        glm::vec3 dir = aim + off - c.muzzle;
        float force = static_cast<float>(c.force);
        glm::vec3 impulse = dir * force + TouchScreenTest::gravityLift(canon::kBallMass, force, {0.f, -9.81f, 0.f});
        out.push_back({c.muzzle, impulse / canon::kBallMass});
    }
    return out;
}
constexpr int kStepsToMidCollapse = 14;  // the balls arrive after 0.25 s
constexpr int kTimedSteps = 10;          // 0.28 s to 0.48 s: amid the fall; reported per step

// The real scene with the busiest stand shown, two balls fired into it, stepped to mid-collapse
// (crates have burst into pieces by then, so the body set is the game's own).
struct WarmStand {
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
    int level = 1, stage = 0;

    WarmStand() {
        testing_support::useShippedContent();
        std::tie(level, stage) = busiestStand();
        runner = bootTestGame(out, {.scene = "CanonShooting",
                                    .seed = [this](PrefsStore& p) { p.setInt(keys::Level, level); },
                                    .shippedContent = false})
                     .runner;
    }
    void reset() {
        SceneManager& sm = runner->engine().scenes();
        sm.openNow("CanonShooting");
        runner->frames(1);
        sm.find("Levels/Level" + std::to_string(level))->setActive(stage == 0);
        sm.find((stage == 0 ? "Levels/Level" : "Bosses/Boss") + std::to_string(level))->setActive(true);
        for (const Shot& s : shots()) {
            GameObject* b = sm.active().createObject("FireBall");
            b->tag = tags::FireBall;
            b->transform.localPosition = s.from;
            b->addComponent<Collider>(
                ColliderDef{.shape = ColliderShape::Sphere, .size = glm::vec3(canon::kBallRadius)});
            b->addComponent<Rigidbody>(RigidbodyDef{.mass = canon::kBallMass, .continuous = true})
                ->setVelocity(s.velocity);
        }
        for (int i = 0; i < kStepsToMidCollapse; ++i) runner->engine().physics().simulate(PhysicsWorld::kFixedStep);
    }
};

// The timed steps, out of line so an instruction count can be taken of them alone
// (valgrind --tool=callgrind --toggle-collect='*timedSteps*').
[[gnu::noinline]] void timedStepsOurs(PhysicsWorld& physics) {
    for (int i = 0; i < kTimedSteps; ++i) physics.simulate(PhysicsWorld::kFixedStep);
}
[[gnu::noinline]] void timedStepsPlain(btDiscreteDynamicsWorld& world) {
    for (int i = 0; i < kTimedSteps; ++i) world.stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
}

void BM_StandStepOurLayer(benchmark::State& state) {
    WarmStand warm;
    PhysicsWorld& physics = warm.runner->engine().physics();
    for (auto _ : state) {
        state.PauseTiming();
        warm.reset();
        state.ResumeTiming();
        timedStepsOurs(physics);
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
}
BENCHMARK(BM_StandStepOurLayer)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The same bodies in a plain Bullet world: every collider of the warmed scene copied with its pose,
// and each body's mass, velocities, friction and damping.
struct PlainWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainWorld() { world.setGravity({0, -9.81f, 0}); }
    ~PlainWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void copy(const Collider& c) {
        const Transform& t = c.gameObject()->transform;
        std::unique_ptr<btCollisionShape> shape;
        if (c.def.shape == ColliderShape::Sphere)
            shape = std::make_unique<btSphereShape>(c.def.size.x);
        else
            shape = std::make_unique<btBoxShape>(btVector3(c.def.size.x, c.def.size.y, c.def.size.z) * 0.5f);
        const Rigidbody* rb = c.gameObject()->getComponent<Rigidbody>();
        float mass = rb ? rb->def.mass : 0.f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape.get(), inertia));
        btRigidBody* b = bodies.back().get();
        b->setFriction(c.def.friction);
        b->setRestitution(c.def.bounciness);
        if (c.def.isTrigger) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (rb) {
            b->setDamping(rb->def.drag, rb->def.angularDrag);
            glm::vec3 v = rb->velocity(), w = rb->angularVelocity();
            b->setLinearVelocity({v.x, v.y, v.z});
            b->setAngularVelocity({w.x, w.y, w.z});
            if (rb->def.continuous) {
                b->setCcdMotionThreshold(c.def.size.x * 0.5f);
                b->setCcdSweptSphereRadius(c.def.size.x * 0.4f);
            }
        }
        shapes.push_back(std::move(shape));
        world.addRigidBody(b);
    }
};

// The warmed scene's active colliders copied into a plain world; bodies counts the moving ones.
std::unique_ptr<PlainWorld> copyOf(WarmStand& warm, int& bodies) {
    auto w = std::make_unique<PlainWorld>();
    bodies = 0;
    for (auto& o : warm.runner->engine().scenes().active().objects())
        if (auto* c = o->getComponent<Collider>(); c && c->isActiveAndEnabled()) {
            w->copy(*c);
            bodies += o->getComponent<Rigidbody>() != nullptr;
        }
    return w;
}

void BM_StandStepPlainBullet(benchmark::State& state) {
    WarmStand warm;
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        warm.reset();
        auto w = copyOf(warm, bodies);
        state.ResumeTiming();
        timedStepsPlain(w->world);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_StandStepPlainBullet)->Iterations(100)->Unit(benchmark::kMicrosecond);

// Both on the same warmed stand in each iteration, taking turns at going first, so a busy machine
// weighs on both alike: vs_plain is our layer's time over plain Bullet's (the aim is 1.1 at most).
void BM_StandStepVsPlainBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WarmStand warm;
    PhysicsWorld& physics = warm.runner->engine().physics();
    Clock::duration ours{}, plain{};
    int bodies = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        warm.reset();
        auto w = copyOf(warm, bodies);
        auto timePlain = [&] {
            auto t0 = Clock::now();
            timedStepsPlain(w->world);
            plain += Clock::now() - t0;
        };
        if (!oursFirst) timePlain();
        auto t0 = Clock::now();
        timedStepsOurs(physics);
        ours += Clock::now() - t0;
        if (oursFirst) timePlain();
        oursFirst = !oursFirst;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(state.iterations() * kTimedSteps);
    };
    state.counters["ours_us_per_step"] = us(ours);
    state.counters["plain_us_per_step"] = us(plain);
    state.counters["vs_plain"] = us(ours) / us(plain);
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_StandStepVsPlainBullet)->Iterations(300)->Unit(benchmark::kMillisecond);

// The bot plays a level's two stands (aiming noise 25 px); frames per wall second.
void BM_BotPlaysCannonLevel(benchmark::State& state) {
    std::ostringstream out;
    auto game = bootTestGame(out, {.scene = "MainMenu", .seed = [](PrefsStore& p) { p.setInt(keys::Level, 1); }});
    if (!game.ok) state.SkipWithError("the game did not boot into the menu");
    Runner& runner = *game.runner;
    std::mt19937 rng(3);
    long frames = 0;
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int stage : {0, 1}) {
            StandOutcome o = playCannonStand(runner, level, stage, {.noisePixels = 25.f}, rng);
            frames += o.frames + 2;
        }
        Log::clear();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysCannonLevel)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
