// The three play modes and what each one is: its scene, its stored keys, its level count and the
// first part of its analytics events. "OpenSceneNumber" holds the mode being played.
#pragma once
#include <string_view>

#include "core/enums.h"
#include "core/keys.h"
#include "core/scene_names.h"

namespace rs {

struct PlayMode {
    GameModes mode;  // its number is the stored "OpenSceneNumber"
    const char* scene;
    const char* levelKey;   // the level being played
    const char* unlockKey;  // how many levels are open
    int levels;
    const char* eventMode;  // "<eventMode>_Level_Start_<n>" and the other three-part events
    bool shooting;          // range or tournament: the gun scores the rings
};

// Indexed by the mode's number.
inline constexpr PlayMode kPlayModes[] = {
    {.mode = GameModes::Cannon,
     .scene = scenes::CanonShooting,
     .levelKey = keys::Level,
     .unlockKey = keys::LevelUnlock,
     .levels = 30,
     .eventMode = "Canon_Shooting",
     .shooting = false},
    {.mode = GameModes::IndoorShooting,
     .scene = scenes::IndoorShooting,
     .levelKey = keys::Level1,
     .unlockKey = keys::LevelUnlock1,
     .levels = 15,
     .eventMode = "Shooting_Range",
     .shooting = true},
    {.mode = GameModes::TournamentShooting,
     .scene = scenes::OutdoorShooting,
     .levelKey = keys::Level2,
     .unlockKey = keys::LevelUnlock2,
     .levels = 15,
     .eventMode = "Shooting_Tournament",
     .shooting = true},
};

// Cannon, IndoorShooting or TournamentShooting (the desert mode has no row; it reads as cannon mode).
constexpr const PlayMode& playMode(GameModes mode) {
    for (const PlayMode& m : kPlayModes)
        if (m.mode == mode) return m;
    return kPlayModes[0];
}

// The mode "OpenSceneNumber" names; a stored number that names none is played as cannon mode
// (logged once).
const PlayMode& currentMode();
// The mode a level scene plays; none for the other scenes.
const PlayMode* playModeOfScene(std::string_view scene);

}  // namespace rs
