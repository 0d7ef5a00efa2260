/*
 * Keeps one gun object active and publishes itself as the scene's selector. awake picks the stored
 * gun through select, update hides or shows it by hideWeapons, and the gun in hand writes its
 * rounds back into currentammo. Scripts reach the same state through bind.
 */
#include "kit/weapon_selector.h"

#include "core/enums.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "kit/gun.h"

namespace rs {

Ref<weaponselector> weaponselector::instance;

void weaponselector::awake() {
    instance = this;
    // Chosen in awake so the gun in hand is active before any start runs.
    int index = Prefs::getInt(keys::gun);
    if (index < 0 || index >= static_cast<int>(guns.size()) || !guns[static_cast<size_t>(index)]) {
        Log::warning("weaponselector: stored gun " + std::to_string(index) + " does not exist; the revolver is used");
        index = 0;
    }
    select(index);
}

void weaponselector::onDestroy() {
    // Cleared only if it is still this one, so a selector that has published itself since then
    // stays.
    if (instance.get() == this) instance.reset();
}

void weaponselector::update() {
    // Climbing puts the gun away; it comes back when the body leaves the ladder.
    if (Gun* g = current(); g && g->gameObject()->activeSelf() == hideWeapons) g->gameObject()->setActive(!hideWeapons);
}

Gun* weaponselector::current() const {
    // selected may be out of range, since select stores whatever index it gets and an empty list
    // still gets 0.
    if (selected < 0 || selected >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<size_t>(selected)].get();
}

void weaponselector::select(int index) {
    selected = index;
    for (size_t i = 0; i < guns.size(); ++i)
        if (guns[i]) guns[i]->gameObject()->setActive(static_cast<int>(i) == index);
    if (Gun* g = current()) currentammo = g->currentammo;
}

void weaponselector::bind(ClassBinder<weaponselector>& b) {
    b.instance(&instance)
        .op("select",
            [](weaponselector& w, int index) {
                // select itself does not check its index, so a script's bad number is dropped
                // here.
                if (index >= 0 && index < static_cast<int>(w.guns.size())) w.select(index);
            })
        .op("Shoot",
            [](weaponselector& w) {
                if (Gun* g = w.current()) g->Shoot();
            })
        .field("currentammo", &weaponselector::currentammo)
        .field("selected", &weaponselector::selected);
}

}  // namespace rs
