/*
 * Plays a cannon stand by firing at the target tag in a paced loop until a panel decides it. One
 * entry point sets up the level and stage through saved settings and a scene load, then hands over
 * to the other, which plays whatever stand is open. The controller and the knock counter are
 * shared singletons that are fetched again as frames pass.
 */
#include "headless/cannon_bot.h"

#include "cannon/cannon_level_controller.h"
#include "cannon/knock_counter.h"
#include "cannon/tags.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/effects.h"
#include "engine/game_object.h"
#include "headless/runner.h"

namespace rs {

namespace {
bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
}  // namespace

StandOutcome playCannonStand(Runner& runner, int level, int stage, const CannonBotPolicy& policy, std::mt19937& rng) {
    Engine& e = runner.engine();
    const PlayMode& cannon = playMode(GameModes::Cannon);
    // The level and mode are stored before the scene loads, so that its start-up can find them.
    e.prefs().setInt(cannon.levelKey, level);
    e.prefs().setInt(keys::OpenSceneNumber, static_cast<int>(cannon.mode));
    e.scenes().loadScene(cannon.scene);
    runner.frames(2);
    if (stage == 1) {
        if (!TouchScreenTest::Instance) return {};
        TouchScreenTest::Instance->Next();
        runner.frames(61);  // firing comes back a second after the stand is set up
    }
    return playOpenStand(runner, policy, rng);
}

StandOutcome playOpenStand(Runner& runner, const CannonBotPolicy& policy, std::mt19937& rng) {
    StandOutcome out;
    TouchScreenTest* ctl = TouchScreenTest::Instance.get();
    KnockCounter* kc = KnockCounter::instance.get();
    if (!ctl || !kc) return out;
    int balls = ctl->ballsPerLevel;
    // A normal distribution needs a deviation above 0, so zero noise becomes a tiny positive
    // value.
    std::normal_distribution<float> noise(0.f, policy.noisePixels > 0.f ? policy.noisePixels : 1e-6f);
    long start = 0;
    // The limit is 12000 frames, after which the outcome stays as not won.
    for (long f = 0; f < 200 * 60; ++f) {
        // Frames run between passes and may destroy either object, so old pointers are not reused.
        ctl = TouchScreenTest::Instance.get();
        kc = KnockCounter::instance.get();
        if (!ctl || !kc) break;
        if (kc->isLevelCleared) {
            out.won = true;
            if (kc->starsClone)
                if (auto* fx = kc->starsClone->getComponent<StarEffect>()) out.stars = fx->starCount;
            break;
        }
        if (shown(ctl->levelFailScreen) || shown(ctl->removeAdsPanel)) {
            out.won = shown(ctl->removeAdsPanel);  // the five-ads offer stands in for a won panel
            break;
        }
        bool canFire = ctl->ballsPerLevel > 0 && !ctl->isTimeOver && !ctl->isFire && !ctl->isPlaying;
        if (canFire && f - start >= policy.framesBetweenShots) {
            runner.fireAt(tags::Target, {noise(rng), noise(rng)});
            // A shot counts as two frames. With the default gap of 45, the first falls at f = 45
            // and the next at f = 90.
            start = f;
            f += 1;
        } else {
            runner.frames(1);
        }
        out.frames = f;
    }
    if ((ctl = TouchScreenTest::Instance.get())) out.ballsUsed = balls - ctl->ballsPerLevel;
    if ((kc = KnockCounter::instance.get())) out.knocked = kc->counter;
    return out;
}

}  // namespace rs
