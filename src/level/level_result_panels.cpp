// The two result-panel behaviours share how they name the mode being played.
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/play_mode.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "level/banner_steps.h"
#include "level/level_comp_enable.h"
#include "level/level_fail_enable.h"

namespace rs {

namespace {
struct ModeReport {
    const char* name;
    const char* levelKey;
};
ModeReport modeReport() {
    const PlayMode& mode = currentMode();
    return {mode.eventMode, mode.levelKey};
}
}  // namespace

void LevelCompEnable::onEnable() {
    if (soundAudioSource) soundAudioSource->playOneShot(audiance);
    if (dragToHand) dragToHand->setActive(false);
    adaptiveBarStep(bannerAdBar.get(), /*adFreeAware=*/true);
    ModeReport r = modeReport();
    if (!currentMode().shooting) {
        // Cannon mode: the panel also ends a first stand; only the completed level is reported.
        if (!cannonLevelComplete || !cannonLevelComplete()) return;
        if (cannonDoubleRewardButton)
            if (GameObject* b = cannonDoubleRewardButton()) b->setActive(true);
    }
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->LogCustomEvent(r.name, "Level_Won", Prefs::getInt(r.levelKey));
}

void LevelFailEnable::onEnable() {
    if (soundAudioSource) soundAudioSource->playOneShot(lvlFail);
    ModeReport r = modeReport();
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->LogCustomEvent(r.name, "Level_Fail", Prefs::getInt(r.levelKey));
}

}  // namespace rs
