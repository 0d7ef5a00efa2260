/*
 * Times single raycasts into a scene of eleven target stands, 154 colliders in all. Colliders are
 * placed by one helper, grouped into stands by another, and the benchmark then fires precomputed
 * directions from a fixed eye point, so the timed loop holds little besides the query itself.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

using namespace rs;

GameObject* part(Scene& s, GameObject* parent, ColliderShape shape, glm::vec3 size, glm::vec3 pos,
                 glm::vec3 euler = {}) {
    GameObject* g = s.createObject("Part", parent);
    g->transform.localPosition = pos;
    g->transform.setLocalEuler(euler);
    ColliderDef d;
    d.shape = shape;
    d.size = size;
    g->addComponent<Collider>(d);
    return g;
}

// A stand as the range builds it: two legs, a board and eleven rings, 14 colliders.
void stand(Scene& s, glm::vec3 at) {
    GameObject* root = s.createObject("Stand");
    root->transform.localPosition = at;
    part(s, root, ColliderShape::Box, {0.06f, 1.2f, 0.06f}, {-0.45f, 0.6f, 0.05f});
    part(s, root, ColliderShape::Box, {0.06f, 1.2f, 0.06f}, {0.45f, 0.6f, 0.05f});
    GameObject* face = s.createObject("Face", root);
    face->transform.localPosition = {0.f, 1.2f, 0.f};
    part(s, face, ColliderShape::Box, {1.1f, 1.1f, 0.03f}, {0.f, 0.f, 0.03f});
    for (int ring = 1; ring <= 11; ++ring) {
        // Radii shrink by 0.045 a ring, from 0.5 at ring 1 to 0.095 at ring 10; ring 11 breaks the
        // series with 0.04.
        float r = ring == 11 ? 0.04f : 0.5f - 0.045f * float(ring - 1);
        // The quarter turn points the cylinder's axis along z, towards the shooter. Each smaller
        // ring sits 0.003 nearer the eye, so a ray meets the innermost ring it crosses first.
        part(s, face, ColliderShape::Cylinder, {r, 0.004f, r}, {0.f, 0.f, -0.003f * float(ring)}, {90.f, 0.f, 0.f});
    }
}

void BM_RaycastTargets(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    Scene& scene = engine.scenes().active();
    std::vector<glm::vec3> faces;
    for (int i = 0; i < 11; ++i) {
        glm::vec3 at{-10.f + 2.f * float(i), 0.f, 10.f + 4.f * float(i)};
        stand(scene, at);
        // Must match the height at which stand() puts its face.
        faces.push_back(at + glm::vec3(0.f, 1.2f, 0.f));
    }
    // Aim points scattered over the faces and just off them, like a player's shots.
    const glm::vec3 eye{0.f, 1.6f, 0.f};
    std::mt19937 rng(7);
    // The board reaches 0.55 from its centre, so offsets up to 0.7 make some rays miss it.
    std::uniform_real_distribution<float> off(-0.7f, 0.7f);
    std::vector<glm::vec3> dirs;
    // The count must stay a power of two: the loop wraps its index with the mask 1023.
    for (int i = 0; i < 1024; ++i) {
        glm::vec3 target = faces[size_t(i) % faces.size()] + glm::vec3(off(rng), off(rng), 0.f);
        dirs.push_back(glm::normalize(target - eye));
    }
    PhysicsWorld& physics = engine.physics();
    RaycastHit hit;
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += physics.raycast(eye, dirs[i++ & 1023], 500.f, kAllLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_rate"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_RaycastTargets);

}  // namespace
