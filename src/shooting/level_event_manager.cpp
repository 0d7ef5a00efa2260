/*
 * Adds up the time and deaths of one level scene and turns them into a text record when the object
 * is destroyed. awake() publishes the object and notes the scene name, update() sums the frame
 * times, and scripts can set the state, the mode and the death count through the bound names until
 * onDestroy() reads them.
 */
#include "shooting/level_event_manager.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace rs {

Ref<LevelEventManager> LevelEventManager::instance;

void LevelEventManager::awake() {
    instance = this;
    thisScene = gameObject()->scene()->name();
}

void LevelEventManager::update() { secondsElapsed += Time::deltaTime(); }

void LevelEventManager::onDestroy() {
    // The cast drops the fraction, so 59.9 seconds are recorded as 59.
    record = {{"game_mode", game_mode},
              {"seconds_played", std::to_string(static_cast<int>(secondsElapsed))},
              {"deaths", std::to_string(deaths)}};
    if (instance.get() == this) instance.reset();
}

void LevelEventManager::bind(ClassBinder<LevelEventManager>& b) {
    b.instance(&instance)
        .op("SetLevelPlayState", &LevelEventManager::SetLevelPlayState)
        .op("IncrementDeaths", &LevelEventManager::IncrementDeaths)
        .op("SetGameModeCampaign", &LevelEventManager::SetGameModeCampaign)
        .op("SetGameModeEvents", &LevelEventManager::SetGameModeEvents)
        .field("secondsElapsed", &LevelEventManager::secondsElapsed)
        .field("deaths", &LevelEventManager::deaths)
        .field("state", &LevelEventManager::state)
        .field("game_mode", &LevelEventManager::game_mode);
}

}  // namespace rs
