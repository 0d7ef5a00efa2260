// The shooting tournament's level controller (scene "OutdoorShooting").
#pragma once
#include "shooting/shooting_level_controller.h"

namespace rs {

// Gives the shared shooting controller the tournament's settings, start-up and level exits.
// payDoubleReward() and paySkipLevel() only forward to Give2xCash() and skiplevel(), so a call
// through the base class and a direct call run the same code.
class GameManagerOutdoor : public ShootingLevelController {
public:
    static Ref<GameManagerOutdoor> instance;
    static Ref<GameManagerOutdoor> Instance;
    static const ShootingMode kMode;

    GameManagerOutdoor();

    void start() override;
    void onDestroy() override;

    void Pause() override;
    void Resume() override;
    void Restart();
    void Home();
    void NextLevelMainMenu();
    void skiplevel();
    void Give2xCash();
    void payDoubleReward() override { Give2xCash(); }
    void paySkipLevel() override { skiplevel(); }

    static void bind(ClassBinder<GameManagerOutdoor>& b);

protected:
    void LevelFailAdsAvailabilityCheck() override;
};

}  // namespace rs
