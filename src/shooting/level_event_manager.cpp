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
    record = {{"game_mode", game_mode},
              {"seconds_played", std::to_string(static_cast<int>(secondsElapsed))},
              {"deaths", std::to_string(deaths)}};
    if (instance.get() == this) instance.reset();
}

}  // namespace rs
