/*
 * Drives a shooting-range level: start-up with timed target spawning, pause and resume, and the
 * exits to another scene. start() hands over to the startUp() coroutine, which registers the
 * controller, calls LevelLoading() and then, on levels 3 and 8, feeds in robots or dogs cycle by
 * cycle. The spawners share the Levels templates and treat a point as free while it has no child.
 * The exits write the outcome and the progress before they call leave(). raycastfire finds the
 * controller through Instance to record a win, and both sides use raycastfire::isAdsIndoor.
 */
#include "shooting/game_manger_indoor.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/balance.h"
#include "core/enums.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "level/banner_steps.h"
#include "shooting/raycastfire.h"

namespace rs {

Ref<GameMangerIndoor> GameMangerIndoor::instance;
Ref<GameMangerIndoor> GameMangerIndoor::Instance;

const ShootingMode GameMangerIndoor::kMode{
    .gameMode = GameModes::IndoorShooting,
    .timeOverEvent = "InDoor_Shooting_Level_Fail_By_TimeOver",
    .ammoEvent = "InDoor_Shooting_Level_Fail_By_Ammo",
    .gameModeName = "Indoor Shooting",
    .layout = &rangeLayout,
    .loadingBarOnRealTime = false,
    .failCallBarAdFreeAware = true,
    .backToMenuBarAdFreeAware = false,
    .nextLevelBarAdFreeAware = true,
    .sceneJumpAfterWin = 2,
};

namespace {
// Both template numbers are indices into Levels, counted from 0. They are the two entries up to 13
// that the range's layout table does not place: levels 3 and 8 carry -1 there.
constexpr int kRobotTemplate = 2;
constexpr int kDogTemplate = 7;
// Twenty robot cycles of 5 seconds last 100 seconds and twenty dog cycles of 3 seconds last 60,
// which covers the 60 and 50 seconds those levels have in the layout table.
constexpr int kSpawnCycles = 20;
}  // namespace

GameMangerIndoor::GameMangerIndoor() : ShootingLevelController(kMode) { game_mode = kMode.gameModeName; }

void GameMangerIndoor::start() { startRoutine(startUp()); }

void GameMangerIndoor::onDestroy() {
    ShootingLevelController::onDestroy();
    if (instance.get() == this) instance.reset();
    if (Instance.get() == this) Instance.reset();
}

Routine GameMangerIndoor::startUp() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowAdaptiveBanner();
    hideMediumAndFacebookBanners();
    Instance = this;
    // Static, so a value from the previous level would still be set here.
    raycastfire::isAdsIndoor = false;
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    resetHitList();
    if (loadingPanel) loadingPanel->setActive(false);
    Prefs::setInt(keys::playerScore, 0);
    instance = this;
    LevelLoading();

    int n = level();
    if (n == 8) {
        if (!DogSpawnPoints.empty()) {
            // The first dog comes at once and needs no free-point test, because this routine has
            // spawned nothing yet. The cycles below add the others 3 seconds apart.
            auto& point =
                DogSpawnPoints[static_cast<size_t>(Random::range(0, static_cast<int>(DogSpawnPoints.size())))];
            if (point) spawnUnder(point.get(), kDogTemplate);
        }
        for (int i = 0; i < kSpawnCycles; ++i) co_await DogTargetInst();
    } else if (n == 3) {
        // Runs on its own timer beside the loop, so the first robot appears after 2 seconds and
        // not with the first cycle after 5.
        invoke("RoboFirst", 2.f, [this] { RoboFirst(); });
        for (int i = 0; i < kSpawnCycles; ++i) co_await WaitAndPrint();
    }
    if (musicSource) musicSource->volume = Prefs::getFloat(keys::Music);
    if (n == play().levels && skipLevelBtn) skipLevelBtn->setActive(false);
}

// Switches on scene objects that belong to a single level. Either reference may be unset, and the
// level then goes without it.
void GameMangerIndoor::onLayoutPlaced(int n) {
    if (n == 3 && level3Prop) level3Prop->setActive(true);
    if (n == 7 && level7TemplateObject) level7TemplateObject->setActive(true);
}

// Places the template as a child of the point, at its position and rotation. That child is what
// marks the point as taken, so the point is free again once the target is gone. The caller must
// pass a non-null point and an index of at least 0, since only the upper bound is checked.
void GameMangerIndoor::spawnUnder(GameObject* point, int levelsEntry) {
    if (levelsEntry >= static_cast<int>(Levels.size())) {
        Log::warnOnce("spawn-template", "no target template " + std::to_string(levelsEntry) + "; nothing spawned");
        return;
    }
    instantiate(*gameObject()->scene(), Levels[static_cast<size_t>(levelsEntry)], point->transform.position(),
                point->transform.rotation(), point);
}

void GameMangerIndoor::spawnAtFreePoint(const std::vector<Ref<GameObject>>& points, int levelsEntry, const char* what) {
    // Picking among the free points is picking at random until a free one turns up, without the wait.
    std::vector<GameObject*> free;
    // Unset points are left out along with the occupied ones. With five points of which two hold a
    // target, free gets three entries and the draw below picks among those.
    for (auto& p : points)
        if (p && p->transform.childCount() == 0) free.push_back(p.get());
    // Without this exit a full set of points would lead to indexing an empty vector.
    if (free.empty()) {
        Log::info(std::string("every ") + what + " spawn point is taken; this cycle places nothing");
        return;
    }
    spawnUnder(free[static_cast<size_t>(Random::range(0, static_cast<int>(free.size())))], levelsEntry);
}

// The wait comes first and startUp() awaits each cycle, so two dogs are never due at the same
// moment.
Routine GameMangerIndoor::DogTargetInst() {
    co_await waitSeconds(3.f);
    spawnAtFreePoint(DogSpawnPoints, kDogTemplate, "dog");
}

Routine GameMangerIndoor::WaitAndPrint() {
    co_await waitSeconds(5.f);
    spawnAtFreePoint(RoboSpawnPoints, kRobotTemplate, "robot");
}

// Takes the third entry of SpawnPoint, not one of the RoboSpawnPoints the later cycles draw from,
// and does not test whether it is occupied.
void GameMangerIndoor::RoboFirst() {
    if (SpawnPoint.size() > 2 && SpawnPoint[2]) spawnUnder(SpawnPoint[2].get(), kRobotTemplate);
}

// On the range both outcomes use even levels: a failure raises the flag here, and the win table
// sets it on the same ones.
void GameMangerIndoor::LevelFailAdsAvailabilityCheck() {
    if (level() % 2 == 0) raycastfire::isAdsIndoor = true;
}

void GameMangerIndoor::Pause() {
    if (auto* ads = AdsManager::Instance.get()) ads->HideBanner();
    adaptiveBarStep(true);
    showPanelBanner();
    ShowAdMobUnity();
    Time::setTimeScale(0.f);
}

void GameMangerIndoor::Resume() {
    if (auto* ads = AdsManager::Instance.get()) {
        ads->ShowBanner();
        ads->ShowAdaptiveBanner();
    }
    hideMediumAndFacebookBanners();
    Time::setTimeScale(1.f);
}

void GameMangerIndoor::Restart() {
    ++deaths;
    if (FirebaseManager::Instance) FirebaseManager::Instance->LogCustomEvent(play().eventMode, "Level_Start", level());
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
    }
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    unlockNextIfWonAtTop();
    hideLevelComplete();
    if (auto* rf = raycastfire::instance.get(); rf && rf->DoubleCoinsCashPanel)
        rf->DoubleCoinsCashPanel->setActive(false);
    // Reloads whatever scene this object lives in, by the running scene's own name.
    leave({.scene = gameObject()->scene()->name(), .interstitial = true});
}

void GameMangerIndoor::Home() {
    Time::setTimeScale(1.f);
    auto* rf = raycastfire::instance.get();
    if (rf) rf->ADsOnOddLevelsIndoor();
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
        // Tested again because the check above may just have raised the flag; the call before the
        // branch sees only what was set earlier.
        if (rf) rf->ADsOnOddLevelsIndoor();
    }
    unlockNextIfWonAtTop();
    Prefs::setInt(keys::SceneJump, 5);
    hideLevelComplete();
    leave({.scene = scenes::MainMenu, .barAdFreeAware = true});
}

void GameMangerIndoor::NextLevelMainMenu() {
    if (auto* rf = raycastfire::instance.get()) rf->ADsOnOddLevelsIndoor();
    state = LevelPlayState::Won;
    // Only the highest unlocked level counts. With 5 unlocked, winning 5 gives 6, while replaying
    // 2 leaves 5. The stored level itself is not moved here, unlike in the tournament.
    if (level() == Prefs::getInt(play().unlockKey))
        Prefs::setInt(play().unlockKey, addSaturated(Prefs::getInt(play().unlockKey), 1));
    Prefs::setInt(keys::SceneJump, kMode.sceneJumpAfterWin);
    hideLevelComplete();
    leave({.scene = scenes::MainMenu, .barAdFreeAware = kMode.nextLevelBarAdFreeAware});
}

void GameMangerIndoor::skiplevel() {
    ++deaths;
    // Moved before leave(), which loads the same scene again for the next level.
    Prefs::setInt(play().levelKey, addSaturated(Prefs::getInt(play().levelKey), 1));
    if (auto* rf = raycastfire::instance.get()) rf->ADsOnOddLevelsIndoor();
    if (anyFailOrPausePanel()) {
        state = LevelPlayState::Lost;
        LevelFailAdsAvailabilityCheck();
    }
    if (Time::timeScale() == 0.f) Time::setTimeScale(1.f);
    raiseUnlockCountOnSkip(play().unlockKey, play().levels);
    leave({.scene = play().scene});
}

void GameMangerIndoor::Give2xCash() {
    payDoubledCoins();
    if (Restartbutton) Restartbutton->setActive(true);
    if (get2xGemsButton) get2xGemsButton->setActive(false);
    OkButton();
}

void GameMangerIndoor::bind(ClassBinder<GameMangerIndoor>& b) { bindLevelController(b); }

}  // namespace rs
