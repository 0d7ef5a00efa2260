// The gun shop page of the menu: one gun on display, bought with coins, equipped for the
// shooting modes through "gun".
#include <array>

#include "core/balance.h"
#include "core/enums.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "menu/menu_manager.h"

namespace rs {

namespace {

// Shown in place of a price once the item is owned. (Built, not assigned from a literal: g++ 12
// warns falsely about that, -Wrestrict.)
std::string noPrice() { return std::string(1, ' '); }

// Ownership state per gun number: 0 not owned, 1 owned, 2 equipped.
constexpr std::array<const char*, kGunCount> kGunKeys = {keys::Revolver, keys::CQ16, keys::Carbine, keys::Sniper};
// Both the ownership state of a gun and the position of the button sprite in BuyEquipEquiped run
// in this order.
enum GunLook { kBuy = 0, kEquip = 1, kEquipped = 2 };

// Stat bar figures per gun; shown only, nothing in play reads them.
constexpr float kGunStats[kGunCount][5] = {
    {0.45f, 0.6f, 0.5f, 0.25f, 0.35f},
    {0.8f, 0.85f, 0.75f, 0.5f, 0.75f},
    {0.9f, 0.88f, 0.8f, 0.7f, 0.8f},
    {0.9f, 0.85f, 0.9f, 0.5f, 0.4f},
};

bool validGun(int gun) { return gun >= 0 && gun < kGunCount; }

void setSprite(const Ref<Button>& button, const std::string& sprite) {
    if (!button) return;
    if (auto* img = button->gameObject()->getComponent<Image>()) img->sprite = sprite;
}

}  // namespace

int MenuManager::storedGun() {
    int gun = Prefs::getInt(keys::gun);
    if (validGun(gun)) return gun;
    // The equip rule has already equipped the Revolver for such a value: say so in the store too.
    Log::warnOnce("menu-gun", "stored gun " + std::to_string(gun) + " is not a gun number (0-3); the Revolver is used");
    Prefs::setInt(keys::gun, static_cast<int>(GunIndex::Revolver));
    return static_cast<int>(GunIndex::Revolver);
}

// Gun 0 has no price entry, so gun 1 reads entry 0 and gun 3 entry 2. The gun number in the log
// key gives each gun its own single warning.
bool MenuManager::gunPriceOf(int gun, int& price) const {
    if (gun >= 1 && gun <= static_cast<int>(WeaponUnLockPrice.size())) {
        price = WeaponUnLockPrice[static_cast<size_t>(gun - 1)];
        return true;
    }
    Log::warnOnce("menu-gun-price-" + std::to_string(gun),
                  "gun shop: no price for gun " + std::to_string(gun) + "; it cannot be bought");
    return false;
}

// Returns the first gun whose picture is active, or -1, which validGun refuses. GunSelection
// leaves at most one picture active, so the display doubles as the record of the chosen gun.
int MenuManager::displayedGun() const {
    for (size_t i = 0; i < GunsPics.size(); ++i)
        if (GunsPics[i] && GunsPics[i]->gameObject()->activeSelf()) return static_cast<int>(i);
    return -1;
}

// Shows one gun and sets its button, price and stat bars from the stored state. It changes no
// stored value, so it can be called again to redraw.
void MenuManager::GunSelection(int gun) {
    if (!validGun(gun)) {
        Log::warnOnce("menu-gun-selection", "gun shop: no gun " + std::to_string(gun) + " to show");
        return;
    }
    for (size_t i = 0; i < GunsPics.size(); ++i) {
        if (GunsPics[i]) GunsPics[i]->gameObject()->setActive(false);
        if (i < GunsChangeButtons.size()) setSprite(GunsChangeButtons[i], normalButtonSprite);
    }
    auto g = static_cast<size_t>(gun);
    if (g < GunsChangeButtons.size()) setSprite(GunsChangeButtons[g], selectedGunImage);
    if (g < GunsPics.size() && GunsPics[g]) GunsPics[g]->gameObject()->setActive(true);

    auto look = [this](int which) {
        if (which < static_cast<int>(BuyEquipEquiped.size()))
            setSprite(SelectWeaponBtn, BuyEquipEquiped[static_cast<size_t>(which)]);
    };
    auto price = [this](const std::string& s) {
        if (gunPrice) gunPrice->text = s;
    };
    int state = Prefs::getInt(kGunKeys[g]);
    int p = 0;
    if (gun == static_cast<int>(GunIndex::Revolver) || state != 0) {
        // State 0 gets here only for the Revolver, which is not sold, and shows as equipped.
        look(state == 1 ? kEquip : kEquipped);
        price(noPrice());
    } else {
        look(kBuy);
        price(gunPriceOf(gun, p) ? std::to_string(p) : noPrice());
    }

    // A sixth or later bar repeats the fifth figure instead of reading past the row.
    for (size_t k = 0; k < GunSlider.size(); ++k)
        if (GunSlider[k]) GunSlider[k]->fillAmount = kGunStats[g][k < 5 ? k : 4];
}

// One button for two acts, chosen by the state of the gun on display: for a gun that is sold, 0
// buys it, 1 equips it and 2 does nothing. Buying moves the state from 0 to 1 only, so equipping
// takes a second press.
void MenuManager::BuYorEquipGun() {
    int g = displayedGun();
    if (!validGun(g)) return;
    int state = Prefs::getInt(kGunKeys[static_cast<size_t>(g)]);
    if (g == static_cast<int>(GunIndex::Revolver)) {
        if (state == 1) equipGun(g);
        return;
    }
    if (state == 1) {
        equipGun(g);
        return;
    }
    if (state != 0) return;  // equipped already
    int price = 0;
    if (!gunPriceOf(g, price)) return;
    int coins = Prefs::getInt(keys::Score);
    if (coins < price) {
        if (notEnoughCash) notEnoughCash->setActive(true);
        return;
    }
    // Bought, not equipped.
    Prefs::setInt(kGunKeys[static_cast<size_t>(g)], 1);
    if (kEquip < static_cast<int>(BuyEquipEquiped.size())) setSprite(SelectWeaponBtn, BuyEquipEquiped[kEquip]);
    int left = addToBalance(coins, -static_cast<long long>(price));
    Prefs::setInt(keys::Score, left);
    for (Ref<Text>* t : {&scoreText, &cashTextWeaponSelect})
        if (*t) (*t)->text = std::to_string(left);
    if (gunPrice) gunPrice->text = noPrice();
}

// The order matters: the new number is stored first, because CheckGunEquipped reads it, and the
// old 2 drops to 1 before the new one is set. From CQ16 to Sniper, CQ16 goes from 2 to 1 and
// Sniper from 1 to 2. The redraw comes last to show the new states.
void MenuManager::equipGun(int gun) {
    Prefs::setInt(keys::gun, gun);
    UnequipAll();
    CheckGunEquipped();
    GunSelection(Prefs::getInt(keys::gun));
}

// A stored number outside 1 to 3 equips the Revolver. Ownership is not tested here; BuYorEquipGun
// calls equipGun only for a gun in state 1.
void MenuManager::CheckGunEquipped() {
    switch (Prefs::getInt(keys::gun)) {
        case 1: Prefs::setInt(keys::CQ16, 2); break;
        case 2: Prefs::setInt(keys::Carbine, 2); break;
        case 3: Prefs::setInt(keys::Sniper, 2); break;
        default: Prefs::setInt(keys::Revolver, 2); break;
    }
}

void MenuManager::UnequipAll() {
    for (const char* key : kGunKeys)
        if (Prefs::getInt(key) == 2) Prefs::setInt(key, 1);
}

// Shows the alert if at least one unowned gun is affordable, a price equal to the balance
// included, and stops at the first. It never hides the alert.
void MenuManager::BuyNewGunAlertShow() {
    int coins = Prefs::getInt(keys::Score);
    for (int g = 1; g < kGunCount; ++g) {
        int price = 0;
        if (Prefs::getInt(kGunKeys[static_cast<size_t>(g)]) == 0 && gunPriceOf(g, price) && price <= coins) {
            if (newGunToBuy) newGunToBuy->setActive(true);
            return;
        }
    }
}

}  // namespace rs
