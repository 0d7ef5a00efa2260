// The gun's scoring: casts the shot's ray, pushes and damages what it hits, leaves the
// surface's impact effect, scores rings by their collider tag and tests the win.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bindings.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "kit/shot_handler.h"

namespace rs {

// A forward declaration is enough because the type appears here only as a reference parameter;
// code that reads its fields needs the full definition.
struct PlayMode;

class raycastfire : public Behaviour, public ShotHandler {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<raycastfire>& b);

    // The level controller reaches the panels and texts below through this reference and tests it
    // for null at each use, so a scene without the object skips those steps.
    static Ref<raycastfire> instance;
    static bool isAdsIndoor;
    static bool isAdsTournament;

    float range = 500.f;
    float force = 500.f;
    float damage = 50.f;
    int projectilecount = 1;
    uint32_t mask = kAllLayers;

    Prefab impactnormal, impactconcrete, impactwood, impactblood, impactwater, impactmetal, impactglass, impactmelee,
        impactnodecal;

    // RemoveAdsOnWatchAds writes the watched count into noOfAdsLeft, for example "3/5" after the
    // third reward.
    Ref<Text> scoreText, levelFailScoreText, levelCompleteScoreText, levelCompleteCashText, noOfAdsLeft;
    // The active flag of levelComplete also serves as the record of a win: levelCompleteShown
    // reads it, so hiding the panel makes the level count as not won.
    Ref<GameObject> levelComplete, removeAdsPanel, successPanel, DoubleCoinsCashPanel;
    Ref<GameObject> stars;
    std::vector<Ref<GameObject>> HitScoreText;
    Ref<Camera> FxCamera;
    std::vector<int> LevelCompleteScore;
    Ref<AudioSource> soundAudioSource;
    // Scores 0 to 10 sit at their own index, but 15 sits at index 11, so a score of 15 can't be
    // used as the index directly.
    std::vector<AudioClip> NumberSounds;  // 0..10, then 15
    AudioClip bigScoreCheer;
    std::vector<std::string> DigitsAll;            // 0..10, then 15
    // Indexed by rank and not by score: 15 uses entry 0, 10 entry 1, 9 entry 2, and a 7 falls to
    // entry 3.
    std::vector<std::string> HitScoreParentColor;  // 15, 10, 9, other
    Ref<Image> hitScoreParent, hitScoreDigit, hitScoreDigit2;
    Ref<Animator> HitScoreGO, HitScoreGO2, amazingShot;
    Ref<GameObject> audiance;

    // Run-time state.
    RaycastHit hit;
    Ref<GameObject> decal;
    Ref<GameObject> starsClone;
    bool cheerTime = false;
    float timer = 0.f;

    void start() override;
    void update() override;
    void onDestroy() override;

    void fire() override;
    void firebullet() override;
    void fireMelee();
    void LevelComplete();
    void LevelCompletePanel();
    void ShowRemoveAdsPanel();
    void BackRemoveAdsPanel();
    // LoadingScreen calls this once the loading bar is nearly full, just before it starts loading
    // the next scene.
    void ConfetiDestroy();
    void ShowAdMobUnity();
    void ADsOnOddLevels();
    void ADsOnOddLevelsIndoor();

private:
    void HitScoreTextCgange(const std::string& score);
    void TargetHitAnim(int score);
    Routine SOundOnHitNumbers(int number, float delayTime);
    void HitScoreCalculate(const PlayMode& mode);
    void ShowHitScore();
    void HitBgAnim();
    void scoreRing(int score, const std::string& tag);
    GameObject* placeEffect(const Prefab& effect, GameObject* attachTo);
    const Prefab* surfaceEffect(const std::string& tag) const;

    bool levelWon_ = false;
};

}  // namespace rs
