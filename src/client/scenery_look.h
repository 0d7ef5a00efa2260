// Where the client's scenery models (client/scenery_models.h) go in a frame: the hall's and the
// field's details beside the scene's own shapes, and the lamps, spectators and birds in place of
// their plain shapes. Looks only: the objects, their colliders and behaviours stay as they are.
#pragma once
#include <glm/glm.hpp>

#include "client/draw_list.h"

namespace rs {
class GameObject;
}

namespace rs::client {

// The details that stand with `g` when it is a hall or a field.
void addSceneryDetails(const GameObject* g, DrawList& out);
// True when `g`'s shape is drawn here as a model instead; `world` is its transform this frame.
bool addSceneryModel(const GameObject* g, const glm::mat4& world, glm::vec4 color, double now, DrawList& out);

}  // namespace rs::client
