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
    Prefs::setInt(keys::FirstGame, 1);
}

}  // namespace rs
