// What the range controller and the tournament controller share: fields, banner steps, the clock,
// rewarded offers, the doubled coin reward and the way out through the loading screen. Each mode's
// class writes out the operations where the two differ.
#pragma once
#include <array>
#include <map>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "ads/reward_receiver.h"
#include "core/play_mode.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "shooting/level_tables.h"

namespace rs {

class LevelCompEnable;

enum class LevelPlayState { InProgress = 0, Won = 1, Lost = 2, Skip = 3, Quit = 4 };
constexpr std::array<std::string_view, 5> enumNames(LevelPlayState) {
    return {"InProgress", "Won", "Lost", "Skip", "Quit"};
}

// The values that tell the two controllers apart; the mode's scene, keys and level count are its
// row of the play-mode table.
struct ShootingMode {
    GameModes gameMode;
    const char* timeOverEvent;  // followed directly by the level number
    const char* ammoEvent;
    const char* gameModeName;
    const LayoutRow* (*layout)(int level);
    bool loadingBarOnRealTime;
    // The form of the adaptive-bar step (ad-free-aware or plain) where the modes differ.
    bool failCallBarAdFreeAware;
    bool backToMenuBarAdFreeAware;
    bool nextLevelBarAdFreeAware;
    int sceneJumpAfterWin;  // "SceneJump" after a won level: the menu opens this mode's level selection
};

class ShootingLevelController : public Behaviour, public LevelRewardReceiver {
public:
    explicit ShootingLevelController(const ShootingMode& mode) : mode_(mode), play_(playMode(mode.gameMode)) {}

    // Scene references.
    std::vector<Prefab> Levels;
    std::vector<Ref<GameObject>> SpawnPoint;
    std::vector<Ref<GameObject>> RoboSpawnPoints;
    Ref<GameObject> LevelFailPanel, loadingPanel, pausePanel, Restartbutton;
    Ref<Text> timerText, requiredScoreText;
    Ref<Image> fillImageTopBar, loadingBar;
    std::vector<Ref<Text>> HitScoreText;
    Ref<GameObject> bannerAdBar, get2xGemsButton, internetNotConnected, noAdAvailablePanel, skipLevelBtn;
    Ref<LevelCompEnable> LevelCompleteAdBar;
    Ref<AudioSource> musicSource;

    // Run-time state.
    float timer = 25.f;
    float levelTime = 0.f;
    float minutes = 0.f, seconds = 0.f;
    bool isTimeOver = false;
    std::shared_ptr<AsyncOperation> asyncOperation;
    bool isDoubleCoins = false;
    LevelPlayState state = LevelPlayState::InProgress;
    float secondsElapsed = 0.f;
    int deaths = 0;
    std::string game_mode;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // What the reward dispatch pays through (the mode's class gives the doubled reward and the skip).
    std::string rewardScene() const override { return play_.scene; }
    void payAdsFree() override { RemoveAdsOnWatchAds(); }
    GameObject* doubleRewardButton() override { return get2xGemsButton.get(); }

    // Written out in each mode: the banners differ.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    void BackToMainMenu();
    // The pause button shows the panel, then pauses; the panel's Resume hides it, then resumes.
    // The back key does the same.
    void pauseButton();
    void resumeButton();

    void ShowADMob();
    void ShowAdMobUnity();
    void ShowRewardedVideoAd();
    void InternetConnenctedCheck();
    void OkButton();
    void RemoveAdsOnWatchAds();
    void SetLevelPlayState(LevelPlayState newState) { state = newState; }

    const ShootingMode& mode() const { return mode_; }
    const PlayMode& play() const { return play_; }
    int level() const;
    // Sends `name` followed directly by the level; a level with no row names no event (logged once).
    void logLevelEvent(const char* name) const;
    // The shown clock: remaining time rounded once, then split, so 59.6 s reads "01:00".
    static std::string clockText(float secondsLeft);

protected:
    // The shared banner steps (level/banner_steps.h) on this controller's strip.
    void adaptiveBarStep(bool adFreeAware);
    void LevelLoading();
    // Range-only extras of a level's layout (the robots' prop, level 7's template object).
    virtual void onLayoutPlaced(int /*levelNumber*/) {}
    void LevelFailCall();
    virtual void LevelFailAdsAvailabilityCheck() = 0;
    void resetHitList();
    // Give2xCash steps 1 to 3: the reward shown on the complete panel is paid once more at once,
    // then counted up to its double (level/double_reward.h).
    void payDoubledCoins();
    Routine LoadingScreen(std::string level);

    // The way out every leaving operation ends with: the loading panel, the adaptive-bar step in
    // the operation's form, Restart's interstitial, then the loading screen towards the scene.
    struct LeaveDef {
        std::string scene;
        bool barAdFreeAware = false;
        bool interstitial = false;
    };
    void leave(const LeaveDef& def);
    // Leaving from a level won at the highest unlocked one unlocks the next.
    void unlockNextIfWonAtTop();
    void hideLevelComplete();

    bool anyFailOrPausePanel() const;
    bool levelCompleteShown() const;
    GameObject* placeLayout(int levelsEntry, int spawnEntry);

private:
    // The device back key: pause, or resume while paused; nothing over a result, fail or loading panel.
    void backKey();

    const ShootingMode& mode_;
    const PlayMode& play_;
};

// What scripts may call and set on either level controller; each class binds its own static.
template <class C>
void bindLevelController(ClassBinder<C>& b) {
    b.instance(&C::Instance)
        .op("Pause", &C::Pause)
        .op("Resume", &C::Resume)
        .op("Restart", &C::Restart)
        .op("Home", &C::Home)
        .op("BackToMainMenu", &C::BackToMainMenu)
        .op("NextLevelMainMenu", &C::NextLevelMainMenu)
        .op("skiplevel", &C::skiplevel)
        .op("Give2xCash", &C::Give2xCash)
        .op("RemoveAdsOnWatchAds", &C::RemoveAdsOnWatchAds)
        .op("ShowRewardedVideoAd", &C::ShowRewardedVideoAd)
        .op("InternetConnenctedCheck", &C::InternetConnenctedCheck)
        .op("OkButton", &C::OkButton)
        .op("ShowADMob", &C::ShowADMob)
        .op("ShowAdMobUnity", &C::ShowAdMobUnity)
        .op("SetLevelPlayState", &C::SetLevelPlayState)
        .field("timer", &C::timer)
        .field("isTimeOver", &C::isTimeOver)
        .field("isDoubleCoins", &C::isDoubleCoins)
        .field("state", &C::state)
        .field("game_mode", &C::game_mode);
}

}  // namespace rs
