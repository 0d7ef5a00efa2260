// Named sprites drawn as vector shapes, no art files: icons, the mode headers, the gun and cannon
// pictures, the shop's button looks and the loading bar.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "client/cannon_models.h"
#include "client/draw_list.h"

namespace rs::client {

// Appends the shapes of a named sprite laid into the rectangle (centre, size), each colour
// multiplied by `tint`. False, and nothing appended, for a name without a drawing.
bool drawSprite(const std::string& name, glm::vec2 centre, glm::vec2 size, glm::vec4 tint, std::vector<UiDraw>& out);

// Names the scenes give to plain coloured rectangles (bars, the dial's pin): no picture, no warning.
bool isPlainSprite(const std::string& name);

// The small lock a button that cannot be pressed wears in its top-right corner.
void drawLockBadge(glm::vec2 centre, glm::vec2 size, glm::vec4 tint, std::vector<UiDraw>& out);

// Cannon finishes: one silhouette in kCannonFinishes colourings ("cannon_0" ...), those of the model.

}  // namespace rs::client
