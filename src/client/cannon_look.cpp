/*
 * Swaps the cannon scene's plain meshes for models while the draw list is filled. A frame starts
 * with begin, which stores the controller, the finish and the time of the last shot; add and
 * addCannon only read these. For an object, add tries the cannon, ball, backdrop and stand pieces
 * in turn, and its result tells the caller whether to draw the plain mesh. The whole cannon is
 * added when its barrel's mesh comes by, with recoil, flash and smoke worked out from the seconds
 * since the shot.
 */
#include "client/cannon_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "cannon/cannon_level_controller.h"
#include "client/cannon_models.h"
#include "client/draw_list.h"
#include "core/keys.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/look.h"
#include "engine/mesh_renderer.h"

namespace rs::client {

namespace {

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The tint multiplies a part's colour, but alpha replaces the part's own, so a model fades as one
// and lands entirely in one of the two lists.
void addParts(const std::vector<ModelPart>& parts, const glm::mat4& pose, float alpha, glm::vec4 tint, DrawList& out) {
    auto& list = alpha < 0.999f ? out.transparent : out.opaque;
    for (const ModelPart& p : parts) {
        glm::vec4 c = p.color * tint;
        c.a = alpha;
        list.push_back({p.shape, pose * p.local, c, 1.f, p.surface});
    }
}

// The backdrop's sky colour becomes the sky itself; a dark one is night, under a dim blue light.
void skyFrom(glm::vec3 sky, Atmosphere& air) {
    air.skyTop = sky * 0.8f;
    air.skyHorizon = glm::mix(sky, glm::vec3(1.f), 0.3f);
    // Brightness weighted by channel: a sky of (0.1, 0.15, 0.3) gives 0.03 + 0.089 + 0.033 = 0.15,
    // which counts as night. From 0.25 up the sun colour is left as it was.
    float lum = glm::dot(sky, glm::vec3(0.3f, 0.59f, 0.11f));
    if (lum < 0.25f) air.sunColor = {0.35f, 0.4f, 0.6f};
}

}  // namespace

int CannonSceneLook::selectedFinish() {
    int tex = Prefs::getInt(keys::canonTex);
    if (tex >= 0 && tex < kCannonFinishes) return tex;
    Log::warnOnce("client-canonTex",
                  "stored canonTex " + std::to_string(tex) + " names no cannon finish; finish 0 is drawn");
    return 0;
}

void CannonSceneLook::begin(double now, const std::function<double(const Animator*)>& shotStarted) {
    scene_ = TouchScreenTest::Instance;
    now_ = now;
    // Far enough in the past that a cannon without an Animator shows no recoil, flash or smoke.
    shotAt_ = -1e9;
    if (!scene_) return;
    finish_ = selectedFinish();
    if (GameObject* canon = scene_->canon.get())
        if (const Animator* anim = canon->getComponent<Animator>()) shotAt_ = shotStarted(anim);
}

bool CannonSceneLook::add(const GameObject* g, const MeshRenderer& mr, const glm::mat4& world, DrawList& out) const {
    if (!scene_) return false;
    const GameObject* parent = g->parent();
    // Only direct children of the cannon match. They all return true, yet just the barrel adds the
    // model, or it would be drawn once per child.
    if (parent && parent == scene_->canon.get()) {
        if (hasLook(g, LookKind::CannonBarrel)) addCannon(out);
        return true;  // the carriage and wheels are in the model
    }
    float alpha = mr.color.a;
    if (g->tag == "FireBall" && mr.shape == MeshShape::Sphere) {
        // Cast metal: the game's colour with the metal detail, and a glint where the sun catches it.
        float r = mr.size.x;
        glm::mat4 m = glm::scale(world, glm::vec3(r));
        (alpha < 0.999f ? out.transparent : out.opaque)
            .push_back({MeshShape::Sphere, m, toVec(mr.color), 1.f, Surface::Metal});
        glm::vec3 centre(world[3]);
        glm::vec3 toEye = out.eye - centre;
        if (glm::length(toEye) > 1e-3f) {
            // Halfway between the sun and the eye is where a mirror ball shows the sun. The glint,
            // 0.2 r in radius and centred at 0.86 r, reaches 1.06 r, so a small cap of it stands
            // out of the ball.
            glm::vec3 h = glm::normalize(out.atmosphere.sun + glm::normalize(toEye));
            glm::mat4 glint = glm::scale(glm::translate(glm::mat4(1.f), centre + h * (r * 0.86f)), glm::vec3(r * 0.2f));
            glm::vec4 c(glm::mix(glm::vec3(toVec(mr.color)), glm::vec3(1.f), 0.8f), alpha);
            (alpha < 0.999f ? out.transparent : out.opaque)
                .push_back({MeshShape::Sphere, glint, c, 1.f, Surface::Plain, true});
        }
        return true;
    }
    if (hasLook(g, LookKind::Backdrop)) {
        // Kept when no child is marked as the hills.
        glm::vec4 ground(0.3f, 0.5f, 0.25f, 1.f);
        for (Transform* c : g->transform.children())
            if (const MeshRenderer* hills = c->gameObject()->getComponent<MeshRenderer>();
                hills && hasLook(c->gameObject(), LookKind::BackdropHills))
                ground = toVec(hills->color);
        glm::vec3 sky(toVec(mr.color));
        skyFrom(sky, out.atmosphere);
        const BackdropModel& b = backdropModel();
        // The backdrop model is laid out in world coordinates, so the object's own matrix is left
        // out.
        glm::mat4 none(1.f);
        addParts(b.hills, none, 1.f, {glm::vec3(ground), 1.f}, out);
        addParts(b.trees, none, 1.f, glm::vec4(1.f), out);
        addParts(b.clouds, none, 1.f, {glm::mix(sky, glm::vec3(1.f), 0.75f), 1.f}, out);
        return true;
    }
    // The backdrop has already taken this mesh's colour for its own hills; drawing it too would
    // double them.
    if (hasLook(g, LookKind::BackdropHills)) return true;
    StandPiece kind;
    const Look* look = g->getComponent<Look>();
    if (mr.shape == MeshShape::Box && look && standPieceOf(look->kind, kind)) {
        // Stand pieces are modelled around a unit cube, and the mesh size stretches them to fit.
        addParts(standPieceModel(kind), glm::scale(world, mr.size), alpha, glm::vec4(1.f), out);
        return true;
    }
    return false;
}

void CannonSceneLook::addCannon(DrawList& out) const {
    const GameObject* canon = scene_->canon.get();
    const CannonModel& model = cannonModel(finish_);
    // Turned along the last shot (the ball leaves along the line to the aimed point); before any
    // shot, as the controller holds it.
    glm::vec3 e = canon->transform.localEuler();
    float yaw = e.y, pitch = e.x;
    glm::vec3 d = scene_->dir;
    // A zero or non-finite direction gives no usable angle, so the held pose stays. For (1, 0.5,
    // 1) the yaw is 45 degrees and the pitch about -19.5, negative being muzzle up.
    if (glm::length(d) > 1e-3f && std::isfinite(d.x + d.y + d.z)) {
        yaw = glm::degrees(std::atan2(d.x, d.z));
        pitch = glm::degrees(std::atan2(-d.y, glm::length(glm::vec2(d.x, d.z))));
    }
    // The shot throws the barrel back along its slide and the carriage a little with it.
    float shot = static_cast<float>(now_ - shotAt_), kick = 0.f;
    // The kick climbs from 0 to 1 in the first 0.06 s, then falls evenly back to 0 at
    // kRecoilSeconds.
    if (shot >= 0.f && shot < DrawListBuilder::kRecoilSeconds)
        kick = shot < 0.06f ? shot / 0.06f : 1.f - (shot - 0.06f) / (DrawListBuilder::kRecoilSeconds - 0.06f);
    glm::mat4 base = glm::translate(glm::mat4(1.f), canon->transform.position());
    base = glm::rotate(base, glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f));
    base = glm::translate(base, glm::vec3(0.f, 0.f, -0.1f * kick));
    // The base carries yaw alone, which keeps the carriage level. The barrel inherits the
    // carriage's 0.1 of recoil and adds 0.16, and it is pitched last so that it turns about the
    // trunnions.
    glm::mat4 barrel = glm::translate(base, model.trunnion + glm::vec3(0.f, 0.f, -0.16f * kick));
    barrel = glm::rotate(barrel, glm::radians(pitch), glm::vec3(1.f, 0.f, 0.f));
    addParts(model.carriage, base, 1.f, glm::vec4(1.f), out);
    addParts(model.barrel, barrel, 1.f, glm::vec4(1.f), out);

    if (shot < 0.f || shot >= kSmokeSeconds) return;
    glm::vec3 muzzle(barrel * glm::vec4(0.f, 0.f, model.muzzle, 1.f));
    glm::vec3 forward = glm::normalize(glm::vec3(barrel * glm::vec4(0.f, 0.f, 1.f, 0.f)));
    if (shot < kFlashSeconds) {
        // Falls from 1 to 0 over the flash, shrinking the ball from 0.45 to 0.2 and fading its
        // light to nothing.
        float k = 1.f - shot / kFlashSeconds;
        glm::mat4 flash =
            glm::scale(glm::translate(glm::mat4(1.f), muzzle + forward * 0.25f), glm::vec3(0.2f + 0.25f * k));
        out.opaque.push_back({MeshShape::Sphere, flash, {1.f, 0.8f, 0.4f, 1.f}, 1.f, Surface::Plain, true});
        out.lights.push_back({muzzle + forward * 0.4f, {1.f, 0.7f, 0.35f}, 3.f * k, 9.f});
    }
    // Smoke: three puffs rolling forward and up, growing thin; unlit and casting nothing, since they
    // fill much of the screen in front of the camera and software GL pays per pixel.
    float u = shot / kSmokeSeconds;
    for (int i = 0; i < 3; ++i) {
        float fi = static_cast<float>(i);
        // The square root makes a puff leave fast and then slow down. At u = 0.25 the last puff is
        // 0.3 + 1.8 * 0.5 = 1.2 ahead of the muzzle, with an alpha of 0.4 * 0.75 * 0.75 = 0.225.
        glm::vec3 p = muzzle + forward * (0.3f + (0.8f + 0.5f * fi) * std::sqrt(u)) +
                      glm::vec3(0.f, 0.5f * u * (1.f + fi * 0.3f), 0.f);
        glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(0.12f + 0.3f * u + 0.04f * fi));
        out.transparent.push_back({MeshShape::Sphere,
                                   m,
                                   {0.82f, 0.8f, 0.76f, 0.4f * (1.f - u) * (1.f - u)},
                                   1.f,
                                   Surface::Plain,
                                   true,
                                   -1,
                                   false});
    }
}

}  // namespace rs::client
