// The settings a first start gives the saved game, and the repair of the unlock counts (the menu
// runs these at every start).
#pragma once

namespace rs {

// When "FirstGame" is 0: one cannon level unlocked, full music and sound, middle sensitivity,
// then "FirstGame" := 1. Changes nothing on a store that has had its first start.
void applyFirstRunSettings();

// When "FirstGame1" / "FirstGame2" is 0: one range / tournament level unlocked, then the flag := 1.
void applyRangeFirstRun();
void applyTournamentFirstRun();

// Winning a mode's last level leaves its unlock count one past the number of levels: bring it
// back. Only lowers; a count of 0 or below stays as it is.
void clampUnlockCount(const char* unlockKey, int levels);

// A skip's raise of the unlock count: one more, but a skip never unlocks past the mode's last
// level (a count ahead of the skipped level would otherwise climb beyond it with every skip).
void raiseUnlockCountOnSkip(const char* unlockKey, int levels);

}  // namespace rs
