// A dissolve: the material value "Vector1_F5748246" of every renderer below runs from 1 to -1
// over 2 s, so the prop fades in.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class MeshRenderer;

class ShaderChangeTest : public Behaviour {
public:
    static void bind(ClassBinder<ShaderChangeTest>& b);
    static constexpr const char* kValue = "Vector1_F5748246";

    float timer = 1.f;
    std::vector<Ref<MeshRenderer>> rend;
    bool isShaderApplied = false;

    void start() override;
    void update() override;

private:
    void setAll(float value);
};

}  // namespace rs
