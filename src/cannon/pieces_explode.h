// On a broken form (or anything that should burst as soon as it exists): every body within
// `radius` is blown away from it.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class PiecesExplode : public Behaviour {
public:
    static void bind(ClassBinder<PiecesExplode>& b);

    float radius = 5.f;
    float power = 20000.f;
    std::vector<Ref<Collider>> colliders;

    // In start, not awake: the pieces built with it are in the world by then.
    void start() override;
};

// The blast TnTBomb and PiecesExplode share: an explosion force on every body within reach,
// each body pushed once however many colliders it has.
std::vector<Ref<Collider>> blast(const glm::vec3& centre, float radius, float power);

}  // namespace rs
