// The judge of each cannon stage: a trigger volume around the stands counts the targets that
// leave it, pays the stage's gems, opens the stage's panel with one to three stars and answers
// the controller's fail checks. Every counted target is taken out of play.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class KnockCounter : public Behaviour {
public:
    static void bind(ClassBinder<KnockCounter>& b);

    static Ref<KnockCounter> instance;

    int counter = 0;
    int levelCounter = 0;
    int ballsInHand = 0;
    int targetToDestroy = 0;
    std::vector<int> TargetPerLevel;      // index 2 (level - 1) + stage
    std::vector<int> LevelCompleteScore;  // gems, same index
    bool isTargetAchieved = false;
    bool isTargetAchievedTime = false;
    bool isLevelCleared = false;
    bool isLevelComp = false;
    Ref<GameObject> levelCmplNext;
    Ref<GameObject> starsClone;  // carries the StarEffect; its children are the three stars
    Ref<Text> levelCompRewardtext;
    Ref<Text> scoreTextlvlComp;
    std::vector<Ref<GameObject>> LevelCompButtons;
    Ref<GameObject> particlesConfeti1, particlesConfeti2;

    void start() override;
    void update() override;
    void onDestroy() override;
    void onTriggerExit(Collider& other) override;

    void TargetDestroyed();
    void ChecKlevelFailOrCompTimeCheck();
    void LevelCompPanelChange();
    void LevelNextPanel();
    void ShowRemoveAdsPanel();
    void BackRemoveAdsPanel();
    void ShowADMob();
    void ShowAdMobUnity();

    // Seconds a counted target lingers (falling through the scenery) before it goes.
    static constexpr float kRemoveAfter = 2.f;

private:
    void LevelCompleteReward(int levelNumber);
    void KnockCounterCalculator(int targetPerLevel, int targetPerLevelBoss, int lvlCmpScore, int lvlCompBoss);
    void ToCheckLevelFailed(int targetPerlevel, int targetBossPerLevel);
    void takeOutOfPlay(Collider& target);
    // The stage's entry of a 60-entry table, or false (with one log line) when there is none.
    bool stageEntry(const std::vector<int>& table, const char* tableName, int level, int stage, int& out) const;
};

}  // namespace rs
