// Short-lived effects drawn from an effect's age alone (nothing kept between frames but the
// birth time): the dust of an impact, an explosion's flash, smoke and debris, the complete
// panel's confetti and the sparkles of a star popping in.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "client/draw_list.h"

namespace rs::client {

inline constexpr float kPuffSeconds = 0.6f;
inline constexpr float kExplosionSeconds = 3.f;
inline constexpr float kConfettiSeconds = 4.f;

// `pose`: the impact, its local y the surface's normal; `kind` the surface the shot hit.
void addImpactPuff(const glm::mat4& pose, const std::string& kind, float age, uint32_t seed, DrawList& out);
void addExplosion(glm::vec3 at, float age, uint32_t seed, DrawList& out);
// Pieces falling over the rectangle (centre, size) in reference pixels.
void addConfetti(glm::vec2 centre, glm::vec2 size, float age, std::vector<UiDraw>& out);
void addSparkles(glm::vec2 star, float radius, float age, std::vector<UiDraw>& out);

}  // namespace rs::client
