// Scenery made in code: the range hall's details, its lamps, the tournament field's fences and far
// hills, the audience's figures and the birds. Each model is one mesh built once from the unit
// primitives (colour and surface per vertex), so a hall's worth of beams is a single draw.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "client/draw_list.h"

namespace rs::client {

struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // rgb the part's own colour; a is how much the draw's colour tints it (1: all, the shirts of a
    // figure; 0: none, its face).
    glm::vec4 color;
    float surface;  // a Surface
};

struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
};

// MeshDraw::model numbers.
enum class SceneryModel : int {
    HallDetails,   // lane lines, firing-line partitions, wall pillars; in the Hall's space
    HallBeams,     // steel beams under the ceiling; in the Hall's space (overhead: they cast no shadow)
    Lamp,          // cord, cap and shade of a ceiling lamp, about the lamp's origin
    FieldDetails,  // fences round the field and hills on the horizon; in the Field's space
    Figure,        // a spectator 1.6 m tall about its middle, facing +z; the draw's colour is the shirt
    BirdBody,      // a perched bird of radius about 0.25, facing -z; the draw's colour is its feathers
    BirdWing,      // the left wing, hinged at the origin, reaching along +x
    Count
};
inline constexpr int kSceneryModels = static_cast<int>(SceneryModel::Count);

const ModelData& sceneryModel(SceneryModel model);

// Where the birds' wings hinge on the body, and how far they are raised (degrees) at `seconds`:
// folded most of the time, a short flutter now and then, each bird on its own beat (`seed`).
inline constexpr glm::vec3 kWingHinge{0.14f, 0.07f, 0.03f};
float wingAngle(double seconds, uint32_t seed);

}  // namespace rs::client
