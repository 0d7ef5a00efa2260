#include "kit/rounds_table.h"

namespace rs {

namespace {
constexpr int kKeep = 0;
// Per level 1..15: generic gun and revolver on the range, sniper on the range, every gun in the tournament.
constexpr int kRangeGeneric[15] = {kKeep, kKeep, 7, kKeep, kKeep, kKeep, 7, 7, 7, kKeep, 7, 7, 10, 10, kKeep};
constexpr int kRangeSniper[15] = {5, 5, 7, 5, 5, 5, 7, 7, 7, 5, 7, 7, 10, 10, 5};
constexpr int kTournament[15] = {kKeep, kKeep, 5, kKeep, kKeep, kKeep, 7, 7, kKeep, kKeep, 10, 10, 10, 10, kKeep};
}  // namespace

int roundsForLevel(GunKind kind, int openSceneNumber, int level, int configured) {
    if (level < 1 || level > 15) return configured;
    int v = kKeep;
    if (openSceneNumber == 1)
        v = kind == GunKind::Sniper ? kRangeSniper[level - 1] : kRangeGeneric[level - 1];
    else if (openSceneNumber == 2)
        v = kTournament[level - 1];
    return v == kKeep ? configured : v;
}

}  // namespace rs
