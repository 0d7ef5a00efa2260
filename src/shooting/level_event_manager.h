// Play statistics of a level scene, gathered when the scene is torn down.
#pragma once
#include <map>
#include <string>

#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "shooting/shooting_level_controller.h"

namespace rs {

class LevelEventManager : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<LevelEventManager>& b);

    static Ref<LevelEventManager> instance;

    std::string thisScene;
    LevelPlayState state = LevelPlayState::InProgress;
    float secondsElapsed = 0.f;
    int deaths = 0;
    std::string game_mode;
    // Filled on tear-down; no one reports it yet.
    std::map<std::string, std::string> record;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void SetLevelPlayState(LevelPlayState newState) { state = newState; }
    void IncrementDeaths() { ++deaths; }
    void SetGameModeCampaign() { game_mode = "Campaign"; }
    void SetGameModeEvents() { game_mode = "Events"; }
};

}  // namespace rs
