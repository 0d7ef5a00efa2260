// Target layouts: the templates a level places at its spawn point.
#pragma once
#include <vector>

#include "engine/prefab.h"

namespace rs {

// A row of `count` target stands across the lane, `spacing` apart, `depth` metres deep.
Prefab targetRow(const std::string& name, int count, float spacing, float depth = 0.f, float scale = 1.f);
// A robot (metal body, a target on its chest) and a dog (low, small target).
Prefab robotTarget();
Prefab dogTarget();

}  // namespace rs
