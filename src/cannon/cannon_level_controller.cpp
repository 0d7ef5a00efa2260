/*
 * Runs a cannon level from the scene's start to the load of the next scene. The "Level" preference
 * picks the backdrop, stand, balls and time in start(); update() then runs the clock and turns
 * taps into shots, while KnockCounter judges what was knocked down. The first Next() swaps the
 * first stand for the second one from Bosses, and another Next() leads to the main menu through
 * the loading coroutine. Fail checks are delayed invokes, so methods that leave a stage cancel
 * them first. Shots are blocked while isPlaying is true: Pause() sets it and Resume() clears it.
 */
#include "cannon/cannon_level_controller.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "cannon/knock_counter.h"
#include "core/play_mode.h"
#include "core/balance.h"
#include "core/clock_text.h"
#include "core/enums.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "level/back_key.h"
#include "level/banner_steps.h"
#include "level/double_reward.h"
#include "level/level_comp_enable.h"

namespace rs {

Ref<TouchScreenTest> TouchScreenTest::Instance;
// Static, so the chosen ball survives a reload of the scene; start() resets isShowADs but leaves
// this one alone.
int TouchScreenTest::index = 0;
bool TouchScreenTest::isShowADs = false;

namespace {
constexpr const PlayMode& kCannon = playMode(GameModes::Cannon);
constexpr int kLevels = kCannon.levels;
constexpr const char* kModeName = kCannon.eventMode;

// Guards the n - 1 indexing of stands and ball counts, as the preference may hold any integer.
bool playable(int level) { return level >= 1 && level <= kLevels; }

void setActive(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

// Backdrop of the levels that have their own; 0 for "drawn at random".
int fixedBackdrop(int level) {
    // Numbers count from 1, and LevelLoading() subtracts one: level 2 gives 4 and shows BG[3].
    switch (level) {
        case 2:
        case 5:
        case 10:
        case 17:
        case 19: return 4;
        case 3:
        case 8:
        case 15: return 3;
        case 4:
        case 9: return 5;
        case 14: return 1;
        case 11: return 6;
        default: return 0;
    }
}
}  // namespace

// Read from the store on each call, so a write to "Level" takes effect at once for the code that
// follows it in the same method.
int TouchScreenTest::level() const { return Prefs::getInt(keys::Level); }

// Seconds for the first stand. NextLevelLoad() replaces them for some levels, and the others play
// their second stand with this same time.
float TouchScreenTest::firstStageTime(int level) {
    switch (level) {
        case 4:
        case 6: return 40.f;
        case 14: return 25.f;
        case 15: return 45.f;
        case 16:
        case 20: return 35.f;
        case 17:
        case 18:
        case 24:
        case 28:
        case 29:
        case 30: return 50.f;
        case 22: return 90.f;
        default: return 27.f;
    }
}

// Maps the tap's screen column to one of nine cannon angles; yaw is left untouched when the result
// is false. With w = 174 a tap at x = 900 falls in column 5, which is kYaw[4], straight ahead.
bool TouchScreenTest::yawForTouch(float x, int w, float& yaw) {
    static constexpr float kYaw[9] = {-18.f, -12.f, -8.f, -4.f, 0.f, 4.f, 8.f, 12.f, 18.f};
    // Column 0 is refused here. The comparison is negated so that a NaN coordinate fails as well.
    if (w <= 0 || !(x >= static_cast<float>(w))) return false;
    float column = std::floor(x / static_cast<float>(w));
    // Tested while still a float, so a huge value is not cast to int. Columns 1 to 9 remain,
    // giving indices 0 to 8.
    if (column >= 10.f) return false;
    yaw = kYaw[static_cast<int>(column) - 1];
    return true;
}

// Switches one entry on and hides nothing itself, so callers clear the list first where two
// entries must not show together. An index out of range or an empty slot leaves a warning and no
// change.
void TouchScreenTest::showOnly(std::vector<Ref<GameObject>>& objects, int entry, const char* what) {
    if (entry < 0 || entry >= static_cast<int>(objects.size()) || !objects[static_cast<size_t>(entry)]) {
        Log::warnOnce(std::string("cannon.") + what,
                      std::string("CanonShooting: no ") + what + " entry " + std::to_string(entry) + "; nothing shown");
        return;
    }
    objects[static_cast<size_t>(entry)]->setActive(true);
}

void TouchScreenTest::start() {
    registerRewardReceiver(this, this);
    AdsManager* ads = AdsManager::Instance.get();
    if (ads) ads->ShowAdaptiveBanner();
    hideMediumAndFacebookBanners();
    if (ads) startRoutine(ads->ChangeBannerPosition(AdPosition::BottomLeft));
    if (AdsManager::isAdsRemovedByReward) setActive(bannerAdBar, false);
    setActive(get2xGemsButton, false);

    Instance = this;
    // A time-up fail stops time with scale 0; if that scale were still set here, the clock and the
    // balls of this level would stand still.
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    isExtraBall = false;
    isShowADs = false;
    setActive(loadingPanel, false);
    if (fxCamera) fxCamera->setEnabled(true);

    // Hidden before LevelLoading(), which then switches on just the entries this level needs.
    for (auto* list : {&Levels, &Bosses, &BG})
        for (auto& g : *list) setActive(g, false);
    // Must run before the two lines below, which copy the time and ball count it sets.
    LevelLoading();
    timer = perLevelTimer;
    if (numberOfBalls) numberOfBalls->text = std::to_string(ballsPerLevel);
    // Integer division: 1920 / 11 is 174, and the 6 pixels left over form a column 11 that
    // yawForTouch() refuses along with 0 and 10.
    desiredWidth = Screen::width / 11;
    desiredHeight = Screen::height / 2;
    levelCounter = 0;

    int tex = Prefs::getInt(keys::canonTex);
    // The preference indexes CanonMaterials, so a stored number outside the list must not reach
    // the subscript.
    if (tex >= 0 && tex < static_cast<int>(CanonMaterials.size())) {
        for (auto& part : CanonPartsTextures)
            if (part)
                if (auto* r = part->getComponentInChildren<MeshRenderer>(true))
                    r->color = CanonMaterials[static_cast<size_t>(tex)];
    } else {
        Log::warning("canonTex " + std::to_string(tex) + " names no cannon; the cannon keeps its own look");
    }
    if (musicSource) musicSource->volume = Prefs::getFloat(keys::Music);
    // There is no later level to skip to from the last one.
    if (level() == kLevels) setActive(skipLevelBtn, false);
}

void TouchScreenTest::onDestroy() {
    // Cleared only by its owner: if another controller has already registered itself, its
    // reference must survive the end of this one.
    if (Instance.get() == this) Instance.reset();
    Log::info("play stats: game_mode=" + game_mode + " seconds_played=" +
              std::to_string(static_cast<int>(secondsElapsed)) + " deaths=" + std::to_string(deaths));
}

void TouchScreenTest::LevelLoading() {
    int n = level();
    int bg = fixedBackdrop(n);
    if (bg == 0) bg = Random::range(1, 8);
    showOnly(BG, bg - 1, "backdrop");
    if (!playable(n)) {
        Log::warning("Level " + std::to_string(n) + " is not a cannon level (1 to 30): no stand, no balls, no clock");
        return;
    }
    // A level without an entry in BallsPerLevel gets 0 balls, and update() then goes directly to
    // the out-of-balls check.
    size_t i = static_cast<size_t>(n - 1);
    showOnly(Levels, n - 1, "first stand");
    ballsPerLevel = i < BallsPerLevel.size() ? BallsPerLevel[i] : 0;
    perLevelTimer = firstStageTime(n);
    if (n == 1) showOnly(HandTapPositions, 0, "tap hint");
    if (n == 2) showOnly(HandTapPositions, 3, "tap hint");
}

void TouchScreenTest::pauseButton() {
    if (pausePanel) pausePanel->setActive(true);
    Pause();
}

void TouchScreenTest::resumeButton() {
    if (pausePanel) pausePanel->setActive(false);
    Resume();
}

// The back key (level/back_key.h): over a result, an offer or the loading screen it does nothing.
void TouchScreenTest::backKey() {
    levelBackKey(
        {levelCompleteScreen, levelFailScreen, loadingPanel, DoubleRewardPanels, removeAdsPanel, successPanel},
        pausePanel, [this] { pauseButton(); }, [this] { resumeButton(); });
}

void TouchScreenTest::update() {
    if (Input::getKeyDown(Input::kBackKey) || Input::getKeyDown(action::kPause)) backKey();
    // 1. The loading bar fills on real time, so it also fills behind a time-up fail (time speed 0).
    if (loadingPanel && loadingPanel->activeSelf() && loadingBar && loadingBar->fillAmount <= 1.f)
        loadingBar->fillAmount += Time::unscaledDeltaTime() / 3.f;
    // Uses scaled time, so unlike the loading bar it stands still while the time scale is 0.
    secondsElapsed += Time::deltaTime();
    // 2. The clock.
    if (!isTimeOver) {
        // isPlaying blocks further shots, and the 3.5 second delay gives balls already in the air
        // time to hit before the stand is judged. isTimeOver makes this happen once and stops the
        // countdown after this frame.
        if (timer <= kTimeUpAt) {
            isPlaying = true;
            invoke("TimeOverFailLevel", 3.5f, [this] { TimeOverFailLevel(); });
            isTimeOver = true;
        }
        timer -= Time::deltaTime();
        // Rounded to the nearest second and held at 0 or above: 89.6 gives 90, so minutes is 1 and
        // seconds is 30.
        long whole = std::max(0L, std::lround(timer));
        minutes = static_cast<float>(whole / 60);
        seconds = static_cast<float>(whole % 60);
        if (timerText) {
            timerText->text = clockText(timer);
            if (timer <= 10.f) timerText->color = Color::red();
        }
    }
    // 3. Firing, or the out-of-balls check once the last ball is gone.
    if (ballsPerLevel > 0) {
        touch();
    } else if (!isFailed) {
        // The last ball gets 3 seconds to land before the check. isFailed here means that the
        // check has been scheduled, not that the level is lost; without it a new check would be
        // queued each frame.
        invoke("CheckLevelFailed", 3.f, [this] { CheckLevelFailed(); });
        isFailed = true;
    }
}

// Moves the gamepad's aim point and returns true in the frame its fire button is pressed, unless
// paused or a focused button has the press. It reads input and updates the marker, while touch()
// does the shooting.
bool TouchScreenTest::padTap() {
    glm::vec2 v(Input::getAxis(action::kNavX) + Input::getAxis(action::kLookX),
                Input::getAxis(action::kNavY) + Input::getAxis(action::kLookY));
    v.x += (Input::getButton(action::kNavRight) ? 1.f : 0.f) - (Input::getButton(action::kNavLeft) ? 1.f : 0.f);
    v.y += (Input::getButton(action::kNavUp) ? 1.f : 0.f) - (Input::getButton(action::kNavDown) ? 1.f : 0.f);
    // Both sticks and the direction buttons add up, so each axis is clamped to keep their sum from
    // moving the point faster than one stick could.
    v = glm::clamp(v, glm::vec2(-1.f), glm::vec2(1.f));
    bool paused = pausePanel && pausePanel->activeInHierarchy();
    if (!paused && (v.x != 0.f || v.y != 0.f)) {
        // Unscaled time keeps the point's speed independent of the time scale, and the clamp keeps
        // it on the screen.
        padPoint = glm::clamp(padPoint + v * kPadPointSpeed * Time::unscaledDeltaTime(), glm::vec2(0.f),
                              glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
        padShown_ = true;
    }
    // A finger or the mouse takes over.
    glm::vec2 p = Input::pointerPosition();
    if (Input::pointerDown() || p != lastPointer_) padShown_ = false;
    lastPointer_ = p;
    bool fire = Input::getButtonDown(action::kSubmit) || Input::getButtonDown(action::kFire);
    // A press that a panel's focused button took is not a shot too.
    if (fire && Engine::current().focus().shownFocus()) fire = false;
    // Comes after the pointer test above, so a pad shot shows the marker again even in a frame
    // where the mouse moved.
    if (fire) padShown_ = true;
    if (padTapPoint) {
        // Turns corner-based coordinates into centre-based ones for a 1920 by 1080 layout: with a
        // zero anchor the point (960, 540) lands at (0, 0).
        padTapPoint->anchoredPosition = padPoint - glm::vec2(960.f, 540.f) - padTapPoint->anchor;
        padTapPoint->gameObject()->setActive(padShown_ && !paused && !isTimeOver);
    }
    return fire && !paused;
}

void TouchScreenTest::touch() {
    // Called before the early return, so the aim point goes on moving while shots are blocked.
    bool pad = padTap();
    if (isTimeOver || !(Input::pointerDown() || pad) || isFire || isPlaying || !camera) return;
    // When a pointer press and a pad press fall in the same frame, the pointer's position is used.
    glm::vec2 p = Input::pointerDown() ? Input::pointerPosition() : padPoint;
    lastTap_ = p;
    Ray r = camera->screenPointToRay(p);
    float d = 0.f;
    // A tap whose ray misses the aiming plane returns before a ball is counted.
    if (!rayPlane(r, plane.normal, plane.point, d)) return;
    float yaw = 0.f;
    if (!yawForTouch(p.x, desiredWidth, yaw)) return;  // the outer columns cost nothing
    // Pitch and yaw turn the cannon model in coarse steps. The shot's target comes from the exact
    // tap: FireTheBall() works it out from the ray, not from these angles.
    float pitch = p.y < static_cast<float>(desiredHeight) ? kPitchLowerHalf : 0.f;
    if (canon) canon->transform.setLocalEuler({pitch, yaw, canon->transform.localEuler().z});
    // FireTheBall() reads ray_ and dist, so both must be stored before the call.
    ray_ = r;
    dist = d;
    FireTheBall();
    // One tap costs one ball, also on the stands where isExtraBall sends out a second one.
    ballsPerLevel -= 1;
    if (numberOfBalls) numberOfBalls->text = std::to_string(ballsPerLevel);
}

// Creates the selected ball at the muzzle and gives it an impulse proportional to the distance in
// toAim. Returns null when there is no ball to copy or no muzzle.
GameObject* TouchScreenTest::spawnBall(const GameObject* muzzle, const glm::vec3& toAim, float perMetre) {
    int i = index;
    if (i < 0 || i >= static_cast<int>(fireBall.size())) {
        Log::warnOnce("cannon.index", "TouchScreenTest.index " + std::to_string(i) + " names no ball; ball 0 is fired");
        i = 0;
    }
    if (fireBall.empty() || !muzzle) return nullptr;
    const Transform& at = muzzle->transform;
    GameObject* b = instantiate(*gameObject()->scene(), fireBall[static_cast<size_t>(i)], at.position(), at.rotation());
    if (!b) return nullptr;
    // The colour chosen by FireBallTexture() goes onto the new ball, so balls already fired keep
    // theirs.
    if (auto it = ballLook_.find(i); it != ballLook_.end())
        if (auto* r = b->getComponentInChildren<MeshRenderer>(true)) r->color = it->second;
    if (auto* rb = b->getComponent<Rigidbody>()) {
        // Only a body that gravity moves needs the lift; a ball without gravity would overshoot
        // upwards with it.
        glm::vec3 lift(0.f);
        if (rb->def.useGravity && !rb->def.kinematic)
            lift = gravityLift(rb->def.mass, perMetre, Engine::current().physics().gravity);
        rb->addForce(toAim * perMetre + lift, ForceMode::Impulse);
    }
    return b;
}

// The impulse per metre makes every ball take mass / perMetre seconds to reach the aimed point;
// gravity would pull it ½ g t² below that point by then, so it leaves with the upward speed that
// cancels the drop there.
glm::vec3 TouchScreenTest::gravityLift(float mass, float perMetre, const glm::vec3& gravity) {
    // Without a positive mass and impulse there is no flight time to correct for, and a zero
    // perMetre would divide by zero.
    if (perMetre <= 0.f || mass <= 0.f) return glm::vec3(0.f);
    float flight = mass / perMetre;
    // With mass 2 and perMetre 4 the flight takes 0.5 s. Under gravity 9.81 the impulse is 9.81 *
    // 0.25 * 2 = 4.905, an upward speed of 2.45, which gains 1.23 in that time, the same as the
    // drop.
    return -gravity * (0.5f * flight * mass);
}

void TouchScreenTest::FireTheBall() {
    if (soundAudio) soundAudio->playOneShot(cannonFire);
    glm::vec3 p = ray_.at(dist);
    // The aimed point is moved to z = 0 with its x and y kept, so the balls head for that depth
    // wherever the ray met the plane.
    glm::vec3 aim(p.x, p.y, 0.f);
    if (targetNew) targetNew->transform.setPosition(aim);
    // The extra ball's result is not stored: ball and dir belong to the main shot, which
    // BallForceAfterCol() pushes again.
    if (isExtraBall && insStartPos2)
        spawnBall(insStartPos2.get(), aim - insStartPos2->transform.position(),
                  static_cast<float>(force) * kExtraBallScale);
    if (insStartPos) {
        dir = aim - insStartPos->transform.position();
        ball = spawnBall(insStartPos.get(), dir, static_cast<float>(force));
    }
    if (canon)
        if (auto* anim = canon->getComponentInChildren<Animator>(true)) anim->setTrigger("FireInTheHole");
}

// Gives the latest main ball a second impulse along its original aim; does nothing if no ball is
// held.
void TouchScreenTest::BallForceAfterCol() {
    if (!ball) return;
    if (auto* rb = ball->getComponent<Rigidbody>()) rb->addForce(dir * kPushAfterHit, ForceMode::Impulse);
}

void TouchScreenTest::Next() {
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->HideFacebookBanner();
        ads->ShowAdaptiveBanner();
    }
    // Lets the clock run again, as a cleared or timed-out stand may have left it stopped.
    isTimeOver = false;
    if (KnockCounter* kc = KnockCounter::instance.get(); kc && kc->starsClone)
        for (Transform* star : kc->starsClone->transform.children()) star->gameObject()->setActive(false);
    if (playable(level())) NextLevelLoad();
    ShowAdMobUnity();
    // Must follow NextLevelLoad(), which may change the time. Level 6 goes from 40 to 40, level 26
    // from the default 27 to 80, and level 22 keeps its 90.
    timer = perLevelTimer;
}

void TouchScreenTest::NextLevelLoad() {
    Time::setTimeScale(1.f);
    // Counts presses of Next within the level: 1 brings the second stand, 2 leaves for the main
    // menu.
    levelCounter += 1;
    KnockCounter* kc = KnockCounter::instance.get();
    if (kc) {
        // The second stand is judged on its own, so knocks and the cleared mark of the first must
        // not carry over.
        kc->counter = 0;
        kc->isLevelCleared = false;
        Scene& scene = *gameObject()->scene();
        if (kc->particlesConfeti1) scene.destroy(kc->particlesConfeti1.get());
        if (kc->particlesConfeti2) scene.destroy(kc->particlesConfeti2.get());
    }
    // NextLevelMainMenu() sets levelCounter back to 0, so the block for the first press below is
    // skipped in this case.
    if (levelCounter == 2) NextLevelMainMenu();
    if (levelCounter == 1) {
        int n = level();
        // A new stage starts clean: a time-up or an out-of-balls check of the first stand must
        // neither block firing nor fail the second.
        isPlaying = false;
        isFailed = false;
        dropPendingFailChecks();
        if (n - 1 < static_cast<int>(Levels.size())) setActive(Levels[static_cast<size_t>(n - 1)], false);
        showOnly(Bosses, n - 1, "second stand");
        size_t i = static_cast<size_t>(n - 1);
        // As with the first stand, a level missing from the list gets 0 balls.
        ballsPerLevel = i < BallsForBossess.size() ? BallsForBossess[i] : 0;
        switch (n) {
            case 6: perLevelTimer = 40.f; break;
            case 13:
            case 15: perLevelTimer = 60.f; break;
            // These two keep the time of their first stand, 90 and 50 seconds, and gain the extra
            // ball with its notice.
            case 22:
            case 24:
                isExtraBall = true;
                setActive(extraBallText, true);
                break;
            case 26:
                perLevelTimer = 80.f;
                isExtraBall = true;
                break;
            case 28: perLevelTimer = 70.f; break;
            default: break;
        }
        invoke("StartLevelNextObstacle", 1.f, [this] { StartLevelNextObstacle(); });
        setActive(levelCompleteScreen, false);
        if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
        hideMediumAndFacebookBanners();
    }
    if (numberOfBalls) numberOfBalls->text = std::to_string(ballsPerLevel);
}

// The stage the pending checks were for is over. Left running, they would judge whatever the
// stage and "Level" have become (after Next, the next level's first stand with nothing down) and
// open a fail panel, and send its fail event, behind the loading screen.
void TouchScreenTest::dropPendingFailChecks() {
    // The names must match those given to invoke() in update(); a misspelt one would leave its
    // check pending.
    cancelInvoke("TimeOverFailLevel");
    cancelInvoke("CheckLevelFailed");
}

void TouchScreenTest::NextLevelMainMenu() {
    dropPendingFailChecks();
    levelCounter = 0;
    int n = level();
    // Progress moves only when the level played is the newest one unlocked. With both at 5 they
    // become 6; replaying level 3 with 5 unlocked changes neither.
    if (n == Prefs::getInt(keys::LevelUnlock)) {
        Prefs::setInt(keys::Level, addSaturated(n, 1));
        Prefs::setInt(keys::LevelUnlock, addSaturated(n, 1));
    }
    Prefs::setInt(keys::SceneJump, 1);
    adaptiveBarStep(bannerAdBar.get(), true);
    // Has to be shown for the load to go ahead: update() fills the bar only while this panel is
    // active, and LoadingScreen() waits for the bar.
    setActive(loadingPanel, true);
    startRoutine(LoadingScreen(scenes::MainMenu));
}

void TouchScreenTest::Restart() {
    dropPendingFailChecks();
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    if (FirebaseManager::Instance) FirebaseManager::Instance->LogCustomEvent(kModeName, "Level_Start", level());
    bool complete = levelCompleteScreen && levelCompleteScreen->activeSelf();
    KnockCounter* kc = KnockCounter::instance.get();
    // A lost level just marks the loss. A completed one raises LevelUnlock if it was the newest,
    // but "Level" stays, so the same level is loaded again.
    if (!complete)
        LevelFailAdsAvailabilityCheck();
    else if (level() == Prefs::getInt(keys::LevelUnlock) && kc && kc->isLevelComp)
        Prefs::setInt(keys::LevelUnlock, addSaturated(Prefs::getInt(keys::LevelUnlock), 1));
    ShowAdMobUnity();
    setActive(loadingPanel, true);
    adaptiveBarStep(bannerAdBar.get(), true);
    startRoutine(LoadingScreen(scenes::CanonShooting));
}

void TouchScreenTest::Home() {
    dropPendingFailChecks();
    setActive(loadingPanel, true);
    adaptiveBarStep(bannerAdBar.get(), true);
    bool complete = levelCompleteScreen && levelCompleteScreen->activeSelf();
    KnockCounter* kc = KnockCounter::instance.get();
    // The same unlock rule as in Restart(): only LevelUnlock rises, and "Level" still names the
    // level just played.
    if (complete && level() == Prefs::getInt(keys::LevelUnlock) && kc && kc->isLevelComp)
        Prefs::setInt(keys::LevelUnlock, addSaturated(Prefs::getInt(keys::LevelUnlock), 1));
    if (!complete) LevelFailAdsAvailabilityCheck();
    ShowAdMobUnity();
    startRoutine(LoadingScreen(scenes::MainMenu));
}

void TouchScreenTest::skiplevel() {
    dropPendingFailChecks();
    // Written first, so the event below and the reloaded scene both refer to the level skipped to.
    Prefs::setInt(keys::Level, addSaturated(level(), 1));
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    if (FirebaseManager::Instance) FirebaseManager::Instance->LogCustomEvent(kModeName, "Level_Start", level());
    if (!(levelCompleteScreen && levelCompleteScreen->activeSelf())) LevelFailAdsAvailabilityCheck();
    raiseUnlockCountOnSkip(keys::LevelUnlock, kLevels);
    setActive(loadingPanel, true);
    startRoutine(LoadingScreen(scenes::CanonShooting));
}

void TouchScreenTest::Pause() {
    // Blocks shots in touch(); the clock in update() does not look at it and keeps counting.
    isPlaying = true;
    AdsManager* ads = AdsManager::Instance.get();
    if (ads) ads->HideBanner();
    if (FirebaseManager::Instance && FirebaseManager::Instance->NewAdaptiveBannerF) {
        if (ads) ads->ShowAdaptiveBanner();
        setActive(bannerAdBar, true);
    } else if (ads) {
        ads->HideAdaptiveBanner();
    }
    showPanelBanner();
    ShowAdMobUnity();
    Time::setTimeScale(1.f);  // behind the pause panel the clock and the physics go on
}

void TouchScreenTest::Resume() {
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->ShowBanner();
        ads->ShowAdaptiveBanner();
    }
    hideMediumAndFacebookBanners();
    Time::setTimeScale(1.f);
    // If time ran out behind the pause panel, isTimeOver goes on blocking shots after this.
    isPlaying = false;
}

// The part shared by both fail checks; each caller then stops the game in its own way.
void TouchScreenTest::showFailPanel() {
    setActive(levelFailScreen, true);
    if (KnockCounter* kc = KnockCounter::instance.get(); kc && scoreTextlvlFail)
        scoreTextlvlFail->text = std::to_string(kc->counter);
    if (AdsManager* ads = AdsManager::Instance.get()) ads->HideBanner();
    adaptiveBarStep(bannerAdBar.get(), true);
    showPanelBanner();
    state = LevelPlayState::Lost;
}

void TouchScreenTest::CheckLevelFailed() {
    KnockCounter* kc = KnockCounter::instance.get();
    if (!kc) return;
    kc->TargetDestroyed();
    // The flag is read the other way round from its name: here true leads to the fail panel and
    // false leaves the level running.
    if (!kc->isTargetAchieved) return;
    showFailPanel();
    // Stops the clock, so it cannot schedule a time-up check for a stand already lost.
    isTimeOver = true;
}

void TouchScreenTest::TimeOverFailLevel() {
    KnockCounter* kc = KnockCounter::instance.get();
    if (!kc) return;
    kc->TargetDestroyed();
    kc->ChecKlevelFailOrCompTimeCheck();
    if (!kc->isTargetAchievedTime) return;
    showFailPanel();
    // Freezes everything on scaled time behind the panel. The loading bar uses unscaled time, so
    // leaving from here still works.
    Time::setTimeScale(0.f);
}

void TouchScreenTest::OnLevelComplete() {
    if (KnockCounter* kc = KnockCounter::instance.get()) kc->LevelCompPanelChange();
}

void TouchScreenTest::LevelFailAdsAvailabilityCheck() {
    isShowADs = true;
    state = LevelPlayState::Lost;
}

void TouchScreenTest::ADsOnOddLevels() {
    // Depends on the flag set by a loss, not on the level number.
    if (isShowADs) ShowAdMobUnity();
}

void TouchScreenTest::ShowADMob() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}
void TouchScreenTest::ShowAdMobUnity() { ShowADMob(); }

void TouchScreenTest::FxCamera() {
    if (fxCamera) fxCamera->setEnabled(false);
}

void TouchScreenTest::ShowRewardedVideoAd() {
    AdsManager* ads = AdsManager::Instance.get();
    // The connection is tested first, so an offline player sees the network message and not the
    // one about a missing ad.
    if (!AdsManager::isNetConnected) {
        hideMediumAndFacebookBanners();
        setActive(internetNotConnected, true);
        return;
    }
    if (ads && (ads->IsAdmobRewardedVideoLoaded() || ads->IsFacebookRewardedVideoLoaded() ||
                ads->IsUnityRewardedVideoLoaded())) {
        ads->ShowRewardedAdPriority();
        return;
    }
    hideMediumAndFacebookBanners();
    setActive(noAdAvailablePanel, true);
}

void TouchScreenTest::InternetConnenctedCheck() {
    if (AdsManager::isNetConnected) return;
    hideMediumAndFacebookBanners();
    setActive(internetNotConnected, true);
}

void TouchScreenTest::OkButton() {
    // While the offer panel is still open, its closing of another panel must not bring the banner
    // back.
    if (removeAdsPanel && removeAdsPanel->activeSelf()) return;
    showPanelBanner();
}

void TouchScreenTest::Give2xGems() {
    isDoubleCoins = true;
    KnockCounter* kc = KnockCounter::instance.get();
    payDoubledReward(*this, kc ? kc->levelCompRewardtext : nullptr, keys::Gems);
    // Hidden once paid, so the button cannot be pressed again for the same result.
    setActive(get2xGemsButton, false);
    if (kc && !kc->LevelCompButtons.empty()) setActive(kc->LevelCompButtons[0], true);
    OkButton();
}

void TouchScreenTest::DoubleRewardCashClose() {
    if (KnockCounter* kc = KnockCounter::instance.get()) setActive(kc->levelCmplNext, true);
    setActive(DoubleRewardPanels, false);
    if (AdsManager* ads = AdsManager::Instance.get()) {
        if (FirebaseManager::Instance && FirebaseManager::Instance->NewAdaptiveBannerF)
            ads->ShowAdaptiveBanner();
        else
            ads->HideAdaptiveBanner();
    }
    panelBannerStep();
}

// Counts watched ads towards a pause in advertising. Stored values 0 to 3 go up by one and show
// "1/5" to "4/5"; the fifth call finds 4, removes the ads and sets the count back to 0.
void TouchScreenTest::RemoveAdsOnWatchAds() {
    int w = Prefs::getInt(keys::WatchAds);
    if (w < 0) {
        Log::warning("WatchAds is " + std::to_string(w) + "; counted from 0");
        w = 0;
    }
    if (w <= 3) {
        Prefs::setInt(keys::WatchAds, w + 1);
        if (noOfAdsLeft) noOfAdsLeft->text = std::to_string(w + 1) + "/5";
        return;
    }
    if (w != 4) return;
    Prefs::setInt(keys::WatchAds, 4);
    setActive(bannerAdBar, false);
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->SaveDate();
        ads->HideBanner();
        ads->HideAdaptiveBanner();
        ads->DestroyBanner();
        ads->DestroyAdaptiveBanner();
        ads->HideMediumRectBanner();
        ads->DestroyMediumRectBanner();
        ads->DestroyAppOpenAd();
        ads->HideFacebookBanner();
    }
    // Static, so it outlasts this scene: start() reads it and keeps the banner bar hidden in the
    // next level.
    AdsManager::isAdsRemovedByReward = true;
    if (LevelCompleteAdBar && LevelCompleteAdBar->bannerAdBar) LevelCompleteAdBar->bannerAdBar->setActive(false);
    setActive(removeAdsPanel, false);
    setActive(successPanel, true);
    Log::info("Ads Are Removed For 24 Hours");
    Prefs::setInt(keys::WatchAds, 0);
}

// The name is taken by value because the coroutine runs on long after the caller's argument is
// gone.
Routine TouchScreenTest::LoadingScreen(std::string level) {
    FxCamera();
    // From empty the bar passes 0.9 after about 2.7 seconds, at a third per second. Without a bar
    // the wait ends at once.
    WaitUntil barFull = waitUntil([this] { return !loadingBar || loadingBar->fillAmount > 0.9f; });
    co_await barFull;
    asyncOperation = Engine::current().scenes().loadAsync(level);
    // Set before the first nextFrame(), so the new scene cannot take over until the loop below
    // releases it at 0.9 progress.
    asyncOperation->allowSceneActivation = false;
    for (;;) {
        if (asyncOperation->isDone) co_return;
        if (asyncOperation->progress >= 0.9f) asyncOperation->allowSceneActivation = true;
        co_await nextFrame();
    }
}

// Picks a ball colour to go with the chosen cannon and stores it under the current ball index, for
// spawnBall() to apply later. Cannon 8, for example, gives entry 2.
void TouchScreenTest::FireBallTexture() {
    int entry = -1;
    switch (Prefs::getInt(keys::canonTex)) {
        case 1:
        case 9:
        case 17:
        case 18: entry = 1; break;
        case 2:
        case 8:
        case 10:
        case 16:
        case 19: entry = 2; break;
        case 4:
        case 15: entry = 3; break;
        case 6: entry = 4; break;
        case 12: entry = 5; break;
        case 13: entry = 6; break;
        case 0:
        case 3:
        case 5:
        case 7:
        case 11:
        case 14: entry = 0; break;
        default: return;  // another cannon number leaves the ball as it is
    }
    // Only the upper bound needs a test: the default case has returned, so entry is 0 to 6 here.
    if (entry >= static_cast<int>(BallMaterial.size())) {
        Log::warnOnce("cannon.ballMaterial", "BallMaterial has no entry " + std::to_string(entry));
        return;
    }
    ballLook_[index] = BallMaterial[static_cast<size_t>(entry)];
}

// Sets the pitch again from the last shot's tap by the same half-screen rule as touch(), keeping
// yaw and roll.
void TouchScreenTest::CanonUpDown() {
    if (!canon) return;
    glm::vec3 e = canon->transform.localEuler();
    float pitch = lastTap_.y < static_cast<float>(desiredHeight) ? kPitchLowerHalf : 0.f;
    canon->transform.setLocalEuler({pitch, e.y, e.z});
}

// Publishes methods and fields under string names. The strings are independent of the C++
// identifiers, so renaming a member does not rename its entry, and changing a string breaks
// lookups by the old name.
void TouchScreenTest::bind(ClassBinder<TouchScreenTest>& b) {
    b.instance(&Instance)
        .op("Pause", &TouchScreenTest::Pause)
        .op("Resume", &TouchScreenTest::Resume)
        .op("Restart", &TouchScreenTest::Restart)
        .op("Home", &TouchScreenTest::Home)
        .op("Next", &TouchScreenTest::Next)
        .op("NextLevelMainMenu", &TouchScreenTest::NextLevelMainMenu)
        .op("skiplevel", &TouchScreenTest::skiplevel)
        .op("Give2xGems", &TouchScreenTest::Give2xGems)
        .op("RemoveAdsOnWatchAds", &TouchScreenTest::RemoveAdsOnWatchAds)
        .op("ShowRewardedVideoAd", &TouchScreenTest::ShowRewardedVideoAd)
        .op("InternetConnenctedCheck", &TouchScreenTest::InternetConnenctedCheck)
        .op("OkButton", &TouchScreenTest::OkButton)
        .op("DoubleRewardCashClose", &TouchScreenTest::DoubleRewardCashClose)
        .op("ShowADMob", &TouchScreenTest::ShowADMob)
        .op("ShowAdMobUnity", &TouchScreenTest::ShowAdMobUnity)
        .op("ADsOnOddLevels", &TouchScreenTest::ADsOnOddLevels)
        .op("BallForceAfterCol", &TouchScreenTest::BallForceAfterCol)
        .op("OnLevelComplete", &TouchScreenTest::OnLevelComplete)
        .op("CanonUpDown", &TouchScreenTest::CanonUpDown)
        .op("StartLevelNextObstacle", &TouchScreenTest::StartLevelNextObstacle)
        .op("SetLevelPlayState", &TouchScreenTest::SetLevelPlayState)
        .op("FireBallTexture", &TouchScreenTest::FireBallTexture)
        .staticField("index", &index)
        .staticField("isShowADs", &isShowADs)
        .field("force", &TouchScreenTest::force)
        .field("levelCounter", &TouchScreenTest::levelCounter)
        .field("ballsPerLevel", &TouchScreenTest::ballsPerLevel)
        .field("timer", &TouchScreenTest::timer)
        .field("perLevelTimer", &TouchScreenTest::perLevelTimer)
        .field("minutes", &TouchScreenTest::minutes)
        .field("seconds", &TouchScreenTest::seconds)
        .field("isTimeOver", &TouchScreenTest::isTimeOver)
        .field("isFire", &TouchScreenTest::isFire)
        .field("isPlaying", &TouchScreenTest::isPlaying)
        .field("isFailed", &TouchScreenTest::isFailed)
        .field("isExtraBall", &TouchScreenTest::isExtraBall)
        .field("isDoubleCoins", &TouchScreenTest::isDoubleCoins)
        .field("desiredWidth", &TouchScreenTest::desiredWidth)
        .field("desiredHeight", &TouchScreenTest::desiredHeight)
        .field("dist", &TouchScreenTest::dist)
        .field("state", &TouchScreenTest::state)
        .field("secondsElapsed", &TouchScreenTest::secondsElapsed)
        .field("deaths", &TouchScreenTest::deaths)
        .field("game_mode", &TouchScreenTest::game_mode);
}

}  // namespace rs
