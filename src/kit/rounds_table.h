// Rounds a gun starts a shooting level with, overriding its configured magazine.
#pragma once

namespace rs {

enum class GunKind { Generic, Revolver, Sniper };

// openSceneNumber 1 = range, 2 = tournament; returns `configured` where the table keeps it.
int roundsForLevel(GunKind kind, int openSceneNumber, int level, int configured);

}  // namespace rs
