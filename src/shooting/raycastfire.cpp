/*
 * Fires the player's shots and turns hits into effects, score and, at the required total, the win.
 * firebullet() casts a ray and keeps the result in the member hit, which the effect and score
 * methods read, so they have to run before the next cast. The running score lives in Prefs, where
 * the level controller resets it at start-up and HitScoreCalculate() compares it with the level's
 * win row. A win is accepted once; a delayed call then opens either the ad-free offer or the
 * level-complete panel.
 */
#include "shooting/raycastfire.h"

#include <glm/gtc/quaternion.hpp>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/balance.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "kit/weapon_selector.h"
#include "level/banner_steps.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/level_tables.h"
#include "player/messages.h"

namespace rs {

Ref<raycastfire> raycastfire::instance;
bool raycastfire::isAdsIndoor = false;
bool raycastfire::isAdsTournament = false;

namespace {
// Collider tag -> score; -1 when the tag is not a ring.
int ringScore(const std::string& tag) {
    static const char* rings[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Tested apart because the table stops at 10. Tags between the two, such as "12", are not
    // rings and give -1.
    if (tag == "15") return 15;
    for (int i = 0; i < 10; ++i)
        if (tag == rings[i]) return i + 1;
    return -1;
}

// Null for a mode without shooting, and also while the scene's controller has not registered
// itself, so the result must be tested.
ShootingLevelController* controllerFor(GameModes mode) {
    if (mode == GameModes::IndoorShooting) return GameMangerIndoor::Instance.get();
    if (mode == GameModes::TournamentShooting) return GameManagerOutdoor::Instance.get();
    return nullptr;
}

// Up follows the surface normal, then a random turn about that up axis.
glm::quat surfaceRotation(const glm::vec3& normal) {
    // A zero-length normal cannot be normalised, so plain up takes its place.
    glm::vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    glm::quat toNormal(glm::vec3(0, 1, 0), n);  // shortest arc
    float spin = glm::radians(static_cast<float>(Random::range(-90, 90)));
    // The spin is applied first, about the effect's own up axis, so the effect stays flat on the
    // surface. In the reverse order it would turn about the world's up axis and swing off a wall
    // whose normal is (1, 0, 0).
    return toNormal * glm::angleAxis(spin, glm::vec3(0, 1, 0));
}
}  // namespace

void raycastfire::start() {
    starsClone = stars;
    instance = this;
    if (FxCamera) FxCamera->setEnabled(true);
    // Both flags are static and would otherwise carry over from the level before.
    isAdsTournament = false;
    isAdsIndoor = false;
}

void raycastfire::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void raycastfire::update() {
    if (cheerTime) {
        timer += Time::deltaTime();
        // The cheer ends 4 seconds after the hit that began it. Another big hit in between does
        // not reset the timer and so does not prolong it.
        if (timer >= 4.f) {
            timer = 0.f;
            if (audiance) audiance->sendMessage(msg::StopAudiance);
            cheerTime = false;
        }
    }
    // Runs every frame, so stars shown while the level-complete panel is closed disappear at the
    // next update.
    if (!(levelComplete && levelComplete->activeSelf()) && starsClone) starsClone->setActive(false);
}

void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

// Uses the point and normal of the latest hit. A null attachTo leaves the effect without a parent,
// as for blood. An unset prefab gives null and leaves decal unchanged.
GameObject* raycastfire::placeEffect(const Prefab& effect, GameObject* attachTo) {
    if (!effect.valid()) return nullptr;
    GameObject* e = instantiate(*gameObject()->scene(), effect, hit.point, surfaceRotation(hit.normal), attachTo);
    decal = e;
    return e;
}

void raycastfire::firebullet() {
    if (scoreText) scoreText->text = std::to_string(Prefs::getInt(keys::playerScore));
    glm::vec3 origin = transform().position();
    glm::vec3 forward = transform().forward();
    // A miss ends the shot here, without an effect, a score or a used slot in the hit list.
    if (!Engine::current().physics().raycast(origin, forward, range, mask, hit)) return;

    Collider* col = hit.collider.get();
    GameObject* hitObject = hit.gameObject();
    if (!col || !hitObject) return;
    if (Rigidbody* rb = hit.rigidbody.get()) rb->addForceAtPosition(forward * force, hit.point);
    // The receivers may destroy the object; it still answers until the frame ends.
    hitObject->sendMessageUpwards(msg::Damage, damage);

    // The ring number is read from the collider's object, the surface kind from the object the hit
    // reports; the two tags may differ.
    const std::string& colliderTag = col->gameObject()->tag;
    const std::string& objectTag = hitObject->tag;
    int ring = ringScore(colliderTag);
    // The order of the branches decides. An untagged collider is listed as 0 whatever its object
    // is tagged, and a surface tag beats a ring: a "wood" object with a collider tagged "7" gets
    // the wood effect and no points.
    if (colliderTag == "Untagged") {
        HitScoreTextCgange("0");
        TargetHitAnim(0);
        startRoutine(SOundOnHitNumbers(0, 0.5f));
    } else if (const Prefab* surface = surfaceEffect(objectTag)) {
        placeEffect(*surface, hitObject);
    } else if (objectTag == "flesh") {
        hitObject->sendMessageUpwards(msg::HitVector, hit.point);
        placeEffect(impactblood, nullptr);
    } else if (ring > 0) {
        scoreRing(ring, colliderTag);
    }

    const PlayMode& mode = currentMode();
    // Comes after the branches because they store the new score that this tests.
    if (mode.shooting) HitScoreCalculate(mode);
}

const Prefab* raycastfire::surfaceEffect(const std::string& tag) const {
    // Tested in this order; the first match wins.
    const std::pair<const char*, const Prefab*> surfaces[] = {
        {"concrete", &impactconcrete}, {"nodecal", &impactnodecal}, {"metal", &impactmetal},
        {"wood", &impactwood},         {"water", &impactwater},     {"glass", &impactglass}};
    for (const auto& [name, effect] : surfaces)
        if (tag == name) return effect;
    return nullptr;
}

void raycastfire::scoreRing(int score, const std::string& tag) {
    // Big hits are 9, 10 and 15. The crowd and the delayed animation belong to the tournament,
    // while the cheer sound plays in either mode.
    if (score >= 9) {
        if (currentMode().mode == GameModes::TournamentShooting) {
            cheerTime = true;
            if (audiance) audiance->sendMessage(msg::CallAudiance);
            invoke("HitBgAnim", 1.f, [this] { HitBgAnim(); });
        }
        if (soundAudioSource) soundAudioSource->playOneShot(bigScoreCheer);
    }
    HitScoreTextCgange(tag);
    TargetHitAnim(score);
    startRoutine(SOundOnHitNumbers(score, 0.5f));
}

void raycastfire::HitScoreTextCgange(const std::string& score) {
    // Drop slots whose object has gone; a shot beyond the last slot still scores.
    while (!HitScoreText.empty() && !HitScoreText.front()) HitScoreText.erase(HitScoreText.begin());
    if (HitScoreText.empty()) {
        Log::warnOnce("hit-list-full", "hit list is full; further hits are scored but not listed");
        return;
    }
    GameObject* slot = HitScoreText.front().get();
    if (auto* t = slot->getComponent<Text>()) t->text = score;
    if (auto* anim = slot->getComponentInParent<Animator>()) anim->setTrigger("hit");
    // The used slot leaves the list, so the next hit writes to the one after it. With ten slots
    // the eleventh hit is scored but not shown.
    HitScoreText.erase(HitScoreText.begin());
}

// Shows the hit, adds its points to the stored score and tells the target. It reads the current
// hit, so it has to be called within the shot that produced it.
void raycastfire::TargetHitAnim(int score) {
    // Scores 0 to 10 are their own index and 15 uses entry 11, so a 7 shows entry 7. A sprite list
    // that is too short leaves the old digit in place.
    size_t digit = static_cast<size_t>(score > 10 ? 11 : score);
    if (digit < DigitsAll.size()) {
        if (hitScoreDigit) hitScoreDigit->sprite = DigitsAll[digit];
        if (currentMode().mode == GameModes::TournamentShooting && hitScoreDigit2)
            hitScoreDigit2->sprite = DigitsAll[digit];
    }
    // Entries 0, 1 and 2 belong to 15, 10 and 9; entry 3 serves everything lower.
    size_t bg = score == 15 ? 0 : score == 10 ? 1 : score == 9 ? 2 : 3;
    if (bg < HitScoreParentColor.size() && hitScoreParent) hitScoreParent->sprite = HitScoreParentColor[bg];
    invoke("ShowHitScore", 0.2f, [this] { ShowHitScore(); });
    GameObject* hitObject = hit.gameObject();
    placeEffect(impactnormal, hitObject);
    if (score != 0) Prefs::setInt(keys::playerScore, addSaturated(Prefs::getInt(keys::playerScore), score));
    if (scoreText) scoreText->text = std::to_string(Prefs::getInt(keys::playerScore));
    // Targets react to being hit (they come with the scenery); no receiver is fine.
    if (hitObject) hitObject->sendMessage(msg::TargetHitByPlayer);
    // Copied on each hit, so the fail panel already holds the latest total whenever it opens.
    if (levelFailScoreText && scoreText) levelFailScoreText->text = scoreText->text;
}

Routine raycastfire::SOundOnHitNumbers(int number, float delayTime) {
    co_await waitSeconds(delayTime);
    // Same indexing as the digit sprites: 15 plays entry 11, and a missing entry plays nothing.
    size_t clip = static_cast<size_t>(number > 10 ? 11 : number);
    if (soundAudioSource && clip < NumberSounds.size()) soundAudioSource->playOneShot(NumberSounds[clip]);
}

void raycastfire::HitScoreCalculate(const PlayMode& mode) {
    bool isRange = mode.mode == GameModes::IndoorShooting;
    int n = Prefs::getInt(mode.levelKey);
    const WinRow* row = isRange ? rangeWin(n) : tournamentWin(n);
    // A level outside 1 to 15 has no row and cannot be won here. levelWon_ keeps later hits,
    // including the remaining projectiles of the same shot, from paying the reward again.
    if (!row || levelWon_) return;
    // Reaching the exact number is enough: tournament level 11 asks for 20, so two tens win it and
    // 19 points do not.
    if (Prefs::getInt(keys::playerScore) < row->requiredScore) return;
    levelWon_ = true;
    // Indexed by the level number itself, so level 1 reads entry 1. A level beyond the end of the
    // list pays 0 coins.
    int reward = static_cast<size_t>(n) < LevelCompleteScore.size() ? LevelCompleteScore[static_cast<size_t>(n)] : 0;
    Prefs::setInt(keys::Score, addToBalance(Prefs::getInt(keys::Score), reward));
    ShootingLevelController* controller = controllerFor(mode.mode);
    if (controller) controller->state = LevelPlayState::Won;
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->LogCustomEvent(
            std::string(isRange ? "InDoor_Shooting_Level_Won" : "OutDoor_Shooting_Level_Won") + std::to_string(n));
    if (starsClone) starsClone->setActive(false);
    // The conditional selects the static variable to assign, so only the flag of the mode being
    // played is raised.
    if (row->setsInterstitialFlag) (isRange ? isAdsIndoor : isAdsTournament) = true;
    // The offer needs the table's consent, a reward panel to be present and ads not yet removed by
    // a reward. If one of these fails, the level-complete panel opens directly; otherwise it waits
    // until BackRemoveAdsPanel().
    bool offer = row->offersAdFree && FirebaseManager::Instance && FirebaseManager::Instance->FiveAdsRewardPanel &&
                 !AdsManager::isAdsRemovedByReward;
    if (offer)
        invoke("ShowRemoveAdsPanel", row->panelDelay, [this] { ShowRemoveAdsPanel(); });
    else
        invoke("LevelComplete", row->panelDelay, [this] { LevelComplete(); });
    if (controller) controller->isTimeOver = true;
}

void raycastfire::LevelComplete() { LevelCompletePanel(); }

// Also called by the tournament's Give2xCash(), so it must bear being run again while the panel is
// already open.
void raycastfire::LevelCompletePanel() {
    const PlayMode& mode = currentMode();
    if (mode.shooting) {
        int n = Prefs::getInt(mode.levelKey);
        // The stored level is read afresh and may have no entry; the coin text then keeps its old
        // value and the panel still opens.
        if (n >= 0 && static_cast<size_t>(n) < LevelCompleteScore.size()) {
            if (levelCompleteCashText)
                levelCompleteCashText->text = std::to_string(LevelCompleteScore[static_cast<size_t>(n)]);
        } else {
            Log::warnOnce("reward-index", "no coin reward for level " + std::to_string(n));
        }
    }
    if (levelCompleteScoreText && scoreText) levelCompleteScoreText->text = scoreText->text;
    if (levelComplete) levelComplete->setActive(true);
    panelBannerStep();
    if (starsClone) {
        starsClone->setActive(true);
        // Stars reward unused rounds: none left gives one star, one left gives two, two or more
        // give three. Without a weapon selector the count is 0, which means one star.
        int left = weaponselector::instance ? weaponselector::instance->currentammo : 0;
        if (auto* fx = starsClone->getComponent<StarEffect>()) fx->play(left <= 0 ? 1 : left == 1 ? 2 : 3);
    }
}

void raycastfire::ShowRemoveAdsPanel() {
    if (noOfAdsLeft) noOfAdsLeft->text = std::to_string(Prefs::getInt(keys::WatchAds)) + "/5";
    if (removeAdsPanel) removeAdsPanel->setActive(true);
}

void raycastfire::BackRemoveAdsPanel() {
    if (removeAdsPanel) removeAdsPanel->setActive(false);
    // The offer took the place of the level-complete panel, so closing it has to schedule that
    // panel.
    invoke("LevelComplete", 0.5f, [this] { LevelComplete(); });
}

void raycastfire::ConfetiDestroy() {
    if (FxCamera) FxCamera->setEnabled(false);
}

void raycastfire::ShowAdMobUnity() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}
// Showing the interstitial does not clear the flag; that happens when the next level starts.
void raycastfire::ADsOnOddLevels() {
    if (isAdsTournament) ShowAdMobUnity();
}
void raycastfire::ADsOnOddLevelsIndoor() {
    if (isAdsIndoor) ShowAdMobUnity();
}

void raycastfire::ShowHitScore() {
    if (HitScoreGO) HitScoreGO->setTrigger("showScore");
    if (currentMode().mode == GameModes::TournamentShooting && HitScoreGO2) HitScoreGO2->setTrigger("showScore");
}

void raycastfire::HitBgAnim() {
    if (amazingShot) amazingShot->setTrigger("HitHighest");
}

void raycastfire::fireMelee() {
    // The two offsets tilt the strike by up to a tenth of the forward length, roughly 6 degrees,
    // upwards or downwards and to either side.
    float a = Random::range(-0.1f, 0.1f);
    float b = Random::range(-0.1f, 0.1f);
    glm::vec3 dir = transform().forward() + transform().up() * a + transform().right() * b;
    // Melee has its own reach of 3.5 instead of range, but it overwrites the same hit member as a
    // bullet. It pushes and damages what it meets without scoring.
    if (!Engine::current().physics().raycast(transform().position(), dir, 3.5f, mask, hit)) return;
    GameObject* hitObject = hit.gameObject();
    if (!hitObject) return;
    if (Rigidbody* rb = hit.rigidbody.get()) rb->addForceAtPosition(transform().forward() * 500.f, hit.point);
    hitObject->sendMessageUpwards(msg::Damage, 50.f);
    if (hitObject->tag == "flesh")
        placeEffect(impactblood, nullptr);
    else
        placeEffect(impactmelee, hitObject);
}

// Scripts reach these members by the quoted names, so a name has to stay the same even if the
// method behind it is renamed.
void raycastfire::bind(ClassBinder<raycastfire>& b) {
    b.instance(&instance)
        .op("fire", &raycastfire::fire)
        .op("firebullet", &raycastfire::firebullet)
        .op("fireMelee", &raycastfire::fireMelee)
        .op("LevelComplete", &raycastfire::LevelComplete)
        .op("LevelCompletePanel", &raycastfire::LevelCompletePanel)
        .op("ShowRemoveAdsPanel", &raycastfire::ShowRemoveAdsPanel)
        .op("BackRemoveAdsPanel", &raycastfire::BackRemoveAdsPanel)
        .op("ConfetiDestroy", &raycastfire::ConfetiDestroy)
        .op("ShowAdMobUnity", &raycastfire::ShowAdMobUnity)
        .op("ADsOnOddLevels", &raycastfire::ADsOnOddLevels)
        .op("ADsOnOddLevelsIndoor", &raycastfire::ADsOnOddLevelsIndoor)
        .staticField("isAdsIndoor", &isAdsIndoor)
        .staticField("isAdsTournament", &isAdsTournament)
        .field("range", &raycastfire::range)
        .field("cheerTime", &raycastfire::cheerTime);
}

}  // namespace rs
