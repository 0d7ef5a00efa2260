// The shooting HUD's own drawings, in reference pixels: the crosshair, the sniper's scope, the
// fire area's round button with the auto-fire ring, the health bar and rounded backings.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "client/draw_list.h"

namespace rs::client {

// `spread` 1 at rest, 0 fully aimed (the lines close in); `kick` 0..1 just after a shot.
void drawCrosshair(glm::vec2 centre, float spread, float kick, std::vector<UiDraw>& out);
// Everything black but a round window at the centre, with its reticle.
void drawScope(std::vector<UiDraw>& out);
// The fire button: a disc with a ring, lit while `held`; around it the auto-fire share `dial` (0..1).
void drawFireButton(glm::vec2 centre, float radius, float dial, bool held, std::vector<UiDraw>& out);
// A bar of `share` (0..1) left of centre `at`, red when low.
void drawHealthBar(glm::vec2 at, float share, std::vector<UiDraw>& out);

// The rim of a five-pointed star (the shape of UiKind::Star), `width` thick, hollow inside.
void starOutline(glm::vec2 centre, float outerRadius, float width, glm::vec4 color, std::vector<UiDraw>& out);

UiDraw roundedRect(glm::vec2 centre, glm::vec2 size, float radius, glm::vec4 color);
// A band between radii r0 and r1, clockwise from twelve o'clock over `share` of the turn.
void ring(glm::vec2 centre, float r0, float r1, float share, glm::vec4 color, std::vector<UiDraw>& out);

}  // namespace rs::client
