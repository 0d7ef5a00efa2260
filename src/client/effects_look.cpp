/*
 * Turns an effect's age into draw entries: spheres, boxes and a light appended to a DrawList for
 * impacts and explosions, flat UI pieces appended to a UiDraw vector for confetti and sparkles.
 * Positions, sizes and opacity are computed afresh from the age on each call, so no particle state
 * is carried from frame to frame. Variation comes from a small generator seeded at the start of
 * the call, except in the sparkles, which are evenly spaced. Outside its lifetime an effect
 * appends nothing, so callers may pass an age that is negative or already past the end.
 */
#include "client/effects_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rs::client {

namespace {

constexpr float kPi = 3.14159265358979f;

// The same pieces every frame of one effect: a small generator seeded by the effect.
struct Dice {
    // The whole state of the sequence. Values depend on how many were drawn before, so adding or
    // reordering a draw changes the look of what follows.
    uint32_t s;
    float next() {
        // Unsigned arithmetic wraps by definition, which serves as the modulus. The result uses
        // bits 8 to 23 because the lowest bits of such a generator repeat after short cycles.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xffffu) / 65535.f;
    }
    // Both ends can be reached, since next() runs from 0 to 1 inclusive.
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

glm::vec3 dustColour(const std::string& kind) {
    if (kind == "wood") return {0.6f, 0.45f, 0.28f};
    if (kind == "metal") return {1.f, 0.8f, 0.4f};  // sparks
    if (kind == "water") return {0.8f, 0.9f, 1.f};
    if (kind == "blood") return {0.5f, 0.05f, 0.05f};
    if (kind == "concrete") return {0.7f, 0.68f, 0.64f};
    return {0.78f, 0.74f, 0.66f};  // paper and earth
}

}  // namespace

// The caller must pass the same seed throughout one puff, or its pieces would jump between frames.
void addImpactPuff(const glm::mat4& pose, const std::string& kind, float age, uint32_t seed, DrawList& out) {
    if (age < 0.f || age >= kPuffSeconds) return;
    float t = age / kPuffSeconds;
    Dice dice{seed};
    glm::vec3 colour = dustColour(kind);
    bool sparks = kind == "metal";
    for (int i = 0; i < 6; ++i) {
        // Out along the normal in a cone, slowing, growing and fading.
        float a = dice.range(0.f, 2.f * kPi), spread = dice.range(0.2f, 0.8f), speed = dice.range(0.25f, 0.6f);
        // The local y part is fixed at 1 and the sideways part is 0.2 to 0.8, so pieces leave
        // about 11 to 39 degrees off the normal.
        glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a) * spread, 1.f, std::sin(a) * spread));
        // Eases out: at half the lifetime a piece has already covered 1 - 0.25 = 75% of its way.
        float travel = speed * (1.f - (1.f - t) * (1.f - t)) * (sparks ? 1.6f : 1.f);
        glm::vec3 p = dir * travel - glm::vec3(0.f, 0.f, 0.f);
        float r = sparks ? 0.012f * (1.f - t) : 0.03f + 0.09f * t;
        // Translating on top of the pose keeps the offset in the impact's own axes, so the puff
        // follows the surface's tilt.
        glm::mat4 m = glm::scale(glm::translate(pose, p), glm::vec3(r));
        MeshDraw d{MeshShape::Sphere, m, {colour, (sparks ? 1.f : 0.55f) * (1.f - t)}, 1.f, Surface::Plain, sparks};
        out.transparent.push_back(d);
    }
}

void addExplosion(glm::vec3 at, float age, uint32_t seed, DrawList& out) {
    if (age < 0.f || age >= kExplosionSeconds) return;
    Dice dice{seed};
    // The flash: a ball of fire swelling for a quarter second, and its light.
    if (age < 0.35f) {
        float t = age / 0.35f;
        glm::mat4 m =
            glm::scale(glm::translate(glm::mat4(1.f), at + glm::vec3(0.f, 0.5f, 0.f)), glm::vec3(0.6f + 2.4f * t));
        out.transparent.push_back(
            {MeshShape::Sphere, m, {1.f, 0.75f - 0.4f * t, 0.25f, 0.9f * (1.f - t)}, 1.f, Surface::Plain, true});
        out.lights.push_back({at + glm::vec3(0.f, 1.f, 0.f), {1.f, 0.6f, 0.25f}, 4.f * (1.f - t), 18.f});
    }
    // Smoke: grey balls rising and spreading, thinning out.
    for (int i = 0; i < 8; ++i) {
        // Progress is measured over what remains after the ball's own delay, so late starters also
        // reach 1, and full transparency, just as the explosion ends.
        float delay = dice.range(0.f, 0.3f), t = std::clamp((age - delay) / (kExplosionSeconds - delay), 0.f, 1.f);
        glm::vec3 drift(dice.range(-1.f, 1.f), dice.range(1.5f, 3.f), dice.range(-1.f, 1.f));
        if (age < delay) continue;
        // The square root makes the rise quick at first: a quarter of the way through, half the
        // drift is done.
        glm::vec3 p = at + glm::vec3(0.f, 0.6f, 0.f) + drift * std::sqrt(t);
        float grey = dice.range(0.18f, 0.35f);
        glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(0.5f + 1.3f * t));
        out.transparent.push_back({MeshShape::Sphere, m, {grey, grey, grey, 0.6f * (1.f - t)}, 1.f});
    }
    // Debris: chunks thrown up and out, falling back under gravity, tumbling.
    for (int i = 0; i < 12; ++i) {
        glm::vec3 v(dice.range(-5.f, 5.f), dice.range(4.f, 9.f), dice.range(-5.f, 5.f));
        float spin = dice.range(-720.f, 720.f), size = dice.range(0.06f, 0.16f);
        float t = std::min(age, 1.6f);
        // 4.9 is half of gravity's 9.8, as in v*t - g*t*t/2. A chunk thrown up at 4 is back at its
        // starting height after about 0.82 seconds.
        glm::vec3 p = at + v * t + glm::vec3(0.f, -4.9f * t * t, 0.f);
        if (p.y < at.y) p.y = at.y;  // lying on the ground
        glm::mat4 m = glm::translate(glm::mat4(1.f), p);
        // The upward speed is at least 4, so normalising never divides by zero. Rotating after the
        // translation spins the chunk about its own centre.
        m = glm::rotate(m, glm::radians(spin * t), glm::normalize(v));
        glm::vec4 c = i % 3 == 0 ? glm::vec4(0.7f, 0.12f, 0.1f, 1.f) : glm::vec4(0.25f, 0.22f, 0.2f, 1.f);
        out.opaque.push_back({MeshShape::Box, glm::scale(m, glm::vec3(size, size * 0.6f, size * 1.3f)), c, 1.f,
                              i % 3 == 0 ? Surface::Metal : Surface::Plain});
    }
}

void addConfetti(glm::vec2 centre, glm::vec2 size, float age, std::vector<UiDraw>& out) {
    if (age < 0.f || age >= kConfettiSeconds) return;
    static const glm::vec3 colours[] = {
        {1.f, 0.3f, 0.3f}, {1.f, 0.85f, 0.2f}, {0.3f, 0.75f, 1.f}, {0.4f, 0.9f, 0.4f}, {0.9f, 0.45f, 1.f}};
    // A fixed seed: the confetti falls in the same pattern each time.
    Dice dice{12345u};
    // Full opacity until 0.8 seconds before the end, then a linear fade; at age 3.6 it is 0.5.
    float fade = std::clamp((kConfettiSeconds - age) / 0.8f, 0.f, 1.f);
    for (int i = 0; i < 60; ++i) {
        // All six random values are drawn before any piece is skipped, which keeps the later
        // pieces' values unchanged whether or not this one is showing.
        float x0 = dice.range(-0.5f, 0.5f) * size.x, speed = dice.range(160.f, 320.f), delay = dice.range(0.f, 0.8f);
        float sway = dice.range(10.f, 40.f), phase = dice.range(0.f, 6.28f), turn = dice.range(2.f, 6.f);
        glm::vec3 c = colours[i % 5];
        float t = age - delay;
        if (t < 0.f) continue;
        glm::vec2 p = centre + glm::vec2(x0 + sway * std::sin(phase + t * 3.f), size.y * 0.5f - speed * t);
        // Pieces start at the rectangle's top edge and are dropped once their centre passes the
        // bottom one, as no clip rectangle is set on them.
        if (p.y < centre.y - size.y * 0.5f) continue;
        // A flat piece turning over: its width swings.
        float w = 14.f * std::abs(std::cos(phase + t * turn)) + 2.f;
        UiDraw d;
        d.center = p;
        d.size = {w, 9.f};
        d.color = {c, fade};
        out.push_back(d);
    }
}

void addSparkles(glm::vec2 star, float radius, float age, std::vector<UiDraw>& out) {
    constexpr float kSeconds = 0.6f;
    if (age < 0.f || age >= kSeconds) return;
    float t = age / kSeconds;
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2.f * static_cast<float>(i) / 8.f + 0.3f;
        // A four-pointed glint.
        glm::vec2 c = star + glm::vec2(std::cos(a), std::sin(a)) * radius * (0.6f + 0.9f * t);
        float r = radius * 0.2f * (1.f - t), w = r * 0.3f;
        // Poly takes only convex outlines and a four-pointed shape is not convex, so two thin
        // diamonds are crossed instead.
        for (glm::vec2 axis : {glm::vec2(1.f, 0.f), glm::vec2(0.f, 1.f)}) {
            glm::vec2 side(-axis.y, axis.x);
            UiDraw d;
            d.kind = UiKind::Poly;
            d.points = {c + axis * r, c + side * w, c - axis * r, c - side * w};
            d.center = c;
            d.size = glm::vec2(2.f * r);
            d.color = {1.f, 0.95f, 0.6f, 1.f - t};
            out.push_back(d);
        }
    }
}

}  // namespace rs::client
