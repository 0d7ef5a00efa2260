/*
 * Runs a prefab's builder inside a beginBuild/endBuild pair, parenting and posing the root before
 * the build ends.
 */
#include "engine/prefab.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace rs {

GameObject* instantiate(Scene& scene, const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    if (!prefab.valid()) {
        Log::warning("instantiate: prefab \"" + prefab.name + "\" has no builder");
        return nullptr;
    }
    scene.beginBuild();
    GameObject* root = prefab.build(scene);
    // A null root skips only the placement: endBuild still closes the build, and the caller gets
    // the null.
    if (root) {
        if (parent) root->transform.setParent(&parent->transform, false);
        // Set after parenting, so the requested pose is applied last.
        root->transform.setPosition(position);
        root->transform.setRotation(rotation);
    }
    scene.endBuild();
    return root;
}

}  // namespace rs
