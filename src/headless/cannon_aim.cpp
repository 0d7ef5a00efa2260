/*
 * Finds the object a cannon shot should go for and turns it into a screen position. Candidates are
 * measured from the main camera, and the winner is then projected through that same camera. Both
 * public functions give an empty result when the active scene has no usable main camera.
 */
#include "headless/cannon_aim.h"

#include <limits>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"

namespace rs {

namespace {
bool inPlay(const GameObject& g) {
    if (!g.activeInHierarchy() || g.isPendingDestroy()) return false;
    const Collider* c = g.getComponent<Collider>();
    return c && c->enabled();
}

Camera* mainCamera(SceneManager& scenes) {
    for (auto& o : scenes.active().objects())
        if (auto* cam = o->getComponent<Camera>(); cam && cam->isMain && o->activeInHierarchy()) return cam;
    return nullptr;
}
}  // namespace

// Tags are tried first; the name counts only when no tagged object is in play. The comparison is
// strict, so of two objects at equal distance the earlier in scene order stays.
GameObject* nearestInPlay(SceneManager& scenes, const std::string& what) {
    Camera* cam = mainCamera(scenes);
    if (!cam) return nullptr;
    glm::vec3 eye = cam->gameObject()->transform.position();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto& o : scenes.active().objects()) {
        if (o->tag != what || !inPlay(*o)) continue;
        float d = glm::length(o->transform.position() - eye);
        if (d < bestDistance) {
            bestDistance = d;
            best = o.get();
        }
    }
    if (!best) {
        GameObject* named = scenes.active().find(what);
        if (named && inPlay(*named)) best = named;
    }
    return best;
}

std::optional<glm::vec2> screenPointOfNearest(SceneManager& scenes, const std::string& what) {
    Camera* cam = mainCamera(scenes);
    const GameObject* best = cam ? nearestInPlay(scenes, what) : nullptr;
    if (!best) return std::nullopt;
    glm::vec3 p = cam->worldToScreenPoint(best->transform.position());
    // A depth of 0 or less lies behind the camera. The far edges are excluded: at a width of 1920,
    // x may reach just below 1920. No further candidate is tried when the nearest is off screen.
    if (p.z <= 0.f || p.x < 0.f || p.y < 0.f || p.x >= Screen::width || p.y >= Screen::height) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

}  // namespace rs
