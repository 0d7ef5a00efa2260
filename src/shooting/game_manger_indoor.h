// The shooting range's level controller (scene "IndoorShooting").
#pragma once
#include "shooting/shooting_level_controller.h"

namespace rs {

class GameMangerIndoor : public ShootingLevelController {
public:
    static Ref<GameMangerIndoor> instance;
    static Ref<GameMangerIndoor> Instance;
    static const ShootingMode kMode;

    GameMangerIndoor();

    std::vector<Ref<GameObject>> DogSpawnPoints;
    Ref<GameObject> level3Prop;
    Ref<GameObject> level7TemplateObject;  // the scene's own copy of Levels entry 6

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

    static void bind(ClassBinder<GameMangerIndoor>& b);

protected:
    void LevelFailAdsAvailabilityCheck() override;
    void onLayoutPlaced(int levelNumber) override;

private:
    Routine startUp();
    Routine WaitAndPrint();
    Routine DogTargetInst();
    void RoboFirst();
    // Places a template under a free spawn point; a cycle with no free point places nothing.
    void spawnAtFreePoint(const std::vector<Ref<GameObject>>& points, int levelsEntry, const char* what);
    void spawnUnder(GameObject* point, int levelsEntry);
};

}  // namespace rs
