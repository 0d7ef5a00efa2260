// Where the cannon scene puts things; the bot, the tests and the benchmarks share the numbers.
// The stands stand on the aiming plane z = 0, so a ball flies at the touched point itself; its
// impulse grows with the distance, so every ball takes mass / force seconds to get there, and it
// leaves lifted by the drop gravity would give it over that time.
#pragma once
#include <glm/glm.hpp>

namespace rs::canon {

inline constexpr glm::vec3 kCameraPosition{0.f, 4.2f, -22.f};
inline constexpr float kCameraPitch = 7.5f;  // degrees down
inline constexpr float kFieldOfView = 35.f;
inline constexpr glm::vec3 kCannonPivot{0.f, 1.9f, -17.6f};
inline constexpr glm::vec3 kTableCentre{0.f, 0.5f, 0.f};
inline constexpr glm::vec3 kTableSize{9.f, 1.f, 5.f};
// The table's footprint and a little more, from 0.1 m below its top to well above the stands.
inline constexpr glm::vec3 kVolumeCentre{0.f, 5.f, 0.f};
inline constexpr glm::vec3 kVolumeSize{9.4f, 8.2f, 5.4f};
inline constexpr float kBallRadius = 0.22f;
inline constexpr float kBallMass = 10.f;

}  // namespace rs::canon
