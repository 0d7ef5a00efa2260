// The cannon shop page of the menu: 20 cannons, cannon 0 owned from the start, the others bought
// with gems. A cannon's ownership entry is keyed by its button's object name.
#include "core/balance.h"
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

constexpr int kCannons = 20;
enum CanonLook { kNotSelected = 0, kSelected = 1, kLocked = 2 };

bool validCannon(int cannon) { return cannon >= 0 && cannon < kCannons; }

Image* imageOf(const Ref<Button>& button) { return button ? button->gameObject()->getComponent<Image>() : nullptr; }

// The ownership entry of a button named X holds "X1"; any other value, an unset one included,
// counts as not owned.
std::string ownedValue(const std::string& buttonName) { return buttonName + "1"; }

}  // namespace

// The result is always 0 to 19. A bad stored value is also overwritten with 0, so later readers of
// the key see the same cannon.
int MenuManager::storedCannon() {
    int cannon = Prefs::getInt(keys::canonTex);
    if (validCannon(cannon)) return cannon;
    // Cannon 0 is the one every player owns; the cannon level dresses itself by this key too.
    Log::warnOnce("menu-canonTex",
                  "stored canonTex " + std::to_string(cannon) + " is not a cannon number (0-19); cannon 0 is selected");
    Prefs::setInt(keys::canonTex, 0);
    return 0;
}

// Prices start at cannon 1, so cannon 3 reads entry 2. On false, price is left untouched and the
// caller must not sell.
bool MenuManager::cannonPriceOf(int cannon, int& price) const {
    if (cannon >= 1 && cannon <= static_cast<int>(CanonUnlockPrice.size())) {
        price = CanonUnlockPrice[static_cast<size_t>(cannon - 1)];
        return true;
    }
    Log::warnOnce("menu-cannon-price-" + std::to_string(cannon),
                  "cannon shop: no price for cannon " + std::to_string(cannon) + "; it cannot be bought");
    return false;
}

// Locked is judged by the sprite on the cannon's button, not by the store. So markCannonButtons
// has to run before the first CanonSelect, or an unowned cannon may show as open.
bool MenuManager::cannonLooksLocked(int cannon) const {
    Image* img = cannon >= 0 && cannon < static_cast<int>(CannonsTextures.size())
                     ? imageOf(CannonsTextures[static_cast<size_t>(cannon)])
                     : nullptr;
    return img && !CanonLockedUnlocked.empty() && img->sprite == CanonLockedUnlocked[0];
}

void MenuManager::setCannonButtonLook(int cannon, bool unlocked) {
    size_t look = unlocked ? 1 : 0;
    if (cannon < 0 || cannon >= static_cast<int>(CannonsTextures.size()) || look >= CanonLockedUnlocked.size()) return;
    if (Image* img = imageOf(CannonsTextures[static_cast<size_t>(cannon)])) img->sprite = CanonLockedUnlocked[look];
}

void MenuManager::markCannonButtons() {
    // Button 0 keeps the look the scene gives it; so does every owned cannon.
    for (size_t i = 1; i < CannonsTextures.size(); ++i) {
        if (!CannonsTextures[i]) continue;
        const std::string& name = CannonsTextures[i]->gameObject()->name;
        if (Prefs::getString(name) != ownedValue(name)) setCannonButtonLook(static_cast<int>(i), false);
    }
}

// Puts a cannon on display without choosing it: nothing is stored. The lock image set here is what
// BuyNewCanonAndSelect later reads to decide between selling and selecting.
void MenuManager::CanonSelect(int canonNumber) {
    if (!validCannon(canonNumber) || canonNumber >= static_cast<int>(CanonImages.size())) {
        Log::warnOnce("menu-cannon-select", "cannon shop: no cannon " + std::to_string(canonNumber) + " to show");
        return;
    }
    if (canonImage) canonImage->sprite = CanonImages[static_cast<size_t>(canonNumber)];
    if (cannonLooksLocked(canonNumber)) {
        if (lockImage) lockImage->setActive(true);
        if (Image* img = imageOf(canonSelected); img && kLocked < static_cast<int>(SelectIamges.size()))
            img->sprite = SelectIamges[kLocked];
        int price = 0;
        if (canonPriceText)
            canonPriceText->text =
                canonNumber >= 1 && cannonPriceOf(canonNumber, price) ? std::to_string(price) : noPrice();
    } else {
        if (lockImage) lockImage->setActive(false);
        if (canonPriceText) canonPriceText->text = noPrice();
    }
}

// Writes the same button sprite as the locked branch of CanonSelect, so of the two calls the later
// one decides what is seen.
void MenuManager::SelectBtnCanon(int canonBtn) {
    if (!validCannon(canonBtn)) return;
    if (Prefs::getInt(keys::canonTex) == canonBtn)
        CanonSelectedOrNot();
    else
        CanNontSelected();
}

// Works on the cannon on display, found by comparing its sprite with CanonImages. The first match
// wins, so two cannons sharing a sprite would both act as the lower number.
void MenuManager::BuyNewCanonAndSelect() {
    int k = -1;
    for (int i = 0; i < kCannons && i < static_cast<int>(CanonImages.size()); ++i)
        if (canonImage && canonImage->sprite == CanonImages[static_cast<size_t>(i)]) {
            k = i;
            break;
        }
    if (k < 0) return;
    if (k == 0) {
        setCannonButtonLook(0, true);
        Prefs::setInt(keys::canonTex, 0);
        if (lockImage) lockImage->setActive(false);
        CanonSelectedOrNot();
        return;
    }
    if (lockImage && lockImage->activeSelf()) {
        int price = 0;
        // The price and the gems are checked before EquipCannon, which does not compare the two
        // itself.
        if (!cannonPriceOf(k, price)) return;
        if (Prefs::getInt(keys::Gems) < price) {
            if (notEnoughGems) notEnoughGems->setActive(true);
            return;
        }
        EquipCannon(k);
    } else {
        SelectCannon(k);
    }
}

// Makes the cannon the stored choice, opens its look and writes its ownership entry. It also
// serves cannons already owned, for which the entry is written again unchanged.
void MenuManager::SelectCannon(int cannon) {
    if (!validCannon(cannon)) return;
    setCannonButtonLook(cannon, true);
    Prefs::setInt(keys::canonTex, cannon);
    if (lockImage) lockImage->setActive(false);
    if (canonPriceText) canonPriceText->text = noPrice();
    CanonSelectedOrNot();
    if (cannon < static_cast<int>(CannonsTextures.size()) && CannonsTextures[static_cast<size_t>(cannon)]) {
        const std::string& name = CannonsTextures[static_cast<size_t>(cannon)]->gameObject()->name;
        Prefs::setString(name, ownedValue(name));
    }
}

// Selects first, then charges. SelectCannon hides the lock image, so a second press takes the
// select branch and is not charged again. With 500 gems and a price of 200, 300 are stored and
// shown in both texts.
void MenuManager::EquipCannon(int cannon) {
    SelectCannon(cannon);
    int price = 0;
    if (cannon < 1 || cannon >= kCannons || !cannonPriceOf(cannon, price)) return;
    // Widened before the minus, so negating cannot overflow an int.
    int left = addToBalance(Prefs::getInt(keys::Gems), -static_cast<long long>(price));
    Prefs::setInt(keys::Gems, left);
    for (Ref<Text>* t : {&gemsText, &gemsTextCannonSelect})
        if (*t) (*t)->text = std::to_string(left);
}

void MenuManager::CanonSelectedOrNot() {
    if (Image* img = imageOf(canonSelected); img && kSelected < static_cast<int>(SelectIamges.size()))
        img->sprite = SelectIamges[kSelected];
}

void MenuManager::CanNontSelected() {
    if (Image* img = imageOf(canonSelected); img && !SelectIamges.empty()) img->sprite = SelectIamges[kNotSelected];
}

// A step is a quarter of the bar, so four steps cross it from end to end.
void MenuManager::CannonSelectionLeftArrow() {
    if (CannonSelectionScrollBar && CannonSelectionScrollBar->value >= 0.f)
        CannonSelectionScrollBar->setValue(CannonSelectionScrollBar->value - 0.25f);
}

void MenuManager::CannonSelectionRightArrow() {
    if (CannonSelectionScrollBar && CannonSelectionScrollBar->value < 1.f)
        CannonSelectionScrollBar->setValue(CannonSelectionScrollBar->value + 0.25f);
}

// The 0.05 margins count a nearly reached end as the end: 0.97 hides the right arrow, 0.03 the
// left, and 0.5 shows both.
void MenuManager::EnableOrDisableCannonSelectionLeftRightArrow() {
    if (!CannonSelectionScrollBar) return;
    float v = CannonSelectionScrollBar->value;
    bool right = v <= 0.95f, left = v > 0.05f;
    if (CannonRightArrowButton) CannonRightArrowButton->setActive(right);
    if (CannonLeftArrowButton) CannonLeftArrowButton->setActive(left);
}

}  // namespace rs
