// Target layouts: the templates a level places at its spawn point.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/prefab.h"

namespace rs {

// A row of `count` target stands across the lane, `spacing` apart, `depth` metres deep.
Prefab targetRow(const std::string& name, int count, float spacing, float depth = 0.f, float scale = 1.f);
// A robot (metal body, a target on its chest) and a dog (low, small target).
Prefab robotTarget();
Prefab dogTarget();

// Scenery a layout carries beside its stands, in the layout's own frame (the shooter looks along +z).
struct LayoutScenery {
    std::vector<glm::vec3> explosives = {};  // an explosive drum with loose crates around it, each
    std::vector<glm::vec3> sliders = {};     // a raised target sliding across the lane, each
};
Prefab withScenery(Prefab layout, LayoutScenery scenery);

// The blast an explosive drum sets off.
Prefab explosion();

}  // namespace rs
