#include "client/scenery_models.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "client/meshes.h"

namespace rs::client {

namespace {

constexpr float kPi = 3.14159265358979f;

// Parts laid into one mesh. Transforms must not mirror (the winding would turn inside out).
class Builder {
public:
    Builder& part(const MeshData& unit, const glm::mat4& m, glm::vec3 rgb, Surface s, float tint = 0.f) {
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
        uint32_t base = static_cast<uint32_t>(out_.vertices.size());
        for (const Vertex& v : unit.vertices)
            out_.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.f)), glm::normalize(normal * v.normal),
                                     glm::vec4(rgb, tint), static_cast<float>(s)});
        for (uint32_t i : unit.indices) out_.indices.push_back(base + i);
        return *this;
    }
    // A box of full extents `size` centred at `at`, turned `yaw` degrees about y.
    Builder& box(glm::vec3 at, glm::vec3 size, glm::vec3 rgb, Surface s = Surface::Plain, float tint = 0.f,
                 float yaw = 0.f) {
        glm::mat4 m = glm::translate(glm::mat4(1.f), at);
        if (yaw != 0.f) m = glm::rotate(m, glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f));
        return part(box_, glm::scale(m, size), rgb, s, tint);
    }
    // An upright round part: radius, height, centred at `at`.
    Builder& post(glm::vec3 at, float radius, float height, glm::vec3 rgb, Surface s = Surface::Plain,
                  float tint = 0.f) {
        return part(cylinder_, glm::scale(glm::translate(glm::mat4(1.f), at), glm::vec3(radius, height, radius)), rgb,
                    s, tint);
    }
    // A sphere squashed to `radii`.
    Builder& blob(glm::vec3 at, glm::vec3 radii, glm::vec3 rgb, float tint = 0.f) {
        return part(sphere_, glm::scale(glm::translate(glm::mat4(1.f), at), radii), rgb, Surface::Plain, tint);
    }
    // A quad from four corners, counter-clockwise seen from its front.
    Builder& quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 rgb, Surface s) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
        uint32_t base = static_cast<uint32_t>(out_.vertices.size());
        for (glm::vec3 p : {a, b, c, d}) out_.vertices.push_back({p, n, glm::vec4(rgb, 0.f), static_cast<float>(s)});
        out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return *this;
    }
    ModelData done() { return std::move(out_); }

private:
    ModelData out_;
    MeshData box_ = unitBox(), cylinder_ = unitCylinder(12), sphere_ = unitSphere(12, 8);
};

const glm::vec3 kSteel{0.3f, 0.31f, 0.33f}, kPaint{0.86f, 0.82f, 0.45f}, kBooth{0.5f, 0.37f, 0.23f};

// The hall is 16 m wide, 6 m high and runs from z -5 to 45; the firing line is at z 1.
ModelData hallDetails() {
    Builder b;
    // Lane lines on the floor down the range, either side of each booth.
    for (float x : {-4.8f, -1.6f, 1.6f, 4.8f}) b.box({x, 0.004f, 23.f}, {0.07f, 0.008f, 44.f}, kPaint);
    b.box({0.f, 0.004f, 1.4f}, {15.8f, 0.008f, 0.1f}, {0.8f, 0.2f, 0.15f});  // the firing line
    // Partitions between the outer lanes at the firing line, as the booths beside the shooter.
    for (float x : {-4.8f, 4.8f}) b.box({x, 1.2f, 0.2f}, {0.08f, 2.4f, 1.6f}, kBooth, Surface::Wood);
    // Pillars in the walls under the beams.
    for (float z : {9.f, 19.f, 29.f, 39.f})
        for (float x : {-7.9f, 7.9f}) b.box({x, 2.85f, z}, {0.2f, 5.7f, 0.4f}, {0.5f, 0.5f, 0.49f}, Surface::Concrete);
    return b.done();
}

ModelData hallBeams() {
    Builder b;
    // Across the ceiling between the lamps, and one along each wall.
    for (float z : {-1.f, 9.f, 19.f, 29.f, 39.f}) b.box({0.f, 5.84f, z}, {15.9f, 0.32f, 0.22f}, kSteel, Surface::Metal);
    for (float x : {-7.75f, 7.75f}) b.box({x, 5.84f, 20.f}, {0.3f, 0.32f, 49.9f}, kSteel, Surface::Metal);
    return b.done();
}

// The lamp's origin is the middle of its old shade, 0.2 m under the ceiling.
ModelData lamp() {
    Builder b;
    b.post({0.f, 0.14f, 0.f}, 0.008f, 0.12f, {0.1f, 0.1f, 0.1f});                      // cord
    b.post({0.f, 0.07f, 0.f}, 0.07f, 0.05f, {0.2f, 0.3f, 0.22f}, Surface::Metal);      // cap
    b.post({0.f, 0.02f, 0.f}, 0.18f, 0.06f, {0.2f, 0.3f, 0.22f}, Surface::Metal);      // shade, enamel green
    b.post({0.f, -0.025f, 0.f}, 0.3f, 0.035f, {0.22f, 0.33f, 0.24f}, Surface::Metal);  // its wide rim
    return b.done();
}

// The field is 80 by 120 m about z 30; the berm stands at z 62.
ModelData fieldDetails() {
    Builder b;
    const glm::vec3 white{0.88f, 0.86f, 0.8f};
    // Post-and-rail fences down both sides and across behind the firing line.
    auto fence = [&](glm::vec3 from, glm::vec3 to) {
        glm::vec3 d = to - from;
        float length = glm::length(d);
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        int posts = static_cast<int>(length / 3.f);
        for (int i = 0; i <= posts; ++i)
            b.box(from + d * (static_cast<float>(i) / static_cast<float>(posts)) + glm::vec3(0.f, 0.6f, 0.f),
                  {0.12f, 1.2f, 0.12f}, white, Surface::Wood);
        for (float y : {0.45f, 0.95f})
            b.box((from + to) * 0.5f + glm::vec3(0.f, y, 0.f), {0.05f, 0.1f, length}, white, Surface::Wood, 0.f, yaw);
    };
    fence({-24.f, 0.f, -8.f}, {-24.f, 0.f, 61.f});
    fence({24.f, 0.f, -8.f}, {24.f, 0.f, 61.f});
    fence({-24.f, 0.f, -8.f}, {24.f, 0.f, -8.f});
    // Hills on the horizon: a ring facing inwards, its crest rising and falling.
    constexpr int kSegments = 48;
    constexpr float kRadius = 170.f;
    const glm::vec3 centre{0.f, 0.f, 30.f};
    auto crest = [](int i) {
        float a = 2.f * kPi * static_cast<float>(i % kSegments) / kSegments;
        return 22.f + 8.f * std::sin(a * 3.f + 0.6f) + 4.f * std::sin(a * 7.f + 2.1f) + 2.f * std::sin(a * 13.f);
    };
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.f * kPi * static_cast<float>(i) / kSegments,
              a1 = 2.f * kPi * static_cast<float>(i + 1) / kSegments;
        glm::vec3 p0 = centre + glm::vec3(std::cos(a0), 0.f, std::sin(a0)) * kRadius;
        glm::vec3 p1 = centre + glm::vec3(std::cos(a1), 0.f, std::sin(a1)) * kRadius;
        glm::vec3 shade = i % 2 == 0 ? glm::vec3(0.16f, 0.3f, 0.14f) : glm::vec3(0.15f, 0.28f, 0.13f);
        // Counter-clockwise seen from the centre.
        b.quad(p1 + glm::vec3(0.f, -2.f, 0.f), p1 + glm::vec3(0.f, crest(i + 1), 0.f),
               p0 + glm::vec3(0.f, crest(i), 0.f), p0 + glm::vec3(0.f, -2.f, 0.f), shade, Surface::Grass);
    }
    return b.done();
}

// Feet at y -0.8, as the figure's capsule stands.
ModelData figure() {
    Builder b;
    const glm::vec3 skin{0.85f, 0.66f, 0.5f}, trousers{0.18f, 0.2f, 0.3f}, hair{0.2f, 0.13f, 0.08f};
    for (float x : {-0.08f, 0.08f}) b.box({x, -0.42f, 0.f}, {0.13f, 0.76f, 0.15f}, trousers);
    b.box({0.f, 0.12f, 0.f}, {0.38f, 0.56f, 0.22f}, glm::vec3(1.f), Surface::Plain, 1.f);  // shirt
    for (float x : {-0.24f, 0.24f}) {
        b.box({x, 0.14f, 0.f}, {0.09f, 0.46f, 0.1f}, glm::vec3(1.f), Surface::Plain, 1.f);  // sleeves
        b.blob({x, -0.13f, 0.f}, glm::vec3(0.05f), skin);                                   // hands
    }
    b.post({0.f, 0.43f, 0.f}, 0.05f, 0.08f, skin);  // neck
    b.blob({0.f, 0.57f, 0.f}, {0.11f, 0.13f, 0.11f}, skin);
    b.blob({0.f, 0.62f, -0.015f}, {0.115f, 0.09f, 0.115f}, hair);
    return b.done();
}

// The face is flat enough for the owl's eyes (0.2 m ahead) and the crow's eyelids (0.13 m) to show.
ModelData birdBody() {
    Builder b;
    const glm::vec3 beak{0.95f, 0.65f, 0.15f};
    b.blob({0.f, 0.f, 0.03f}, {0.17f, 0.22f, 0.16f}, glm::vec3(1.f), 1.f);                                     // body
    for (float x : {-0.045f, 0.045f}) b.blob({x, 0.055f, -0.115f}, glm::vec3(0.022f), {0.03f, 0.03f, 0.03f});  // eyes
    b.part(unitBox(),
           glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), {0.f, -0.015f, -0.14f}), glm::radians(45.f),
                                  glm::vec3(1.f, 0.f, 0.f)),
                      glm::vec3(0.035f, 0.045f, 0.045f)),
           beak, Surface::Plain);
    b.part(unitBox(),
           glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), {0.f, -0.08f, 0.25f}), glm::radians(-25.f),
                                  glm::vec3(1.f, 0.f, 0.f)),
                      glm::vec3(0.13f, 0.03f, 0.18f)),
           glm::vec3(0.7f), Surface::Plain, 1.f);                                   // tail
    for (float x : {-0.06f, 0.06f}) b.post({x, -0.24f, 0.f}, 0.012f, 0.08f, beak);  // legs
    return b.done();
}

ModelData birdWing() {
    Builder b;
    b.blob({0.13f, 0.f, 0.02f}, {0.15f, 0.025f, 0.12f}, glm::vec3(0.85f), 1.f);
    b.blob({0.26f, -0.005f, 0.05f}, {0.07f, 0.02f, 0.08f}, glm::vec3(0.7f), 1.f);  // the tip, darker
    return b.done();
}

}  // namespace

const ModelData& sceneryModel(SceneryModel model) {
    static const std::array<ModelData, kSceneryModels> models = {hallDetails(), hallBeams(), lamp(),    fieldDetails(),
                                                                 figure(),      birdBody(),  birdWing()};
    static const ModelData none;
    int i = static_cast<int>(model);
    return i >= 0 && i < kSceneryModels ? models[static_cast<size_t>(i)] : none;
}

float wingAngle(double seconds, uint32_t seed) {
    // A flutter of 0.8 s every 4 to 7 s.
    double period = 4.0 + static_cast<double>(seed % 4u);
    double t = std::fmod(seconds + static_cast<double>(seed % 997u) * 0.37, period);
    constexpr float kFolded = -55.f;
    if (t >= 0.8) return kFolded;
    float beat = std::sin(static_cast<float>(t) * 2.f * kPi * 5.f);
    float ease = std::sin(static_cast<float>(t / 0.8) * kPi);  // opens and folds smoothly
    return kFolded + ease * (55.f + 35.f * beat);
}

}  // namespace rs::client
