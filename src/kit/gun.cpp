/*
 * Turns the held and released fire input into shots and keeps the magazine count. Each frame
 * update reads the scene's FireGate, arms a shot while fire is held, and lets it go on release
 * through Shoot, which takes a round and calls discharge, the one step the revolver replaces. Only
 * the gun in hand copies its count to the weapon selector. Without a live gate the gun neither
 * aims nor fires by itself.
 */
#include "kit/gun.h"

#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "kit/fire_gate.h"
#include "kit/shot_handler.h"
#include "kit/weapon_selector.h"

namespace rs {

void Gun::start() {
    // Kit start-up with the configured rounds, then the level's rounds.
    clipSize = rounds;
    currentammo = rounds;
    const PlayMode& mode = currentMode();
    // Level 0 lies outside the rounds table, so a mode without shooting keeps the configured
    // rounds.
    int level = mode.shooting ? Prefs::getInt(mode.levelKey) : 0;
    currentammo = roundsForLevel(kind_, mode.mode, level, rounds);
    if (auto* src = gameObject()->getComponent<AudioSource>()) src->volume = Prefs::getFloat(keys::Sound);
    mirrorAmmo();
}

void Gun::mirrorAmmo() {
    if (weaponselector::instance && weaponselector::instance->current() == this)
        weaponselector::instance->currentammo = currentammo;
}

void Gun::update() {
    runFireGate();
    mirrorAmmo();
}

void Gun::runFireGate() {
    FireGate* gate = FireGate::current();
    if (!gate) return;
    if (gate->isFire && canAim && !gate->running) {
        aiming = true;
        recoil = 0.2f;
        aimTimer -= Time::deltaTime();
        // The small tolerance absorbs rounding: at 60 frames a second the 0.3 s are used up on the
        // 18th frame, which then arms. armedThisAim keeps doFire from being set again in the same
        // aim.
        if (aimTimer <= 1e-5f && !armedThisAim) {
            gate->doFire = true;
            armedThisAim = true;
        }
        gate->isTimerStarted = true;
        shotPending = true;
    } else {
        gate->isResetSlider = true;
        gate->isTimerStarted = false;
        aimTimer = kArmSeconds;
        armedThisAim = false;
        // Rolled once, on the frame the aim ends, because aiming is cleared just below.
        if (aiming && shotPending) recoil = Random::range(0.f, 1.f);
        aiming = false;
    }
    if (!canFire()) {
        shotPending = false;
    } else if (!gate->isFire && shotPending && gate->doFire) {
        Shoot();
        gate->doFire = false;
        shotPending = false;
        gate->kickView(recoil);
    }
    // An empty gun with nothing to reload clicks once per press.
    if (currentammo > 0 || reserve > 0 || !gate->isFire || !gate->isPlaySound) return;
    auto* src = gameObject()->getComponent<AudioSource>();
    if (!(src && src->isPlaying())) {
        if (src) {
            src->clip = emptySound;
            src->play();
        }
        gate->isPlaySound = false;
    }
}

bool Gun::Shoot() {
    auto* src = gameObject()->getComponent<AudioSource>();
    if (currentammo <= 0 || reloading) {
        if (src) src->playOneShot(emptySound);
        return false;
    }
    --currentammo;
    mirrorAmmo();
    if (src) src->playOneShot(shotSound);
    discharge();
    return true;
}

void Gun::Reload() {
    // With a clip of 10, 4 rounds left and 3 in reserve, want is 6 and take is 3, which ends at 7
    // and 0.
    int want = clipSize - currentammo;
    int take = want < reserve ? want : reserve;
    if (take <= 0) return;
    reloading = true;
    invoke("ReloadDone", reloadTime, [this, take] {
        currentammo += take;
        reserve -= take;
        reloading = false;
    });
}

void Gun::discharge() {
    if (auto* h = gameObject()->getComponentInParent<ShotHandler>()) h->fire();
}

void revolver::discharge() {
    if (auto* h = gameObject()->getComponentInParent<ShotHandler>()) h->firebullet();
}

}  // namespace rs
