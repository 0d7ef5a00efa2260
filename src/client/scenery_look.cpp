/*
 * Chooses which scenery models join the draw list for an object, by its look. Details are added
 * beside the object, while addSceneryModel reports whether it has drawn a replacement, with false
 * leaving the plain shape to the caller. Movement is worked out afresh from `now` and the object's
 * name, so no state is kept between frames.
 */
#include "client/scenery_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "client/scenery_models.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/light.h"
#include "engine/look.h"

namespace rs::client {

namespace {

MeshDraw model(SceneryModel m, const glm::mat4& world, glm::vec4 color = glm::vec4(1.f)) {
    MeshDraw d;
    d.model = world;
    d.color = color;
    d.scenery = static_cast<int>(m);
    return d;
}

// An FNV-1a hash: the same name gives the same seed in every frame, which keeps each object's beat
// steady. The cast stops bytes above 127 from being sign-extended, and the multiplication wraps by
// design.
uint32_t seedOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace

void addSceneryDetails(const GameObject* g, DrawList& out) {
    // Only root objects get details, so a child sharing the look does not add them again.
    if (g->parent()) return;
    if (hasLook(g, LookKind::HallDetails)) {
        glm::mat4 world = g->transform.localToWorld();
        out.opaque.push_back(model(SceneryModel::HallDetails, world));
        MeshDraw beams = model(SceneryModel::HallBeams, world);
        beams.castsShadow = false;
        out.opaque.push_back(beams);
    } else if (hasLook(g, LookKind::FieldDetails)) {
        out.opaque.push_back(model(SceneryModel::FieldDetails, g->transform.localToWorld()));
    }
}

bool addSceneryModel(const GameObject* g, const glm::mat4& world, glm::vec4 color, double now, DrawList& out) {
    if (color.a < 0.999f) return false;  // a see-through one keeps its plain look
    if (hasLook(g, LookKind::HallLamp) && g->getComponent<Light>()) {
        out.opaque.push_back(model(SceneryModel::Lamp, world));
        // The bulb glows with the lamp's flicker.
        const Light* light = g->getComponent<Light>();
        // Intensity 1 gives 0.7, and from 2.2 upwards the bulb stays at full colour.
        float glow = std::clamp(0.45f + 0.25f * light->intensity, 0.f, 1.f);
        MeshDraw bulb;
        bulb.shape = MeshShape::Sphere;
        bulb.model = glm::scale(glm::translate(world, {0.f, -0.06f, 0.f}), glm::vec3(0.075f));
        bulb.color = {glm::vec3(color) * glow, 1.f};
        bulb.unlit = true;
        bulb.castsShadow = false;
        out.opaque.push_back(bulb);
        return true;
    }
    if (hasLook(g, LookKind::Fan)) {
        // Facing the lanes; jumping while the crowd cheers, each on its own beat.
        glm::vec3 at(world[3]);
        if (const Animator* anim = g->getComponent<Animator>(); anim && anim->getBool("LetsCheers")) {
            // Gives 0 to 6.237, just short of a full turn of the sine, so phases spread over the
            // whole cycle.
            float phase = static_cast<float>(seedOf(g->name) % 100u) * 0.063f;
            // The absolute value turns each half wave into a hop, so the figure never sinks below
            // its place.
            at.y += 0.25f * std::abs(std::sin(static_cast<float>(now) * 7.f + phase));
        }
        // The model faces +z, so this yaw turns it towards x 0, z 35. From x 10, z 35 it is
        // atan2(-10, 0), or -90 degrees, which faces -x. Only the position is taken from `world`;
        // its rotation and scale are dropped.
        float yaw = std::atan2(0.f - at.x, 35.f - at.z);
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.f), at), yaw, glm::vec3(0.f, 1.f, 0.f));
        out.opaque.push_back(model(SceneryModel::Figure, m, color));
        return true;
    }
    if (hasLook(g, LookKind::Bird)) {
        out.opaque.push_back(model(SceneryModel::BirdBody, world, color));
        float angle = glm::radians(wingAngle(now, seedOf(g->name)));
        for (float side : {1.f, -1.f}) {
            glm::mat4 m = glm::translate(world, kWingHinge * glm::vec3(side, 1.f, 1.f));
            // A half turn rather than a mirror, which would reverse the triangles' winding. The
            // raise is applied inside that turn, so the same angle lifts both wings.
            if (side < 0.f) m = glm::rotate(m, glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f));
            out.opaque.push_back(model(SceneryModel::BirdWing, glm::rotate(m, angle, glm::vec3(0.f, 0.f, 1.f)), color));
        }
        return true;
    }
    return false;
}

}  // namespace rs::client
