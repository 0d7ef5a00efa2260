// Scene names as the builders register them.
#pragma once

namespace rs::scenes {
inline constexpr const char* Loading = "Loading";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* IndoorShooting = "IndoorShooting";
inline constexpr const char* OutdoorShooting = "OutdoorShooting";
inline constexpr const char* CanonShooting = "CanonShooting";
}  // namespace rs::scenes
