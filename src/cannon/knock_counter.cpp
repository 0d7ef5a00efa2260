/*
 * Counts targets as they leave its trigger and judges from the count whether the current stand is
 * won. Each exit takes the stage from the controller and the level from Prefs, looks up the number
 * needed and, when it is reached, pays gems and schedules a panel one second later. The same count
 * answers the fail checks, whose results are left in two flags. The win is passed to the
 * controller through TouchScreenTest::Instance, which may be null and is tested before use.
 */
#include "cannon/knock_counter.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "cannon/cannon_level_controller.h"
#include "cannon/tags.h"
#include "core/play_mode.h"
#include "core/balance.h"
#include "core/keys.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "level/banner_steps.h"

namespace rs {

Ref<KnockCounter> KnockCounter::instance;

namespace {
constexpr int kLevels = playMode(GameModes::Cannon).levels;

// Choice allows the remove-ads offer before the win panel; Next goes straight to the win panel.
enum class Panel { Next, Choice };
struct SecondStandRow {
    Panel panel;
    bool showAds;
};
// What winning a level's second stand opens, and whether an interstitial becomes due.
SecondStandRow secondStandRow(int level) {
    // The order matters: level 20 is even but is caught by the test for 20 and up, so it gives
    // Choice with an ad due. Level 2 gives Next without one, level 5 Choice with one.
    if (level == 1 || level == 3) return {Panel::Next, true};
    if (level >= 20) return {Panel::Choice, true};
    if (level % 2 == 0) return {Panel::Next, false};
    return {Panel::Choice, true};
}

bool playableLevel(int level) { return level >= 1 && level <= kLevels; }
}  // namespace

void KnockCounter::start() {
    isTargetAchieved = isTargetAchievedTime = isLevelComp = false;
    counter = 0;
    instance = this;
    for (auto& b : LevelCompButtons)
        if (b) b->setActive(false);
    if (LevelCompButtons.size() > 1 && LevelCompButtons[1]) LevelCompButtons[1]->setActive(true);
}

void KnockCounter::onDestroy() {
    // A newer counter may have registered itself already; its pointer must survive the end of this
    // one.
    if (instance.get() == this) instance.reset();
}

void KnockCounter::update() {
    // A copy made each frame, which ToCheckLevelFailed reads; without a controller the last value
    // stays.
    if (auto* c = TouchScreenTest::Instance.get()) ballsInHand = c->ballsPerLevel;
}

// Finds a stand's entry, two per level: level 3, stage 1 is 2 * 2 + 1 = 5. On false, out is
// untouched and the caller must not judge the stage.
bool KnockCounter::stageEntry(const std::vector<int>& table, const char* tableName, int level, int stage,
                              int& out) const {
    if (!playableLevel(level) || stage < 0 || stage > 1) return false;
    size_t i = static_cast<size_t>(2 * (level - 1) + stage);
    if (i >= table.size()) {
        Log::warnOnce(std::string("knock.") + tableName, std::string("KnockCounter: ") + tableName + " has no entry " +
                                                             std::to_string(i) + "; the stage cannot be judged");
        return false;
    }
    out = table[i];
    return true;
}

void KnockCounter::onTriggerExit(Collider& other) {
    TouchScreenTest* ctl = TouchScreenTest::Instance.get();
    if (ctl) levelCounter = ctl->levelCounter;
    if (!tags::of(other, tags::Target)) return;
    counter = addSaturated(counter, 1);
    int level = Prefs::getInt(keys::Level);
    int t = 0, r = 0;
    // Both tables must have the entry before the stage is judged. If one lacks it, the target is
    // still counted and taken out of play.
    if (stageEntry(TargetPerLevel, "TargetPerLevel", level, levelCounter, t) &&
        stageEntry(LevelCompleteScore, "LevelCompleteScore", level, levelCounter, r)) {
        targetToDestroy = t;
        bool boss = levelCounter == 1;
        // Only the pair for the current stage carries numbers; the other pair is 0 and goes
        // unread.
        KnockCounterCalculator(boss ? 0 : t, boss ? t : 0, boss ? 0 : r, boss ? r : 0);
    }
    takeOutOfPlay(other);
}

// The stage test of one counted target.
void KnockCounter::KnockCounterCalculator(int targetPerLevel, int targetPerLevelBoss, int lvlCmpScore,
                                          int lvlCompBoss) {
    int level = Prefs::getInt(keys::Level);
    if (level >= 20) TouchScreenTest::isShowADs = true;  // every counted target, both stands
    if (levelCounter == 0) {
        // Only the target that reaches the number pays and asks for the panel.
        if (counter != targetPerLevel) return;
        LevelCompleteReward(lvlCmpScore);
        invoke("LevelNextPanel", 1.f, [this] { LevelNextPanel(); });
        return;
    }
    // This stand accepts any count from the number up, so isLevelComp, set at the end, is what
    // limits it to one payment.
    if (counter < targetPerLevelBoss || isLevelComp) return;
    LevelCompleteReward(lvlCompBoss);
    SecondStandRow row = secondStandRow(level);
    // The offer needs all of these at once; if any fails, a Choice level goes straight to the win
    // panel.
    bool offer = row.panel == Panel::Choice && !AdsManager::isAdsRemovedByReward && FirebaseManager::Instance &&
                 FirebaseManager::Instance->FiveAdsRewardPanel;
    if (offer)
        invoke("ShowRemoveAdsPanel", 1.f, [this] { ShowRemoveAdsPanel(); });
    else
        invoke("LevelNextPanel", 1.f, [this] { LevelNextPanel(); });
    if (auto* ctl = TouchScreenTest::Instance.get()) ctl->OnLevelComplete();
    if (row.showAds) TouchScreenTest::isShowADs = true;
    isLevelComp = true;
}

void KnockCounter::takeOutOfPlay(Collider& target) {
    // Off with its collider, so it falls through the scenery and is never counted again.
    target.setEnabled(false);
    // The collider may sit on a child, so the object that owns the rigidbody is removed, taking
    // the whole target with it.
    GameObject* body = target.attachedRigidbody() ? target.attachedRigidbody()->gameObject() : target.gameObject();
    body->scene()->destroy(body, kRemoveAfter);
}

// levelNumber is the number of gems to pay, not a level. The score label shows the targets counted
// instead.
void KnockCounter::LevelCompleteReward(int levelNumber) {
    Prefs::setInt(keys::Gems, addToBalance(Prefs::getInt(keys::Gems), levelNumber));
    if (levelCompRewardtext) levelCompRewardtext->text = std::to_string(levelNumber);
    if (scoreTextlvlComp) scoreTextlvlComp->text = std::to_string(counter);
}

void KnockCounter::LevelNextPanel() {
    // The panel can be asked for by a timer, by closing the offer or through the binding; only the
    // first call gets past this.
    if (isLevelCleared) return;
    TouchScreenTest* ctl = TouchScreenTest::Instance.get();
    if (starsClone) starsClone->setActive(true);
    if (ctl) ctl->state = TouchScreenTest::LevelPlayState::Won;
    if (levelCmplNext) levelCmplNext->setActive(true);
    AdsManager* ads = AdsManager::Instance.get();
    if (ads) {
        if (FirebaseManager::Instance && FirebaseManager::Instance->NewAdaptiveBannerF)
            ads->ShowAdaptiveBanner();
        else
            ads->HideAdaptiveBanner();
    }
    panelBannerStep();
    int left = ctl ? ctl->ballsPerLevel : 0;
    // No ball left gives 1 star, one ball 2, two or more 3. Without a controller left is 0, so 1
    // star.
    int stars = left <= 0 ? 1 : (left == 1 ? 2 : 3);
    if (starsClone) {
        if (auto* fx = starsClone->getComponent<StarEffect>()) fx->play(stars);
        int i = 0;
        // Lights the first children up to the number of stars: for 2, children 0 and 1 are on and
        // the rest off.
        for (Transform* star : starsClone->transform.children()) star->gameObject()->setActive(i++ < stars);
    }
    if (ctl) {
        ctl->isFire = true;
        ctl->isTimeOver = true;
    }
    isLevelCleared = true;
}

void KnockCounter::ShowRemoveAdsPanel() {
    TouchScreenTest* ctl = TouchScreenTest::Instance.get();
    if (!ctl) return;
    // Set here as well, because LevelNextPanel does not run until the offer is closed.
    ctl->isTimeOver = true;
    if (ctl->noOfAdsLeft) ctl->noOfAdsLeft->text = std::to_string(Prefs::getInt(keys::WatchAds)) + "/5";
    if (ctl->removeAdsPanel) ctl->removeAdsPanel->setActive(true);
}

// Closing the offer leads on to the win panel half a second later, so the level still ends through
// LevelNextPanel.
void KnockCounter::BackRemoveAdsPanel() {
    if (auto* ctl = TouchScreenTest::Instance.get(); ctl && ctl->removeAdsPanel) ctl->removeAdsPanel->setActive(false);
    invoke("LevelNextPanel", 0.5f, [this] { LevelNextPanel(); });
}

void KnockCounter::LevelCompPanelChange() {
    if (LevelCompButtons.size() > 1 && LevelCompButtons[1]) LevelCompButtons[1]->setActive(false);
}

// Refreshes the stage and its target number before the out-of-balls check. With no table entry the
// flag keeps its last value.
void KnockCounter::TargetDestroyed() {
    if (auto* ctl = TouchScreenTest::Instance.get()) levelCounter = ctl->levelCounter;
    int level = Prefs::getInt(keys::Level);
    int t = 0;
    if (!stageEntry(TargetPerLevel, "TargetPerLevel", level, levelCounter, t)) return;
    ToCheckLevelFailed(levelCounter == 0 ? t : 0, levelCounter == 1 ? t : 0);
}

// isTargetAchieved comes out true when the stand is lost: 3 of 5 down with no balls left gives
// true, while 5 of 5 down or one ball left gives false.
void KnockCounter::ToCheckLevelFailed(int targetPerlevel, int targetBossPerLevel) {
    targetToDestroy = levelCounter == 0 ? targetPerlevel : targetBossPerLevel;
    isTargetAchieved = counter < targetToDestroy && ballsInHand <= 0;
}

// True means targets are still short, whatever balls remain. It relies on targetToDestroy as last
// set by a counted target or by ToCheckLevelFailed.
void KnockCounter::ChecKlevelFailOrCompTimeCheck() { isTargetAchievedTime = counter < targetToDestroy; }

void KnockCounter::ShowADMob() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}
void KnockCounter::ShowAdMobUnity() { ShowADMob(); }

void KnockCounter::bind(ClassBinder<KnockCounter>& b) {
    b.instance(&instance)
        .op("TargetDestroyed", &KnockCounter::TargetDestroyed)
        .op("ChecKlevelFailOrCompTimeCheck", &KnockCounter::ChecKlevelFailOrCompTimeCheck)
        .op("LevelCompPanelChange", &KnockCounter::LevelCompPanelChange)
        .op("LevelNextPanel", &KnockCounter::LevelNextPanel)
        .op("ShowRemoveAdsPanel", &KnockCounter::ShowRemoveAdsPanel)
        .op("BackRemoveAdsPanel", &KnockCounter::BackRemoveAdsPanel)
        .op("ShowADMob", &KnockCounter::ShowADMob)
        .op("ShowAdMobUnity", &KnockCounter::ShowAdMobUnity)
        .field("counter", &KnockCounter::counter)
        .field("levelCounter", &KnockCounter::levelCounter)
        .field("ballsInHand", &KnockCounter::ballsInHand)
        .field("targetToDestroy", &KnockCounter::targetToDestroy)
        .field("isTargetAchieved", &KnockCounter::isTargetAchieved)
        .field("isTargetAchievedTime", &KnockCounter::isTargetAchievedTime)
        .field("isLevelCleared", &KnockCounter::isLevelCleared)
        .field("isLevelComp", &KnockCounter::isLevelComp);
}

}  // namespace rs
