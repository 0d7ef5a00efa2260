/*
 * Writes a falling timer into one material value of the renderers gathered at start, until the
 * timer reaches -1 and the updates stop.
 */
#include "scenery/shader_change_test.h"

#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/time.h"

namespace rs {

namespace {
// Walks depth first from g itself and takes each MeshRenderer on an object, not just one per
// object.
void collect(GameObject* g, std::vector<Ref<MeshRenderer>>& out) {
    for (auto& c : g->components())
        if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) out.emplace_back(mr);
    for (Transform* child : g->transform.children()) collect(child->gameObject(), out);
}
}  // namespace

void ShaderChangeTest::start() {
    rend.clear();
    collect(gameObject(), rend);
    // The renderers hold -1 until the first update writes the timer.
    setAll(-1.f);
    isShaderApplied = true;
}

void ShaderChangeTest::update() {
    if (!isShaderApplied) return;
    timer -= Time::deltaTime();
    if (timer > -1.f)
        setAll(timer);
    else
        isShaderApplied = false;
}

void ShaderChangeTest::setAll(float value) {
    for (const Ref<MeshRenderer>& mr : rend)
        if (mr) mr->materialFloats[kValue] = value;
}

void ShaderChangeTest::bind(ClassBinder<ShaderChangeTest>& b) {
    b.field("timer", &ShaderChangeTest::timer).field("isShaderApplied", &ShaderChangeTest::isShaderApplied);
}

}  // namespace rs
