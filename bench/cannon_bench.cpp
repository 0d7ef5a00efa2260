// The cannon mode's costs: physics steps of the busiest stand mid-collapse through our layer and
// through a plain Bullet world with the same bodies, and a level played by the bot.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "cannon/cannon_levels.h"
#include "cannon/tags.h"
#include "core/content.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "headless/cannon_bot.h"
#include "headless/runner.h"
#include "scenes/boot.h"
#include "scenes/canon_shooting.h"

namespace {

using namespace rs;

void loadContent() {
    std::string err;
    if (auto c = Content::load(Content::defaultPath(), err)) Content::set(*c);
}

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
        if (dynamicBodies(c.stands[static_cast<size_t>(i)]) > dynamicBodies(c.stands[static_cast<size_t>(best)])) best = i;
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
        out.push_back({c.muzzle, dir * static_cast<float>(c.force) / canon::kBallMass});
    }
    return out;
}
constexpr int kStepsToMidCollapse = 14;  // the balls arrive after 0.25 s
constexpr int kTimedSteps = 10;          // 0.28 s to 0.48 s: amid the fall; reported per step

// Our layer: the real scene with the stand shown, two balls fired into it.
void BM_StandStepOurLayer(benchmark::State& state) {
    Log::setEcho(false);
    loadContent();
    auto [level, stage] = busiestStand();
    std::ostringstream out;
    Runner runner(RunnerOptions{}, out);
    runner.boot();
    runner.engine().prefs().setInt(keys::Level, level);
    bootGame(runner.engine(), "CanonShooting");
    PhysicsWorld& physics = runner.engine().physics();
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = runner.engine().scenes().active();
        runner.engine().scenes().openNow("CanonShooting");
        runner.frames(1);
        std::string stand = stage == 0 ? "Levels/Level" + std::to_string(level) : "Bosses/Boss" + std::to_string(level);
        runner.engine().scenes().find("Levels/Level" + std::to_string(level))->setActive(stage == 0);
        runner.engine().scenes().find(stand)->setActive(true);
        for (const Shot& s : shots()) {
            GameObject* b = runner.engine().scenes().active().createObject("FireBall");
            b->tag = tags::FireBall;
            b->transform.localPosition = s.from;
            b->addComponent<Collider>(ColliderDef{.shape = ColliderShape::Sphere, .size = glm::vec3(canon::kBallRadius)});
            b->addComponent<Rigidbody>(RigidbodyDef{.mass = canon::kBallMass, .continuous = true})->setVelocity(s.velocity);
        }
        (void)scene;
        for (int i = 0; i < kStepsToMidCollapse; ++i) physics.simulate(PhysicsWorld::kFixedStep);
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) physics.simulate(PhysicsWorld::kFixedStep);
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
    state.counters["bodies"] = dynamicBodies(CannonLevels::get().stand(level, stage)) + 2;
}
BENCHMARK(BM_StandStepOurLayer)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The same bodies in a plain Bullet world: ground, table, the stand's platforms, the knock volume
// as a body without contact response, the bodies of the stand and the two balls.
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
    btRigidBody* add(std::unique_ptr<btCollisionShape> shape, glm::vec3 at, float yaw, float mass, bool ccd = false,
                     float radius = 0.f) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        btTransform t(btQuaternion(btVector3(0, 1, 0), glm::radians(yaw)), btVector3(at.x, at.y, at.z));
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape.get(), inertia));
        btRigidBody* b = bodies.back().get();
        b->setFriction(0.6f);  // as our colliders' default, and the same damping
        b->setDamping(0.f, 0.05f);
        if (ccd) {
            b->setCcdMotionThreshold(radius * 0.5f);
            b->setCcdSweptSphereRadius(radius * 0.4f);
        }
        shapes.push_back(std::move(shape));
        world.addRigidBody(b);
        return b;
    }
    btRigidBody* box(glm::vec3 size, glm::vec3 at, float yaw, float mass) {
        return add(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f), at, yaw, mass);
    }
};

void BM_StandStepPlainBullet(benchmark::State& state) {
    Log::setEcho(false);
    auto [level, stage] = busiestStand();
    const StandDef& def = CannonLevels::get().stand(level, stage);
    glm::vec3 origin = canon::kTableCentre + glm::vec3(0.f, canon::kTableSize.y * 0.5f, 0.f);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<PlainWorld>();
        w->box({80, 0.1f, 80}, {0, -0.05f, 10}, 0.f, 0.f);
        w->box(canon::kTableSize, canon::kTableCentre, 0.f, 0.f);
        btRigidBody* volume = w->box(canon::kVolumeSize, canon::kVolumeCentre, 0.f, 0.f);
        volume->setCollisionFlags(volume->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (const StandPart& p : def.parts) {
            glm::vec3 centre = origin + p.at + glm::vec3(0.f, p.size.y * 0.5f, 0.f);
            bool still = p.kind == StandPartKind::Platform || p.kind == StandPartKind::Springy;
            w->box(p.size, centre, p.yaw, still ? 0.f : p.mass);
        }
        for (const Shot& s : shots()) {
            btRigidBody* b = w->add(std::make_unique<btSphereShape>(canon::kBallRadius), s.from, 0.f, canon::kBallMass,
                                    true, canon::kBallRadius);
            b->setLinearVelocity({s.velocity.x, s.velocity.y, s.velocity.z});
        }
        for (int i = 0; i < kStepsToMidCollapse; ++i) w->world.stepSimulation(0.02f, 0, 0.02f);
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) w->world.stepSimulation(0.02f, 0, 0.02f);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
    state.counters["bodies"] = dynamicBodies(def) + 2;
}
BENCHMARK(BM_StandStepPlainBullet)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The bot plays a level's two stands (aiming noise 25 px); frames per wall second.
void BM_BotPlaysCannonLevel(benchmark::State& state) {
    Log::setEcho(false);
    loadContent();
    std::ostringstream out;
    Runner runner(RunnerOptions{}, out);
    runner.boot();
    runner.engine().prefs().setInt(keys::Level, 1);
    bootGame(runner.engine(), "MainMenu");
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
