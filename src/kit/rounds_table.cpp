#include "kit/rounds_table.h"

#include "core/play_mode.h"

namespace rs {

namespace {
// Both shooting modes have the same number of levels, one row each.
constexpr int kLevels = playMode(GameModes::IndoorShooting).levels;
static_assert(kLevels == playMode(GameModes::TournamentShooting).levels);
constexpr int kKeep = 0;
// Per level 1..15: generic gun and revolver on the range, sniper on the range, every gun in the tournament.
constexpr int kRangeGeneric[kLevels] = {kKeep, kKeep, 7, kKeep, kKeep, kKeep, 7, 7, 7, kKeep, 7, 7, 10, 10, kKeep};
constexpr int kRangeSniper[kLevels] = {5, 5, 7, 5, 5, 5, 7, 7, 7, 5, 7, 7, 10, 10, 5};
constexpr int kTournament[kLevels] = {kKeep, kKeep, 5, kKeep, kKeep, kKeep, 7, 7, kKeep, kKeep, 10, 10, 10, 10, kKeep};
}  // namespace

int roundsForLevel(GunKind kind, GameModes mode, int level, int configured) {
    if (level < 1 || level > kLevels) return configured;
    int v = kKeep;
    if (mode == GameModes::IndoorShooting)
        v = kind == GunKind::Sniper ? kRangeSniper[level - 1] : kRangeGeneric[level - 1];
    else if (mode == GameModes::TournamentShooting)
        v = kTournament[level - 1];
    return v == kKeep ? configured : v;
}

}  // namespace rs
