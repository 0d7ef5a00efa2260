/*
 * Finds a view from which the gun's ray hits a wanted collider by trying sample points, not by
 * solving for an angle. The search gathers colliders by tag or by object, casts a ray at points on
 * each, nearest object first, and turns the player and camera only when such a ray hits a match. A
 * second ray along the gun's own forward then has to confirm the hit. The angles of the last turn
 * go back to aimAt, which feeds them to Input as a look; lookIn applies a given pair through the
 * same turn code.
 */
#include "headless/aim.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scene_manager.h"
#include "player/camerarotate.h"
#include "player/playerrotate.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
// Points on the collider's face the shooter sees: centre first, then rings of samples.
std::vector<glm::vec3> samplePoints(const Collider& c) {
    const Transform& t = c.gameObject()->transform;
    glm::mat4 m = t.localToWorld();
    std::vector<glm::vec3> local;
    local.push_back(c.def.center);
    // Fractions of the half extent or radius, all below 1 so that samples stay inside the edge.
    // With the centre they give 1 + 4 * 8 = 33 points.
    const float fractions[] = {0.35f, 0.6f, 0.8f, 0.93f};
    for (float f : fractions)
        for (int a = 0; a < 8; ++a) {
            // Steps of 45 degrees in radians.
            float ang = static_cast<float>(a) * 0.785398f;
            glm::vec3 off(0.f);
            switch (c.def.shape) {
                case ColliderShape::Cylinder:  // disc in local x-z
                    off = {std::cos(ang) * c.def.size.x * f, 0.f, std::sin(ang) * c.def.size.x * f};
                    break;
                case ColliderShape::Sphere:
                    off = {std::cos(ang) * c.def.size.x * f, std::sin(ang) * c.def.size.x * f, 0.f};
                    break;
                // Here size is a full width and height, hence the half: with size.x 2 and f 0.8
                // the first sample lies 0.8 from the centre. The round shapes above use size.x as
                // a radius.
                default: off = {std::cos(ang) * c.def.size.x * 0.5f * f, std::sin(ang) * c.def.size.y * 0.5f * f, 0.f};
            }
            local.push_back(c.def.center + off);
        }
    std::vector<glm::vec3> out;
    for (auto& p : local) out.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
    return out;
}

// By tag, only the hit object's own tag counts; by object, a hit on any descendant of the target
// counts too, so the parents are climbed.
bool matches(const Collider* hit, const std::string& what, bool byTag, const GameObject* target) {
    if (!hit) return false;
    if (byTag) return hit->gameObject()->tag == what;
    for (const GameObject* g = hit->gameObject(); g; g = g->parent())
        if (g == target) return true;
    return false;
}

// The angles a drag would have accumulated, set at once so body and camera arrive there.
void turnTo(GameObject* player, GameObject* camera, float yaw, float pitchUp) {
    auto* body = player->getComponent<playerrotate>();
    auto* view = camera->getComponent<camerarotate>();
    if (body && view) {
        // rotationX counts from the body's original heading, so the absolute yaw is made relative
        // to it and wrapped to the short way round: yaw 170 with an original heading of -100 gives
        // 270, then -90.
        glm::vec3 f = body->originalRotation * glm::vec3(0, 0, 1);
        float yaw0 = glm::degrees(std::atan2(f.x, f.z));
        float turn = yaw - yaw0;
        while (turn > 180.f) turn -= 360.f;
        while (turn < -180.f) turn += 360.f;
        body->rotationX = turn;
        view->rotationY = pitchUp;
        // Applied at once, since the search casts its confirming ray straight after the turn.
        player->transform.localRotation = body->targetRotation();
        camera->transform.localRotation = view->targetRotation();
        return;
    }
    player->transform.setLocalEuler({0.f, yaw, 0.f});
    // Pitch is positive upwards here, while a positive turn about x tips the view down, hence the
    // minus.
    camera->transform.setLocalEuler({-pitchUp, 0.f, 0.f});
}

struct Angles {
    float yaw = 0.f, pitchUp = 0.f;
};
// Expects a unit vector. Yaw is 0 along +z and 90 along +x; the clamp keeps a rounding error just
// past 1 from making asin return NaN.
Angles anglesOf(const glm::vec3& dir) {
    return {glm::degrees(std::atan2(dir.x, dir.z)), glm::degrees(std::asin(std::clamp(dir.y, -1.f, 1.f)))};
}

AimResult search(SceneManager& scenes, const std::string& what, GameObject* player, GameObject* camera,
                 std::optional<Angles>& turned) {
    AimResult result;
    raycastfire* gun = raycastfire::instance.get();
    glm::vec3 origin = gun->transform().position();

    // Candidates: colliders with that tag, else the colliders of that object and below.
    std::vector<Collider*> candidates;
    GameObject* target = nullptr;
    for (auto& o : scenes.active().objects())
        if (o->activeInHierarchy() && !o->isPendingDestroy() && o->tag == what)
            if (auto* c = o->getComponent<Collider>()) candidates.push_back(c);
    // An object that has the tag but no collider does not count, so the name lookup still gets its
    // turn.
    bool byTag = !candidates.empty();
    if (!byTag) {
        target = scenes.active().find(what);
        if (!target || !target->activeInHierarchy()) return result;
        for (auto& o : scenes.active().objects())
            if (o->activeInHierarchy() && (o.get() == target || o->transform.isChildOf(&target->transform)))
                if (auto* c = o->getComponent<Collider>()) candidates.push_back(c);
    }
    // The first confirmed hit ends the search, so this order makes nearer objects win; distance is
    // to the object's position, not its surface.
    std::sort(candidates.begin(), candidates.end(), [&](Collider* a, Collider* b) {
        return glm::length(a->transform().position() - origin) < glm::length(b->transform().position() - origin);
    });
    PhysicsWorld& physics = Engine::current().physics();
    for (Collider* c : candidates)
        for (const glm::vec3& p : samplePoints(*c)) {
            glm::vec3 d = p - origin;
            // A sample at the muzzle has no direction, and normalizing it would divide by zero.
            if (glm::length(d) < 1e-4f) continue;
            d = glm::normalize(d);
            RaycastHit hit;
            // This probe leaves the view alone, so samples that are out of range or behind
            // something else never turn the player.
            if (!physics.raycast(origin, d, gun->range, gun->mask, hit)) continue;
            if (!matches(hit.collider.get(), what, byTag, target)) continue;
            turned = anglesOf(d);
            turnTo(player, camera, turned->yaw, turned->pitchUp);
            // The view's own forward must agree with the sample ray.
            if (!physics.raycast(origin, gun->transform().forward(), gun->range, gun->mask, hit) ||
                !matches(hit.collider.get(), what, byTag, target))
                continue;
            result.ok = true;
            // Taken from the confirming ray, which may have met a different matching collider from
            // the one sampled.
            result.hitTag = hit.collider->gameObject()->tag;
            result.hitPath = hit.collider->gameObject()->path();
            return result;
        }
    return result;
}

}  // namespace

AimResult aimAt(SceneManager& scenes, const std::string& what) {
    GameObject* player = scenes.active().find("Player");
    GameObject* camera = scenes.active().find("MainCamera");
    if (!raycastfire::instance || !player || !camera) return {};
    // The search tries views on the game directly; where it leaves the view is fed as a look, so
    // that a replay turns it there at the same point.
    std::optional<Angles> turned;
    AimResult result = search(scenes, what, player, camera, turned);
    if (turned) Input::setLook(turned->yaw, turned->pitchUp);
    return result;
}

void lookIn(SceneManager& scenes, float yaw, float pitchUp) {
    GameObject* player = scenes.active().find("Player");
    GameObject* camera = scenes.active().find("MainCamera");
    // Needs no gun, unlike aimAt; without a player or camera the look is dropped.
    if (player && camera) turnTo(player, camera, yaw, pitchUp);
}

}  // namespace rs
