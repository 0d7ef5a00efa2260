// The two result-panel behaviours share how they name the mode being played.
#include "ads/ads_manager.h"
#include "ads/banner_steps.h"
#include "ads/firebase_manager.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "ads/level_comp_enable.h"
#include "ads/level_fail_enable.h"

namespace rs {

namespace {
struct ModeReport {
    const char* name;
    const char* levelKey;
};
// "OpenSceneNumber": 1 range, 2 tournament, anything else cannon mode.
ModeReport modeReport() {
    switch (Prefs::getInt(keys::OpenSceneNumber)) {
        case 1: return {"Shooting_Range", keys::Level1};
        case 2: return {"Shooting_Tournament", keys::Level2};
        default: return {"Canon_Shooting", keys::Level};
    }
}
}  // namespace

void LevelCompEnable::onEnable() {
    if (soundAudioSource) soundAudioSource->playOneShot(audiance);
    if (dragToHand) dragToHand->setActive(false);
    adaptiveBarStep(bannerAdBar.get(), /*adFreeAware=*/true);
    int mode = Prefs::getInt(keys::OpenSceneNumber);
    ModeReport r = modeReport();
    if (mode != 1 && mode != 2) {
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
