// Rounds a gun starts a shooting level with, overriding its configured magazine.
#pragma once
#include "core/enums.h"

namespace rs {

enum class GunKind { Generic, Revolver, Sniper };

// Returns `configured` where the table keeps it (and in cannon mode).
int roundsForLevel(GunKind kind, GameModes mode, int level, int configured);

}  // namespace rs
