/*
 * Drives the main menu from state kept in Prefs. start() acts on a pending screen jump, then
 * brings the stored settings, unlock counts and shop choices into shape. The way into a level runs
 * from SelectGameMode(), which sets CurrentGameMode, through CheckLevelStatus(), which enables
 * that mode's buttons, to PlayLevel(), which stores the choice and calls Play(). Play() shows the
 * loading panel, update() fills the bar while that panel is active, and LoadingScreen() waits for
 * the bar before it loads the scene. The ad methods stand beside this path and depend on
 * AdsManager and the remote switches, either of which may be absent.
 */
#include "menu/menu_manager.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/balance.h"
#include "core/content.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene_load.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "menu/store_link.h"

namespace rs {

Ref<MenuManager> MenuManager::instance;

namespace {

constexpr const char* kNoAdAvailable = "no ad available";

// The remote switches read as off until a fetch fills them (or with no controller at all).
const FirebaseManager* remote() { return FirebaseManager::Instance.get(); }
bool menuAds() { return remote() && remote()->MenuAds; }
bool adaptiveBanner() { return remote() && remote()->isAdaptiveBanner; }
bool newAdaptiveBanner() { return remote() && remote()->NewAdaptiveBannerF; }

// Takes an unset reference as nothing to do, so callers can switch optional panels without testing
// each one.
void show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

// The menu's names of the modes it offers.
struct ModeRow {
    const char* name;
    GameModes mode;
};
// SelectGameMode() compares its argument with these strings exactly, and SceneJumpCheck() passes
// the same literals, so a changed name has to change in both places. A mode without a row here is
// ignored by CheckLevelStatus() and PlayLevel().
constexpr ModeRow kModes[] = {
    {"CannonMode", GameModes::Cannon},
    {"IndoorMode", GameModes::IndoorShooting},
    {"TournamentMode", GameModes::TournamentShooting},
};

// The mode's row, none for a mode the menu does not offer.
const PlayMode* offered(GameModes mode) {
    for (const auto& row : kModes)
        if (row.mode == mode) return &playMode(mode);
    return nullptr;
}

bool isShootingMode(GameModes m) { return m == GameModes::IndoorShooting || m == GameModes::TournamentShooting; }

}  // namespace

void MenuManager::start() {
    registerRewardReceiver(this, this);
    // 1. Banners of the menu.
    if (auto* ads = AdsManager::Instance.get()) {
        // The menu starts with the adaptive banner alone: the medium and Facebook ones may still
        // be up from the exit or settings panel.
        ads->ShowAdaptiveBanner();
        ads->HideMediumRectBanner();
        if (ads->isFbBannerShowing) ads->HideFacebookBanner();
    }
    // 2. A level may have left the time speed at 0.
    instance = this;
    Time::setTimeScale(1.f);
    // 3.-4.
    show(loadingPanel, false);
    showBalances();
    // 5.-6. The screen the level asked for.
    Prefs::setInt(keys::OpenSceneNumber, 0);
    // Has to be read before SceneJumpCheck() runs, since that call sets the key back to 0. The
    // field keeps the number after the key is cleared.
    sceneNumber = Prefs::getInt(keys::SceneJump);
    SceneJumpCheck(sceneNumber);
    // 7. First-run settings and the first two clamps.
    applyFirstRunSettings();
    for (GameModes m : {GameModes::Cannon, GameModes::IndoorShooting})
        clampUnlockCount(playMode(m).unlockKey, playMode(m).levels);
    // 8. Cannon shop.
    int cannon = storedCannon();
    // The picture changes only if CanonImages has an entry for this number; a shorter list leaves
    // the current sprite in place.
    if (canonImage && cannon < static_cast<int>(CanonImages.size()))
        canonImage->sprite = CanonImages[static_cast<size_t>(cannon)];
    SelectBtnCanon(cannon);
    markCannonButtons();
    // 9. Gun shop.
    CheckGunEquipped();
    GunSelection(storedGun());
    // 10. First run of the shooting modes and the last clamp.
    applyRangeFirstRun();
    applyTournamentFirstRun();
    clampUnlockCount(playMode(GameModes::TournamentShooting).unlockKey, playMode(GameModes::TournamentShooting).levels);
}

// The loading bar moves only while loadingPanel is active, so showing the panel in Play() is what
// sets it going, and hiding the panel would leave LoadingScreen() waiting. Real time matters
// because a level can leave the time scale at 0.
void MenuManager::update() {
    // 1. The loading bar fills in 3 s of real time, also at time speed 0.
    if (loadingPanel && loadingPanel->activeSelf() && loadingBar && loadingBar->fillAmount <= 1.f)
        loadingBar->fillAmount += Time::unscaledDeltaTime() / 3.f;
    // 2.-4.
    showBalances();
    if (Input::getKeyDown("Escape")) ShowExitPanel();  // the device's back key
    EnableOrDisableLeftRightArrow();
}

void MenuManager::onDestroy() {
    // Another menu may have put itself into instance by the time this one is destroyed, so the
    // reference is cleared only if it still points here.
    if (instance.get() == this) instance.reset();
}

// Runs in start() and again in every update(), which is why GiveFreeCash() and GiveFreeGems() only
// write the stored balance: the labels follow on a later frame. Each balance has two labels, and
// either may be unset.
void MenuManager::showBalances() {
    std::string coins = std::to_string(Prefs::getInt(keys::Score));
    std::string gems = std::to_string(Prefs::getInt(keys::Gems));
    for (Ref<Text>* t : {&cashTextWeaponSelect, &scoreText})
        if (*t) (*t)->text = coins;
    for (Ref<Text>* t : {&gemsText, &gemsTextCannonSelect})
        if (*t) (*t)->text = gems;
}

// Jumps 1, 2 and 3 open the level list of the cannon, indoor and tournament modes, and 5 opens the
// menu panel. Any other number, including the 0 that means no jump is pending, changes nothing
// beyond hiding the mode selection.
void MenuManager::SceneJumpCheck(int sceneNr) {
    show(ModeSelectionPanel, false);
    // The level selection takes the screen, as it does from the mode selection: the menu panel
    // goes, or it would show through the page with its buttons looking live.
    auto openLevelSelection = [this] {
        show(MenuPanel, false);
        show(LevelSelectionPanel, true);
    };
    switch (sceneNr) {
        case 1:
            openLevelSelection();
            SelectGameMode("CannonMode");
            break;
        case 2:
            openLevelSelection();
            BuyNewGunAlertShow();
            SelectGameMode("IndoorMode");
            break;
        case 3:
            openLevelSelection();
            BuyNewGunAlertShow();
            SelectGameMode("TournamentMode");
            break;
        case 5: show(MenuPanel, true); break;
        default: break;
    }
    // A jump is used up once: without this reset the next start() would open the same page again.
    Prefs::setInt(keys::SceneJump, 0);
}

void MenuManager::SelectGameMode(const std::string& GameMode) {
    const ModeRow* row = nullptr;
    for (const auto& r : kModes)
        if (GameMode == r.name) row = &r;
    // An unknown name leaves before anything is changed, so the earlier mode, header and lists
    // stay as they were.
    if (!row) return;

    CurrentGameMode = row->mode;
    bool cannon = row->mode == GameModes::Cannon;
    if (Header) {
        switch (row->mode) {
            case GameModes::Cannon: Header->sprite = CannonHeader; break;
            case GameModes::IndoorShooting: Header->sprite = IndoorHeader; break;
            default: Header->sprite = TournamentHeader; break;
        }
    }
    // Reads CurrentGameMode to pick the key and the button list, so it has to come after the
    // assignment above.
    CheckLevelStatus();
    show(Cannonbutton, cannon);
    if (CannonScrollBar)
        if (GameObject* list = CannonScrollBar->gameObject()->parent()) list->setActive(cannon);
    // Indoor and tournament share this list, so it is shown for both and hidden only for the
    // cannon mode.
    if (ShootingRangeScrollBar)
        if (GameObject* list = ShootingRangeScrollBar->gameObject()->parent()) list->setActive(!cannon);

    // Open the shown list near the highest unlocked level; an unusual count leaves it be.
    const PlayMode& mode = playMode(row->mode);
    // With a count of 14 the cannon list opens at 0.5, while the shorter range list already goes
    // to 1, provided the mode has at least 14 levels. A count above mode.levels moves neither
    // scrollbar.
    int u = Prefs::getInt(mode.unlockKey);
    if (cannon && CannonScrollBar) {
        if (u <= 10)
            CannonScrollBar->setValue(0.f);
        else if (u <= 20)
            CannonScrollBar->setValue(0.5f);
        else if (u <= mode.levels)
            CannonScrollBar->setValue(1.f);
    } else if (!cannon && ShootingRangeScrollBar) {
        if (u <= 10)
            ShootingRangeScrollBar->setValue(0.f);
        else if (u <= mode.levels)
            ShootingRangeScrollBar->setValue(1.f);
    }
}

void MenuManager::OpenLevelSelection() {
    show(ModeSelectionPanel, false);
    show(LevelSelectionPanel, true);
}

void MenuManager::CheckLevelStatus() {
    const PlayMode* mode = offered(CurrentGameMode);
    if (!mode) return;
    const char* unlockKey = mode->unlockKey;
    // Entry i is level i + 1, so an unlock count of 3 enables entries 1 and 2 (levels 2 and 3) and
    // disables the rest. The index is cast to a signed type for the comparison: against an
    // unsigned one a negative count would turn into a huge number and unlock everything.
    auto& buttons = CurrentGameMode == GameModes::Cannon ? LevelButtons : LevelShootingButtons;
    // Level 1 is always playable: its button is never changed.
    for (size_t i = 1; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->interactable = static_cast<long long>(i) < Prefs::getInt(unlockKey);
}

void MenuManager::PlayLevel(int levelNumber) {
    const PlayMode* mode = offered(CurrentGameMode);
    if (!mode) return;
    // Only the range starts its score afresh here; the tournament's controller does it.
    if (CurrentGameMode == GameModes::IndoorShooting) Prefs::setInt(keys::playerScore, 0);
    // The level and its mode are stored before Play() starts the hand-over, so both are in place
    // by the time the new scene loads. start() sets OpenSceneNumber back to 0 when the menu
    // returns.
    Prefs::setInt(mode->levelKey, levelNumber);
    Prefs::setInt(keys::OpenSceneNumber, static_cast<int>(mode->mode));
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->LogCustomEvent(mode->eventMode, "Level_Start", Prefs::getInt(mode->levelKey));
    Play(mode->scene);
}

// The banner stays up during loading only if both the adaptive and the new adaptive switch are on;
// the other combinations end with the banner and its bar hidden. The panel is shown first because
// update() fills the bar only while it is active.
void MenuManager::Play(const std::string& sceneName) {
    show(loadingPanel, true);
    AdsManager* ads = AdsManager::Instance.get();
    if (adaptiveBanner()) {
        show(bannerAdBar, false);
        if (ads) ads->HideAdaptiveBanner();
        if (newAdaptiveBanner()) {
            show(bannerAdBar, true);
            if (ads) ads->ShowAdaptiveBanner();
        }
    } else {
        if (ads) ads->HideAdaptiveBanner();
        show(bannerAdBar, false);
    }
    startRoutine(LoadingScreen(sceneName));
}

Routine MenuManager::LoadingScreen(std::string level) {
    // The bar paces the hand-over: the level's load starts only once it is past 0.9 (2.7 s).
    WaitUntil barFilled = waitUntil([this] { return !loadingBar || loadingBar->fillAmount > 0.9f; });
    co_await barFilled;
    // The load begins here and not in Play(). Activation is held back at once, before the routine
    // next gives up control, and is then left to activateWhenReady().
    asyncOperation = Engine::current().scenes().loadAsync(level);
    asyncOperation->allowSceneActivation = false;
    co_await activateWhenReady(asyncOperation);
}

// The cannon list moves by a tenth per press, for example from 0.5 to 0.6, while the shorter range
// list jumps straight to its far end.
void MenuManager::RightArrow() {
    if (CurrentGameMode == GameModes::Cannon) {
        if (CannonScrollBar && CannonScrollBar->value < 1.f) CannonScrollBar->setValue(CannonScrollBar->value + 0.1f);
    } else if (isShootingMode(CurrentGameMode) && ShootingRangeScrollBar) {
        ShootingRangeScrollBar->setValue(1.f);
    }
}

void MenuManager::LeftArrow() {
    if (CurrentGameMode == GameModes::Cannon) {
        // Below 0.05 the list counts as being at its start, and a press does nothing.
        if (CannonScrollBar && CannonScrollBar->value >= 0.05f)
            CannonScrollBar->setValue(CannonScrollBar->value - 0.1f);
    } else if (isShootingMode(CurrentGameMode) && ShootingRangeScrollBar) {
        ShootingRangeScrollBar->setValue(0.f);
    }
}

// Called from update() each frame, so the buttons follow a dragged scrollbar as well as the arrow
// presses. At 0.5 both are enabled; at 0.97 only the left one is.
void MenuManager::EnableOrDisableLeftRightArrow() {
    if (!isShootingMode(CurrentGameMode) || !ShootingRangeScrollBar) return;
    float v = ShootingRangeScrollBar->value;
    auto set = [this](bool right, bool left) {
        if (RightArrowButton) RightArrowButton->interactable = right;
        if (LeftArrowButton) LeftArrowButton->interactable = left;
    };
    // Between 0 and 0.05 (and above 1) the arrows keep their state.
    if (v <= 0.f)
        set(true, false);
    else if (v >= 0.05f && v <= 0.95f)
        set(true, true);
    else if (v > 0.95f && v <= 1.f)
        set(false, true);
}

void MenuManager::ShowExitPanel() {
    show(exitPanel, true);
    showReact();
}

// Makes room for a larger banner. The plain banner is hidden if the adaptive switch is off;
// otherwise the adaptive one is shown or hidden by the new adaptive switch. The medium rectangle
// then goes up if it is loaded, with the Facebook banner as the fallback.
void MenuManager::showReact() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!adaptiveBanner()) {
        if (ads) ads->HideBanner();
    } else if (newAdaptiveBanner()) {
        show(bannerAdBar, true);
        if (ads) ads->ShowAdaptiveBanner();
    } else {
        show(bannerAdBar, false);
        if (ads) ads->HideAdaptiveBanner();
    }
    // Comes after the banner bar has been set, so the bar's state follows the switches even
    // without an ads manager.
    if (!ads) return;
    if (ads->isMediumBannerLoaded)
        ads->ShowMediumRectBanner();
    else
        ads->ShowFacebookBanner();
}

// The counterpart of showReact(): it brings the small banner back and takes down whichever large
// one was raised. With the adaptive switch on it shows the banner whatever the new adaptive switch
// says, so it also undoes the case where showReact() hid it.
void MenuManager::HideReact() {
    AdsManager* ads = AdsManager::Instance.get();
    if (adaptiveBanner()) {
        show(bannerAdBar, true);
        if (ads) ads->ShowAdaptiveBanner();
    } else if (ads) {
        ads->ShowBanner();
    }
    if (!ads) return;
    ads->HideMediumRectBanner();
    if (ads->isFbBannerShowing) ads->HideFacebookBanner();
}

// The front ends commit the store and stop once the quit is asked for.
void MenuManager::ExitGame() { Application::quit(); }

void MenuManager::RateUs() {
    const Content& c = Content::get();
    Application::openURL(storeLink(c.storeUrl, "/store/apps/details", c.packageId));
}

void MenuManager::MoreGames() {
    const Content& c = Content::get();
    Application::openURL(storeLink(c.storeUrl, "/store/apps/dev", c.developerId));
}

void MenuManager::GiveFreeCash(int cash) {
    Prefs::setInt(keys::Score, addToBalance(Prefs::getInt(keys::Score), cash));
    show(successfullyWatchAdPanelCoins, true);
}

void MenuManager::GiveFreeGems(int gems) {
    Prefs::setInt(keys::Gems, addToBalance(Prefs::getInt(keys::Gems), gems));
    show(successfullyWatchAdPanelGems, true);
}

// Only requests the video. The reward comes in through GiveFreeCash() or GiveFreeGems(), the
// overrides of the receiver interface that start() registers. The connection is tested first, so
// an offline player gets the connection panel and not the one for a missing ad.
void MenuManager::ShowRewardedVideoAd() {
    if (!AdsManager::isNetConnected) {
        show(internetNotConnected, true);
        return;
    }
    AdsManager* ads = AdsManager::Instance.get();
    // One loaded network is enough; which one plays is left to ShowRewardedAdPriority().
    if (ads && (ads->IsAdmobRewardedVideoLoaded() || ads->IsFacebookRewardedVideoLoaded() ||
                ads->IsUnityRewardedVideoLoaded())) {
        ads->ShowRewardedAdPriority();
        return;
    }
    Log::info(kNoAdAvailable);
    show(noAdAvailablePanel, true);
}

void MenuManager::InternetConnenctedCheck() {
    if (!AdsManager::isNetConnected) show(internetNotConnected, true);
}

void MenuManager::showadmob() {
    if (menuAds() && AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}

void MenuManager::ShowAdMobUnity() { showadmob(); }

void MenuManager::showadmobOnPlayButton() {
    // menuAds() is true only if the controller exists, so it must stay ahead of the remote()
    // dereference.
    if (menuAds() && remote()->PlayButtonAd && AdsManager::Instance) AdsManager::Instance->ShowInterstitialAdPriority();
}

// Prefers the interstitial meant for loading and falls back to the usual priority order if that
// one is not ready. Both need the MenuAds switch.
void MenuManager::showLoadingadmob() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!menuAds() || !ads) return;
    if (ads->IsAdmobInterstitialLoadedOnLoading())
        ads->ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitialOnLoading);
    else
        ads->ShowInterstitialAdPriority();
}

// Depends on its own switch alone, so it can show an ad with MenuAds off.
void MenuManager::BackButtonInterstitialAd() {
    if (remote() && remote()->Back_Button_Ad && AdsManager::Instance)
        AdsManager::Instance->ShowInterstitialAdPriority();
}

void MenuManager::ShowSeetingPanel() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    // The medium banner needs to be loaded and switched on remotely. If either fails it is hidden
    // and the adaptive banner is left as it was.
    if (ads->isMediumBannerLoaded && remote() && remote()->NewMediumRectBannerF) {
        ads->ShowMediumRectBanner();
        if (newAdaptiveBanner())
            ads->ShowAdaptiveBanner();
        else
            ads->HideAdaptiveBanner();
    } else {
        ads->HideMediumRectBanner();
    }
}

// Ends in the same state whichever branch ShowSeetingPanel() took: medium banner down, adaptive
// banner up.
void MenuManager::CloseSeetingPanel() {
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->HideMediumRectBanner();
        ads->ShowAdaptiveBanner();
    }
}

void MenuManager::bind(ClassBinder<MenuManager>& b) {
    // The strings are the names given to the binder, separate from the C++ identifiers, so
    // renaming a method does not rename its operation. Private methods such as Play() can be
    // listed because bind() is itself a member.
    b.instance(&instance)
        .op("SelectGameMode", &MenuManager::SelectGameMode)
        .op("OpenLevelSelection", &MenuManager::OpenLevelSelection)
        .op("CheckLevelStatus", &MenuManager::CheckLevelStatus)
        .op("PlayLevel", &MenuManager::PlayLevel)
        .op("RightArrow", &MenuManager::RightArrow)
        .op("LeftArrow", &MenuManager::LeftArrow)
        .op("EnableOrDisableLeftRightArrow", &MenuManager::EnableOrDisableLeftRightArrow)
        .op("ShowExitPanel", &MenuManager::ShowExitPanel)
        .op("ExitGame", &MenuManager::ExitGame)
        .op("showReact", &MenuManager::showReact)
        .op("HideReact", &MenuManager::HideReact)
        .op("RateUs", &MenuManager::RateUs)
        .op("MoreGames", &MenuManager::MoreGames)
        .op("GiveFreeCash", &MenuManager::GiveFreeCash)
        .op("GiveFreeGems", &MenuManager::GiveFreeGems)
        .op("ShowRewardedVideoAd", &MenuManager::ShowRewardedVideoAd)
        .op("InternetConnenctedCheck", &MenuManager::InternetConnenctedCheck)
        .op("showadmob", &MenuManager::showadmob)
        .op("showadmobOnPlayButton", &MenuManager::showadmobOnPlayButton)
        .op("showLoadingadmob", &MenuManager::showLoadingadmob)
        .op("ShowAdMobUnity", &MenuManager::ShowAdMobUnity)
        .op("BackButtonInterstitialAd", &MenuManager::BackButtonInterstitialAd)
        .op("ShowSeetingPanel", &MenuManager::ShowSeetingPanel)
        .op("CloseSeetingPanel", &MenuManager::CloseSeetingPanel)
        .op("SceneJumpCheck", &MenuManager::SceneJumpCheck)
        .op("Play", &MenuManager::Play)
        // Gun shop.
        .op("GunSelection", &MenuManager::GunSelection)
        .op("BuYorEquipGun", &MenuManager::BuYorEquipGun)
        .op("CheckGunEquipped", &MenuManager::CheckGunEquipped)
        .op("UnequipAll", &MenuManager::UnequipAll)
        .op("BuyNewGunAlertShow", &MenuManager::BuyNewGunAlertShow)
        // Cannon shop.
        .op("CanonSelect", &MenuManager::CanonSelect)
        .op("SelectBtnCanon", &MenuManager::SelectBtnCanon)
        .op("BuyNewCanonAndSelect", &MenuManager::BuyNewCanonAndSelect)
        .op("SelectCannon", &MenuManager::SelectCannon)
        .op("EquipCannon", &MenuManager::EquipCannon)
        .op("CanonSelectedOrNot", &MenuManager::CanonSelectedOrNot)
        .op("CanNontSelected", &MenuManager::CanNontSelected)
        .op("CannonSelectionLeftArrow", &MenuManager::CannonSelectionLeftArrow)
        .op("CannonSelectionRightArrow", &MenuManager::CannonSelectionRightArrow)
        .op("EnableOrDisableCannonSelectionLeftRightArrow", &MenuManager::EnableOrDisableCannonSelectionLeftRightArrow)
        .field("CurrentGameMode", &MenuManager::CurrentGameMode)
        .field("sceneNumber", &MenuManager::sceneNumber)
        .field("CannonHeader", &MenuManager::CannonHeader)
        .field("IndoorHeader", &MenuManager::IndoorHeader)
        .field("TournamentHeader", &MenuManager::TournamentHeader)
        .field("selectedGunImage", &MenuManager::selectedGunImage)
        .field("normalButtonSprite", &MenuManager::normalButtonSprite);
}

}  // namespace rs
