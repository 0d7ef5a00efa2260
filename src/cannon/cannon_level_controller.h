// The cannon level controller of "CanonShooting": two stages (a first stand, then a harder one),
// touch aiming on an 11-column grid, the balls, the stage clock, the fail checks it asks the knock
// counter, the level-screen buttons and the way out through the loading screen.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/reward_receiver.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/camera.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"

namespace rs {

class LevelCompEnable;

class TouchScreenTest : public Behaviour, public LevelRewardReceiver {
public:
    static void bind(ClassBinder<TouchScreenTest>& b);

    enum class LevelPlayState { InProgress = 0, Won = 1, Lost = 2, Skip = 3, Quit = 4 };
    friend constexpr std::array<std::string_view, 5> enumNames(LevelPlayState) {
        return {"InProgress", "Won", "Lost", "Skip", "Quit"};
    }

    static Ref<TouchScreenTest> Instance;
    static int index;       // which fireBall entry is fired; IndexProvider writes it
    static bool isShowADs;  // an interstitial is due at the next ADsOnOddLevels

    // Scene references and values.
    Ref<Camera> camera;
    std::vector<Prefab> fireBall;
    Ref<GameObject> insStartPos, insStartPos2, canon, targetNew;
    int force = 0;
    std::vector<Ref<GameObject>> Levels, Bosses, BG;
    std::vector<int> BallsPerLevel, BallsForBossess;
    std::vector<Ref<GameObject>> HandTapPositions;
    Ref<GameObject> extraBallText;
    Ref<Text> numberOfBalls, timerText, scoreTextlvlFail;
    Ref<GameObject> levelCompleteScreen, levelFailScreen, loadingPanel, DoubleRewardPanels;
    Ref<Image> loadingBar;
    Ref<Camera> fxCamera;
    std::vector<Ref<GameObject>> CanonPartsTextures;
    std::vector<Color> CanonMaterials;
    std::vector<Color> BallMaterial;
    Ref<AudioSource> soundAudio;
    AudioClip cannonFire;
    Ref<AudioSource> musicSource;
    Ref<GameObject> bannerAdBar, get2xGemsButton, internetNotConnected, noAdAvailablePanel;
    Ref<GameObject> removeAdsPanel, successPanel;
    Ref<GameObject> pausePanel;  // shown by the pause button
    // Where the controller's or the keys' tap falls, drawn while they steer it.
    Ref<RectTransform> padTapPoint;
    glm::vec2 padPoint{960.f, 540.f};
    static constexpr float kPadPointSpeed = 900.f;  // reference pixels a second, the stick all the way
    Ref<Text> noOfAdsLeft;
    Ref<GameObject> skipLevelBtn;
    Ref<LevelCompEnable> LevelCompleteAdBar;

    // Run-time state.
    int levelCounter = 0;
    int ballsPerLevel = 0;
    float timer = 0.f;
    float perLevelTimer = 0.f;
    float minutes = 0.f, seconds = 0.f;
    bool isTimeOver = false;
    bool isFire = false;
    bool isPlaying = false;
    bool isFailed = false;
    bool isExtraBall = false;
    bool isDoubleCoins = false;
    int desiredWidth = 0, desiredHeight = 0;
    struct Plane {
        glm::vec3 normal{0.f, 0.f, 1.f};
        glm::vec3 point{0.f};
    } plane;
    float dist = 0.f;
    glm::vec3 dir{0.f};
    Ref<GameObject> ball;
    std::shared_ptr<AsyncOperation> asyncOperation;

    // Play statistics.
    LevelPlayState state = LevelPlayState::InProgress;
    float secondsElapsed = 0.f;
    int deaths = 0;
    std::string game_mode = "Cannon Mode";

    void start() override;
    void update() override;
    void onDestroy() override;

    void Pause();
    void Resume();
    // The pause button and the pause panel's Resume; the desktop back key does what they do.
    void pauseButton();
    void resumeButton();
    void Restart();
    void Home();
    void Next();
    void NextLevelMainMenu();
    void skiplevel();
    void Give2xGems();
    void RemoveAdsOnWatchAds();
    // What the reward dispatch pays through.
    std::string rewardScene() const override { return "CanonShooting"; }
    void payDoubleReward() override { Give2xGems(); }
    void payAdsFree() override { RemoveAdsOnWatchAds(); }
    void paySkipLevel() override { skiplevel(); }
    GameObject* doubleRewardButton() override { return get2xGemsButton.get(); }
    void ShowRewardedVideoAd();
    void InternetConnenctedCheck();
    void OkButton();
    void DoubleRewardCashClose();
    void ShowADMob();
    void ShowAdMobUnity();
    void ADsOnOddLevels();
    void BallForceAfterCol();
    void OnLevelComplete();
    void CanonUpDown();
    void StartLevelNextObstacle() { isFire = false; }
    void SetLevelPlayState(LevelPlayState newState) { state = newState; }
    void FireBallTexture();

    // The yaw of the cannon for a touch at x (columns of width w), or false in the outer columns.
    static bool yawForTouch(float x, int w, float& yaw);
    // The upward impulse that brings a ball of that mass, fired with an impulse of perMetre per
    // metre to the aimed point, through that point under gravity.
    static glm::vec3 gravityLift(float mass, float perMetre, const glm::vec3& gravity);
    // First-stage seconds of a level.
    static float firstStageTime(int level);

    static constexpr float kTimeUpAt = 0.5f;
    static constexpr float kPitchLowerHalf = 8.f;
    static constexpr float kExtraBallScale = 1.2f;
    static constexpr float kPushAfterHit = 70.f;

private:
    void backKey();
    void LevelLoading();
    void NextLevelLoad();
    void FireTheBall();
    void CheckLevelFailed();
    void TimeOverFailLevel();
    void LevelFailAdsAvailabilityCheck();
    // Cancels the time-up and out-of-balls checks still to come (a stage won and left, or the level left).
    void dropPendingFailChecks();
    void FxCamera();
    Routine LoadingScreen(std::string level);

    int level() const;
    void touch();
    // The tap point moved by the sticks, the d-pad or the aiming keys; true when A, Enter or
    // space fire at it this frame.
    bool padTap();
    bool padShown_ = false;
    glm::vec2 lastPointer_{0.f};
    glm::vec2 lastTap_{0.f};  // the last shot's tap, finger or pad
    void showFailPanel();
    void showOnly(std::vector<Ref<GameObject>>& objects, int entry, const char* what);
    // A ball at the muzzle with the impulse toAim × perMetre, lifted against gravity.
    GameObject* spawnBall(const GameObject* muzzle, const glm::vec3& toAim, float perMetre);

    Ray ray_;                        // the touch being fired
    std::map<int, Color> ballLook_;  // FireBallTexture's material per ball template
};

}  // namespace rs
