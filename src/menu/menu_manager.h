// The controller of "MainMenu": start-up of the saved state, mode and level selection, the way
// into a level behind the loading panel, the exit panel, links, the menu's rewards and ad
// requests, and the gun shop (gun_shop.cpp) and cannon shop (cannon_shop.cpp) pages.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/reward_receiver.h"
#include "core/enums.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"

namespace rs {

class MenuManager : public Behaviour, public MenuRewardReceiver {
public:
    static void bind(ClassBinder<MenuManager>& b);

    static Ref<MenuManager> instance;

    // Mode and level selection.
    GameModes CurrentGameMode = GameModes::Cannon;
    int sceneNumber = 0;
    Ref<Image> Header;
    std::string CannonHeader, IndoorHeader, TournamentHeader;  // sprites
    Ref<GameObject> Cannonbutton;
    Ref<Scrollbar> CannonScrollBar;         // its parent is the cannon level list
    Ref<Scrollbar> ShootingRangeScrollBar;  // its parent is the list range and tournament share
    Ref<Button> LeftArrowButton, RightArrowButton;
    std::vector<Ref<Button>> LevelButtons;          // 30 cannon levels; entry i starts level i + 1
    std::vector<Ref<Button>> LevelShootingButtons;  // 15 range / tournament levels
    Ref<GameObject> MenuPanel, ModeSelectionPanel, LevelSelectionPanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> loadingPanel;
    Ref<Image> loadingBar;
    Ref<GameObject> internetNotConnected, noAdAvailablePanel;
    Ref<GameObject> successfullyWatchAdPanelCoins, successfullyWatchAdPanelGems;
    Ref<GameObject> bannerAdBar;
    Ref<Text> scoreText, cashTextWeaponSelect, gemsText, gemsTextCannonSelect;
    std::shared_ptr<AsyncOperation> asyncOperation;

    // Gun shop.
    std::vector<Ref<Button>> GunsChangeButtons;  // by gun number
    std::vector<Ref<Image>> GunsPics;            // by gun number; the shown one is the gun on display
    std::vector<Ref<Image>> GunSlider;           // stat bars
    Ref<Button> SelectWeaponBtn;
    std::vector<std::string> BuyEquipEquiped;  // buy, equip, equipped
    Ref<Text> gunPrice;
    std::vector<int> WeaponUnLockPrice;  // CQ16, Carbine, Sniper
    std::string selectedGunImage, normalButtonSprite;
    Ref<GameObject> notEnoughCash, newGunToBuy;

    // Cannon shop.
    std::vector<Ref<Button>> CannonsTextures;      // by cannon number; object names are the ownership keys
    std::vector<std::string> CanonLockedUnlocked;  // locked, unlocked
    std::vector<std::string> CanonImages;          // by cannon number
    Ref<Image> canonImage;
    Ref<GameObject> lockImage;
    Ref<Button> canonSelected;
    std::vector<std::string> SelectIamges;  // not selected, selected, locked
    Ref<Text> canonPriceText;
    std::vector<int> CanonUnlockPrice;  // cannon k costs entry k - 1
    Ref<GameObject> notEnoughGems;
    Ref<Scrollbar> CannonSelectionScrollBar;
    Ref<GameObject> CannonLeftArrowButton, CannonRightArrowButton;

    void start() override;
    void update() override;
    void onDestroy() override;

    void SelectGameMode(const std::string& GameMode);
    void OpenLevelSelection();
    void CheckLevelStatus();
    void PlayLevel(int levelNumber);
    void RightArrow();
    void LeftArrow();
    void EnableOrDisableLeftRightArrow();
    void ShowExitPanel();
    void ExitGame();
    void showReact();
    void HideReact();
    void RateUs();
    void MoreGames();
    void GiveFreeCash(int cash) override;
    void GiveFreeGems(int gems) override;
    std::string rewardScene() const override { return "MainMenu"; }
    void ShowRewardedVideoAd();
    void InternetConnenctedCheck();
    void showadmob();
    void showadmobOnPlayButton();
    void showLoadingadmob();
    void ShowAdMobUnity();
    void BackButtonInterstitialAd();
    void ShowSeetingPanel();
    void CloseSeetingPanel();

    // Gun shop.
    void GunSelection(int gun);
    void BuYorEquipGun();
    void CheckGunEquipped();
    void UnequipAll();

    // Cannon shop.
    void CanonSelect(int canonNumber);
    void SelectBtnCanon(int canonBtn);
    void BuyNewCanonAndSelect();
    void CannonSelectionLeftArrow();
    void CannonSelectionRightArrow();
    void EnableOrDisableCannonSelectionLeftRightArrow();

private:
    void SceneJumpCheck(int sceneNr);
    void Play(const std::string& sceneName);
    Routine LoadingScreen(std::string level);
    void showBalances();

    void BuyNewGunAlertShow();
    void equipGun(int gun);
    int displayedGun() const;
    // The price of gun 1-3 / cannon 1-19, or false (logged once) when the list has none for it.
    bool gunPriceOf(int gun, int& price) const;
    bool cannonPriceOf(int cannon, int& price) const;
    // The stored gun number, brought back to the Revolver when out of range.
    int storedGun();

    void SelectCannon(int cannon);
    void EquipCannon(int cannon);
    void CanonSelectedOrNot();
    void CanNontSelected();
    void markCannonButtons();
    bool cannonLooksLocked(int cannon) const;
    void setCannonButtonLook(int cannon, bool unlocked);
    // The stored cannon number, brought back to cannon 0 when out of range.
    int storedCannon();
};

}  // namespace rs
