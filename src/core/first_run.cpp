/*
 * Writes the starting values of a new store and holds unlock counts to a mode's level count. Each
 * first-run step is guarded by its own flag, which it sets to 1 when done.
 */
#include "core/first_run.h"

#include "core/keys.h"
#include "engine/engine.h"

namespace rs {

void applyFirstRunSettings() {
    if (Prefs::getInt(keys::FirstGame) != 0) return;
    Prefs::setInt(keys::LevelUnlock, 1);
    Prefs::setFloat(keys::Music, 1.f);
    Prefs::setFloat(keys::Sound, 1.f);
    Prefs::setFloat(keys::Senstivity, 0.5f);
    // Set last, so a run cut short before this is repeated.
    Prefs::setInt(keys::FirstGame, 1);
}

namespace {
void firstRunUnlock(const char* flagKey, const char* unlockKey) {
    if (Prefs::getInt(flagKey) != 0) return;
    Prefs::setInt(unlockKey, 1);
    Prefs::setInt(flagKey, 1);
}
}  // namespace

void applyRangeFirstRun() { firstRunUnlock(keys::FirstGame1, keys::LevelUnlock1); }
void applyTournamentFirstRun() { firstRunUnlock(keys::FirstGame2, keys::LevelUnlock2); }

void raiseUnlockCountOnSkip(const char* unlockKey, int levels) {
    // With 15 levels, 14 becomes 15 and 15 stays.
    if (int n = Prefs::getInt(unlockKey); n < levels) Prefs::setInt(unlockKey, n + 1);
}

void clampUnlockCount(const char* unlockKey, int levels) {
    if (Prefs::getInt(unlockKey) > levels) Prefs::setInt(unlockKey, levels);
}

}  // namespace rs
