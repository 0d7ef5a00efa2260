#include "kit/gun.h"

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "kit/shot_handler.h"
#include "kit/weapon_selector.h"

namespace rs {

void Gun::start() {
    // Kit start-up with the configured rounds, then the level's rounds.
    clipSize = rounds;
    currentammo = rounds;
    int mode = Prefs::getInt(keys::OpenSceneNumber);
    int level = mode == 1 ? Prefs::getInt(keys::Level1) : mode == 2 ? Prefs::getInt(keys::Level2) : 0;
    currentammo = roundsForLevel(kind_, mode, level, rounds);
    if (auto* src = gameObject()->getComponent<AudioSource>()) src->volume = Prefs::getFloat(keys::Sound);
    if (weaponselector::instance && weaponselector::instance->current() == this)
        weaponselector::instance->currentammo = currentammo;
}

void Gun::update() {
    if (weaponselector::instance && weaponselector::instance->current() == this)
        weaponselector::instance->currentammo = currentammo;
}

bool Gun::Shoot() {
    auto* src = gameObject()->getComponent<AudioSource>();
    if (currentammo <= 0 || reloading) {
        if (src) src->playOneShot(emptySound);
        return false;
    }
    --currentammo;
    if (weaponselector::instance && weaponselector::instance->current() == this)
        weaponselector::instance->currentammo = currentammo;
    if (src) src->playOneShot(shotSound);
    discharge();
    return true;
}

void Gun::Reload() {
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
