// "MainMenu": the menu panel, mode and level selection, the gun and cannon shops, the exit panel,
// notices, the settings panel and the loading screen, all wired to the MenuManager.
#include <array>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "core/content.h"
#include "core/enums.h"
#include "core/play_mode.h"
#include "engine/look.h"
#include "engine/scene.h"
#include "menu/menu_manager.h"
#include "menu/on_level_select_game.h"
#include "menu/price_tag.h"
#include "menu/selected_cannon_frame.h"
#include "scenes/banner_room.h"
#include "scenes/level_panels.h"
#include "scenes/menu_ad_parts.h"
#include "scenes/reward_button.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/settings_panel.h"

namespace rs {

namespace {

// Positions are measured from the centre of the screen, so a full page runs from -960 to 960
// across and from -540 to 540 up.
constexpr glm::vec2 kScreen{1920.f, 1080.f};
// The pages share this spot for Back, near the top left corner: a 120 square button here spans x
// -880 to -760 and y 400 to 520.
constexpr glm::vec2 kBackPos{-820.f, 460.f};
constexpr Color kClear{0.f, 0.f, 0.f, 0.f};

// A listener that reaches the menu only while it lives.
template <class F>
std::function<void()> on(MenuManager* menu, F f) {
    // The Ref, not the raw pointer, goes into the listener. level_panels.h has a more general
    // template of this name whose handlers take a pointer; for a MenuManager* this one is the
    // closer match, so handlers here take a reference.
    Ref<MenuManager> ref(menu);
    return [ref, f] {
        if (ref) f(*ref);
    };
}

// An empty Ref is skipped, so handlers can switch panels without testing them first.
void setShown(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

// A full-screen page of the menu, hidden until opened; what it covers takes no presses.
GameObject* page(Scene& scene, GameObject* canvas, const std::string& name, bool active = false) {
    // The page is clear, so the menu background shows through it. Only the menu panel passes
    // `active` as true; the other pages wait to be opened.
    return parts::panel(scene, canvas,
                        {.name = name, .size = kScreen, .color = kClear, .active = active, .raycastTarget = true});
}

// The page the cannon shop was opened from: hidden while the shop is open, shown again by its Back.
using ShopReturn = std::shared_ptr<Ref<GameObject>>;

// Both ways into the cannon shop come through here, and both write to the one slot that the shop's
// Back reads. The shop is looked up by name at the press, because its page is built after the
// buttons that open it. It is hidden at that moment, so this relies on find reaching inactive
// objects.
void openCannonShop(MenuManager& mm, const Ref<GameObject>& from, const ShopReturn& back) {
    setShown(from, false);
    *back = from;
    if (GameObject* shop = mm.gameObject()->scene()->find("CannonShopPage")) shop->setActive(true);
}

// A coin or gem icon with its balance beside it.
Text* balance(Scene& scene, GameObject* parent, const std::string& name, const std::string& icon, glm::vec2 pos) {
    // The icon is named after its text, "GemsText" giving "GemsTextIcon", and the banner table
    // below finds the pair by those names. The icon is 64 wide and ends 32 right of `pos`; the
    // text box, 180 wide and centred at 130, starts at 40, so they don't touch.
    parts::image(scene, parent, {.name = name + "Icon", .pos = pos, .size = {64, 64}, .sprite = icon});
    return parts::text(
        scene, parent,
        {.name = name, .pos = pos + glm::vec2{130, 0}, .text = "0", .fontSize = parts::type::Body, .size = {180, 60}});
}

// A message panel with an Ok button that closes it.
GameObject* notice(Scene& scene, GameObject* canvas, const std::string& name, const std::string& message) {
    GameObject* p = parts::panel(scene, canvas,
                                 {.name = name, .size = {900, 420}, .sprite = "panel_notice", .raycastTarget = true});
    parts::text(scene, p,
                {.name = "Message", .pos = {0, 80}, .text = message, .fontSize = parts::type::Body, .size = {840, 80}});
    // The button holds its own panel by Ref and needs no menu, so one builder serves the warnings
    // and the reward messages alike.
    Ref<GameObject> self(p);
    parts::button(scene, p, {.name = "Ok", .pos = {0, -110}, .label = "OK", .sprite = "btn_ok"},
                  [self] { setShown(self, false); });
    return p;
}

// Level buttons in pages of ten (two rows of five), one page per viewport width.
glm::vec2 levelButtonPos(int index, float pageWidth, int pages) {
    // Buttons fill a page row by row. With index 17, 3 pages and a width of 1500, the page is 1,
    // the row 1 and the column 2. `index % 5` gives the column on any page because a page holds a
    // multiple of five.
    int pageNr = index / 10, row = (index % 10) / 5, col = index % 5;
    // The content is centred on 0, so the first term is its left edge and the second goes to the
    // middle of the page. For index 17 that is -2250 + 2250 = 0, and column 2 adds nothing, being
    // the middle one. Columns 0 to 4 lie at -560 to 560 from the page's middle.
    float x = -pageWidth * static_cast<float>(pages) * 0.5f + pageWidth * (static_cast<float>(pageNr) + 0.5f) +
              static_cast<float>(col - 2) * 280.f;
    // The two rows lie at y 120 and -120.
    return {x, 120.f - static_cast<float>(row) * 240.f};
}

void buildMenuPanel(Scene& scene, GameObject* canvas, MenuManager* m, const ShopReturn& shopReturn) {
    GameObject* p = page(scene, canvas, "MenuPanel", true);
    m->MenuPanel = p;
    parts::text(
        scene, p,
        {.name = "Title", .pos = {0, 360}, .text = "Ringshot", .fontSize = parts::type::Logo, .size = {600, 130}});
    m->scoreText = balance(scene, p, "ScoreText", "coin", {-820, 480});
    m->gemsText = balance(scene, p, "GemsText", "gem", {-480, 480});

    parts::button(scene, p,
                  {.name = "Play", .pos = {0, 130}, .label = "Play", .size = {440, 140}, .sprite = "btn_play"},
                  on(m, [](MenuManager& mm) {
                      // The pages change over before the ad call, so the mode page is already up
                      // whatever the ad does.
                      setShown(mm.MenuPanel, false);
                      setShown(mm.ModeSelectionPanel, true);
                      mm.showadmobOnPlayButton();
                  }));
    parts::button(
        scene, p,
        {.name = "GunShop", .pos = {-330, -80}, .label = "Gun Shop", .size = {400, 120}, .sprite = "btn_gun_shop"},
        on(m, [](MenuManager& mm) {
            setShown(mm.MenuPanel, false);
            // No return page is recorded here, unlike for the cannon shop, because the gun shop's
            // Back goes to the menu panel.
            if (GameObject* shop = mm.gameObject()->scene()->find("GunShopPage")) shop->setActive(true);
            mm.showadmob();
        }));
    parts::button(scene, p,
                  {.name = "CannonShop",
                   .pos = {330, -80},
                   .label = "Cannon Shop",
                   .size = {400, 120},
                   .sprite = "btn_cannon_shop"},
                  on(m, [shopReturn](MenuManager& mm) {
                      // The menu panel is handed over as the page to return to; openCannonShop
                      // does the hiding.
                      openCannonShop(mm, mm.MenuPanel, shopReturn);
                      mm.ShowAdMobUnity();
                  }));
    // The button's SetRewardAdType chooses the reward before the ad is asked for.
    auto rewarded = on(m, [](MenuManager& mm) { mm.ShowRewardedVideoAd(); });
    // Both reward buttons run the same handler. Looks aside, only the type given to rewardButton
    // tells coins from gems, so a new reward needs a type and not another handler.
    rewardButton(parts::button(scene, p,
                               {.name = "FreeCoins",
                                .pos = {-330, -260},
                                .label = "Free Coins",
                                .size = {400, 120},
                                .sprite = "btn_free_coins"},
                               rewarded),
                 RewardAdType::FixedCoins);
    rewardButton(parts::button(scene, p,
                               {.name = "FreeGems",
                                .pos = {330, -260},
                                .label = "Free Gems",
                                .size = {400, 120},
                                .sprite = "btn_free_gems"},
                               rewarded),
                 RewardAdType::FreeGems);
    parts::button(scene, p, {.name = "Settings", .pos = {860, 470}, .size = {110, 110}, .sprite = "btn_settings"},
                  on(m, [](MenuManager& mm) {
                      // The settings open over the menu panel, which stays shown, so closing them
                      // has no page to bring back.
                      if (GameObject* settings = mm.gameObject()->scene()->find("SettingsPanel"))
                          settings->setActive(true);
                      mm.ShowSeetingPanel();
                  }));
    // The small buttons' labels sit right of their pictures.
    parts::button(scene, p,
                  {.name = "RateUs",
                   .pos = {-770, -440},
                   .label = "Rate Us",
                   .size = {320, 90},
                   .sprite = "btn_rate_us",
                   .labelPos = {36, 0}},
                  on(m, [](MenuManager& mm) { mm.RateUs(); }));
    parts::button(scene, p,
                  {.name = "MoreGames",
                   .pos = {770, -440},
                   .label = "More Games",
                   .size = {320, 90},
                   .sprite = "btn_more_games",
                   .labelPos = {36, 0}},
                  on(m, [](MenuManager& mm) { mm.MoreGames(); }));
}

void buildModeSelectionPanel(Scene& scene, GameObject* canvas, MenuManager* m) {
    GameObject* p = page(scene, canvas, "ModeSelectionPanel");
    m->ModeSelectionPanel = p;
    parts::text(scene, p,
                {.name = "Title",
                 .pos = {0, 380},
                 .text = "Choose a mode",
                 .fontSize = parts::type::Title,
                 .size = {900, 100}});
    struct ModeDef {
        const char* name;
        const char* label;
        const char* sprite;
        float x;
    };
    // `name` serves twice, as the button's object name and as the mode string for SelectGameMode,
    // so it can't be changed for looks alone; `label` is what the player reads. At 500 wide and
    // 580 apart, the buttons leave gaps of 80.
    for (const ModeDef& d : {ModeDef{"CannonMode", "Cannon", "mode_cannon", -580.f},
                             ModeDef{"IndoorMode", "Shooting Range", "mode_range", 0.f},
                             ModeDef{"TournamentMode", "Tournament", "mode_tournament", 580.f}}) {
        std::string mode = d.name;
        parts::button(scene, p,
                      {.name = d.name, .pos = {d.x, 0}, .label = d.label, .size = {500, 320}, .sprite = d.sprite},
                      on(m, [mode](MenuManager& mm) {
                          // The mode is set first, because OpenLevelSelection is given none and
                          // the level page differs by mode.
                          mm.SelectGameMode(mode);
                          mm.OpenLevelSelection();
                      }));
    }
    parts::button(scene, p, {.name = "Back", .pos = kBackPos, .size = {120, 120}, .sprite = "btn_back"},
                  on(m, [](MenuManager& mm) {
                      setShown(mm.ModeSelectionPanel, false);
                      setShown(mm.MenuPanel, true);
                      mm.BackButtonInterstitialAd();
                  }));
}

struct LevelListDef {
    std::string name;
    std::string scrollbarName;
    std::string buttonPrefix;  // followed by the level number
    int levels = 0;
};

// A level list: ten buttons to a page, each starting its level; only level 1 starts unlocked.
parts::ScrollList levelList(Scene& scene, GameObject* parent, MenuManager* m, const LevelListDef& d,
                            std::vector<Ref<Button>>& buttons) {
    constexpr glm::vec2 kViewport{1500.f, 560.f};
    // The division rounds up, so a part-filled last page still gets its full width: 20 levels give
    // 2 pages, 21 give 3. Zero levels give no pages and no buttons.
    int pages = (d.levels + 9) / 10;
    // The content is a whole number of viewports wide, which is what lets levelButtonPos place a
    // page per viewport.
    parts::ScrollList list = parts::scrollList(scene, parent,
                                               {.name = d.name,
                                                .pos = {0, -30},
                                                .size = kViewport,
                                                .contentSize = {kViewport.x * static_cast<float>(pages), kViewport.y},
                                                .scrollbarName = d.scrollbarName});
    for (int i = 0; i < d.levels; ++i) {
        int level = i + 1;
        // Buttons are appended in level order, so entry i of the manager's list is level i + 1.
        // The list must be empty at the start for that to hold, as this adds to it and never
        // clears it. The handler captures the level number by value, since the loop variable is
        // gone by the time of a press.
        buttons.push_back(parts::button(scene, list.content,
                                        {.name = d.buttonPrefix + std::to_string(level),
                                         .pos = levelButtonPos(i, kViewport.x, pages),
                                         .label = std::to_string(level),
                                         .size = {220, 200},
                                         .sprite = "level_button",
                                         .interactable = i == 0,
                                         .fontSize = parts::type::Heading},
                                        on(m, [level](MenuManager& mm) { mm.PlayLevel(level); })));
    }
    return list;
}

void buildLevelSelectionPanel(Scene& scene, GameObject* canvas, MenuManager* m, const ShopReturn& shopReturn) {
    GameObject* p = page(scene, canvas, "LevelSelectionPanel");
    m->LevelSelectionPanel = p;
    // The header starts with the cannon look, matching the cannon list, which is the one left
    // visible below. The three sprite names that follow give the manager a header for each mode.
    m->Header =
        parts::image(scene, p, {.name = "Header", .pos = {0, 420}, .size = {900, 130}, .sprite = "header_cannon"});
    m->CannonHeader = "header_cannon";
    m->IndoorHeader = "header_range";
    m->TournamentHeader = "header_tournament";
    // A way to the cannon shop, shown only while cannon mode is chosen.
    m->Cannonbutton =
        parts::button(scene, p,
                      {.name = "Cannonbutton",
                       .pos = {780, 420},
                       .label = "Cannons",
                       .size = {240, 100},
                       .sprite = "btn_cannon_shop"},
                      on(m, [shopReturn](MenuManager& mm) { openCannonShop(mm, mm.LevelSelectionPanel, shopReturn); }))
            ->gameObject();

    // Both lists lie at the same place on the page, so only one of them may be shown at a time.
    // Each fills a button list of its own in the manager.
    parts::ScrollList cannon = levelList(scene, p, m,
                                         {.name = "CannonLevelList",
                                          .scrollbarName = "CannonScrollBar",
                                          .buttonPrefix = "CannonLevel",
                                          .levels = playMode(GameModes::Cannon).levels},
                                         m->LevelButtons);
    // One list serves the range and the tournament.
    static_assert(playMode(GameModes::IndoorShooting).levels == playMode(GameModes::TournamentShooting).levels);
    // The count is read from the range alone; the assertion above is what makes it right for the
    // tournament too. If the two modes ever differ in length, the build stops there and a third
    // list is needed.
    parts::ScrollList shooting = levelList(scene, p, m,
                                           {.name = "ShootingLevelList",
                                            .scrollbarName = "ShootingRangeScrollBar",
                                            .buttonPrefix = "ShootingLevel",
                                            .levels = playMode(GameModes::IndoorShooting).levels},
                                           m->LevelShootingButtons);
    m->CannonScrollBar = cannon.scrollbar;
    m->ShootingRangeScrollBar = shooting.scrollbar;
    // The page starts in its cannon state, in step with the header chosen above.
    shooting.list->setActive(false);

    m->LeftArrowButton = parts::button(
        scene, p, {.name = "LeftArrowButton", .pos = {-850, -30}, .size = {110, 170}, .sprite = "arrow_left"},
        on(m, [](MenuManager& mm) { mm.LeftArrow(); }));
    m->RightArrowButton = parts::button(
        scene, p, {.name = "RightArrowButton", .pos = {850, -30}, .size = {110, 170}, .sprite = "arrow_right"},
        on(m, [](MenuManager& mm) { mm.RightArrow(); }));
    parts::button(scene, p, {.name = "Back", .pos = kBackPos, .size = {120, 120}, .sprite = "btn_back"},
                  on(m, [](MenuManager& mm) {
                      // The menu panel is hidden as well, so the mode page ends up alone whichever
                      // of the two was showing.
                      setShown(mm.LevelSelectionPanel, false);
                      setShown(mm.MenuPanel, false);
                      setShown(mm.ModeSelectionPanel, true);
                      mm.BackButtonInterstitialAd();
                  }));

    auto* scroller = p->addComponent<OnLevelSelectGame>();
    // The shooting bar is entered twice, for the range and for the tournament, because those modes
    // share one list.
    scroller->ScroolBars = {cannon.scrollbar, shooting.scrollbar, shooting.scrollbar};
}

void buildGunShopPage(Scene& scene, GameObject* canvas, MenuManager* m) {
    GameObject* p = setLook(page(scene, canvas, "GunShopPage"), LookKind::SlidingPanel);
    parts::text(
        scene, p,
        {.name = "Title", .pos = {0, 460}, .text = "Gun Shop", .fontSize = parts::type::Title, .size = {700, 100}});
    m->cashTextWeaponSelect = balance(scene, p, "CashText", "coin", {600, 460});

    struct GunDef {
        const char* name;
        const char* sprite;
    };
    // A gun's place in this table is its index in the pictures, in the buttons and in
    // GunSelection. A larger kGunCount needs new rows here: missing ones would be filled with null
    // names, and building a std::string from null is undefined. Too many rows fail to compile.
    constexpr std::array<GunDef, kGunCount> guns = {
        GunDef{"Revolver", "gun_revolver"}, {"CQ16", "gun_cq16"}, {"Carbine", "gun_carbine"}, {"Sniper", "gun_sniper"}};
    // These two looks are set before the loop because the gun buttons take `normalButtonSprite`
    // from the manager as they are made.
    m->selectedGunImage = "btn_gun_selected";
    m->normalButtonSprite = "btn_gun_normal";
    for (int g = 0; g < kGunCount; ++g) {
        const GunDef& d = guns[static_cast<size_t>(g)];
        // The pictures are stacked at one spot and start hidden, so choosing a gun means showing
        // one of them and hiding the others.
        m->GunsPics.push_back(parts::image(scene, p,
                                           {.name = std::string(d.name) + "Pic",
                                            .pos = {-360, 80},
                                            .size = {900, 420},
                                            .sprite = d.sprite,
                                            .active = false}));
        // The four buttons lie at x -600, -200, 200 and 600; being 360 wide, they leave gaps of
        // 40.
        m->GunsChangeButtons.push_back(parts::button(scene, p,
                                                     {.name = std::string(d.name) + "Button",
                                                      .pos = {-600.f + 400.f * static_cast<float>(g), -380},
                                                      .label = d.name,
                                                      .size = {360, 120},
                                                      .sprite = m->normalButtonSprite},
                                                     on(m, [g](MenuManager& mm) { mm.GunSelection(g); })));
    }
    // The order of the captions fixes the order of `GunSlider`: bar 0 is damage and bar 4
    // mobility. Reordering them changes which figure a bar stands for.
    constexpr std::array<const char*, 5> captions = {"Damage", "Fire Rate", "Accuracy", "Range", "Mobility"};
    for (size_t k = 0; k < captions.size(); ++k) {
        // Caption and bar share this height, going down from 280 in steps of 70 to 0.
        float y = 280.f - 70.f * static_cast<float>(k);
        parts::text(scene, p,
                    {.name = std::string("Caption") + std::to_string(k + 1),
                     .pos = {400, y},
                     .text = captions[k],
                     .fontSize = parts::type::Caption,
                     .size = {220, 50}});
        m->GunSlider.push_back(parts::image(scene, p,
                                            {.name = "Stat" + std::to_string(k + 1),
                                             .pos = {700, y},
                                             .size = {340, 32},
                                             .sprite = "stat_bar",
                                             .filled = true}));
    }
    // The order matters, as the manager picks a look by its place: buy, equip, equipped. The
    // button below starts with the first.
    m->BuyEquipEquiped = {"btn_buy", "btn_equip", "btn_equipped"};
    // The price on a plain plate with its coin, both only while there is a price to show.
    GameObject* plate = parts::panel(scene, p,
                                     {.name = "GunPricePlate",
                                      .pos = {560, -90},
                                      .size = {300, 76},
                                      .color = {0.06f, 0.08f, 0.14f, 0.8f},
                                      .active = true});
    // The coin is a child of the plate, so its position is relative to it and it disappears along
    // with it.
    parts::image(scene, plate, {.name = "GunPriceIcon", .pos = {-95, 0}, .size = {56, 56}, .sprite = "coin"});
    // The price is a child of the page, not of the plate, so hiding the plate doesn't take the
    // text and its tag down too. It still lies on the plate: the text spans x 500 to 700, the
    // plate 410 to 710. It starts blank, as no gun is chosen yet.
    m->gunPrice = parts::text(
        scene, p,
        {.name = "GunPrice", .pos = {600, -90}, .text = " ", .fontSize = parts::type::Body, .size = {200, 60}});
    m->gunPrice->gameObject()->addComponent<PriceTag>()->companion = plate;
    m->SelectWeaponBtn = parts::button(
        scene, p, {.name = "SelectWeaponBtn", .pos = {560, -200}, .size = {380, 110}, .sprite = "btn_buy"},
        on(m, [](MenuManager& mm) { mm.BuYorEquipGun(); }));
    m->WeaponUnLockPrice = Content::get().gunPrices;

    // The manager gets no pointer to this page, so the Back handler keeps a Ref of its own.
    Ref<GameObject> self(p);
    parts::button(scene, p, {.name = "Back", .pos = kBackPos, .size = {120, 120}, .sprite = "btn_back"},
                  on(m, [self](MenuManager& mm) {
                      setShown(self, false);
                      setShown(mm.MenuPanel, true);
                      mm.BackButtonInterstitialAd();
                  }));
}

void buildCannonShopPage(Scene& scene, GameObject* canvas, MenuManager* m, const ShopReturn& shopReturn) {
    // This one count sets the number of pictures, the number of cards and the width of the list.
    constexpr int kCannons = 20;
    GameObject* p = setLook(page(scene, canvas, "CannonShopPage"), LookKind::SlidingPanel);
    parts::text(
        scene, p,
        {.name = "Title", .pos = {0, 460}, .text = "Cannon Shop", .fontSize = parts::type::Title, .size = {700, 100}});
    m->gemsTextCannonSelect = balance(scene, p, "GemsText", "gem", {600, 460});

    // The names run from "cannon_0" to "cannon_19". They are filled in first because the large
    // picture and the card icons below read them by index.
    for (int k = 0; k < kCannons; ++k) m->CanonImages.push_back("cannon_" + std::to_string(k));
    m->canonImage = parts::image(
        scene, p, {.name = "CanonImage", .pos = {0, 160}, .size = {640, 320}, .sprite = m->CanonImages[0]});
    // The padlock lies over the middle of the cannon picture and starts hidden, to be shown for a
    // locked cannon.
    m->lockImage =
        parts::image(scene, p,
                     {.name = "LockImage", .pos = {0, 160}, .size = {150, 150}, .sprite = "lock", .active = false})
            ->gameObject();
    m->SelectIamges = {"btn_select", "btn_selected", "btn_locked"};
    m->canonSelected =
        parts::button(scene, p, {.name = "CanonSelected", .pos = {0, -140}, .size = {380, 100}, .sprite = "btn_select"},
                      on(m, [](MenuManager& mm) { mm.BuyNewCanonAndSelect(); }));
    // A locked cannon's button reads its price: the gem and the figure on its face, right of the
    // locked look's padlock. Owned, the price is blank and the face says select or selected.
    GameObject* face = m->canonSelected->gameObject();
    // The gem and the price are children of the button, so their positions are measured from its
    // centre and they follow it if it moves.
    Image* gem =
        parts::image(scene, face, {.name = "CanonPriceIcon", .pos = {-20, 4}, .size = {56, 56}, .sprite = "gem"});
    m->canonPriceText = parts::text(
        scene, face,
        {.name = "CanonPrice", .pos = {70, 4}, .text = " ", .fontSize = parts::type::Body, .size = {150, 60}});
    // The tag on the price takes the gem as its companion, so a blank price leaves no lone gem on
    // the button.
    m->canonPriceText->gameObject()->addComponent<PriceTag>()->companion = gem->gameObject();
    m->CanonUnlockPrice = Content::get().cannonPrices;

    // The buttons' object names are the keys of the ownership entries: "Cannon<N>Btn" ends in a
    // letter, so no owned value ("Cannon1Btn1") reads as another cannon's name.
    m->CanonLockedUnlocked = {"cannon_card_locked", "cannon_card_unlocked"};
    // The distance from one card to the next. Cards are 190 wide, so 30 stays free between them,
    // enough for the selection frame, which reaches 10 past a card on each side.
    constexpr float kStep = 220.f;
    parts::ScrollList list = parts::scrollList(scene, p,
                                               {.name = "CannonList",
                                                .pos = {0, -360},
                                                .size = {1500, 200},
                                                .contentSize = {kStep * kCannons, 200},
                                                .scrollbarName = "CannonSelectionScrollBar"});
    // One frame marks the selected cannon: behind its card (made first, so drawn first), a rim round it.
    auto* frame = parts::image(scene, list.content,
                               {.name = "SelectedFrame", .size = {210, 190}, .color = {1.f, 0.78f, 0.2f, 1.f}})
                      ->gameObject()
                      ->addComponent<SelectedCannonFrame>();
    // The cards are centred on the content, which is 20 * 220 = 4400 wide: card 0 lies at -2200 +
    // 110 = -2090 and card 19 at 2090.
    for (int k = 0; k < kCannons; ++k) {
        // Cards are made with the unlocked look, the second entry of the pair, so a locked cannon
        // has to be given its own look afterwards.
        Button* b = parts::button(scene, list.content,
                                  {.name = "Cannon" + std::to_string(k) + "Btn",
                                   .pos = {-kStep * kCannons * 0.5f + kStep * (static_cast<float>(k) + 0.5f), 0},
                                   .size = {190, 170},
                                   .sprite = m->CanonLockedUnlocked[1]},
                                  on(m, [k](MenuManager& mm) {
                                      // In this order, so that a locked cannon keeps the locked look.
                                      mm.SelectBtnCanon(k);
                                      mm.CanonSelect(k);
                                  }));
        parts::image(scene, b->gameObject(),
                     {.name = "Icon", .size = {150, 110}, .sprite = m->CanonImages[static_cast<size_t>(k)]});
        // The button list and the frame's card list grow together, so index k means the same
        // cannon in both, and in the two calls of the press handler.
        m->CannonsTextures.push_back(b);
        frame->cards.emplace_back(b->gameObject()->getComponent<RectTransform>());
    }
    m->CannonSelectionScrollBar = list.scrollbar;
    // Any change of the scrollbar, by drag or by arrow, checks the arrows again. The listener
    // ignores the value it is given and leaves it to the manager to work out the position. It
    // takes a float, so it can't be made with `on`, and holds its own Ref instead.
    list.scrollbar->onValueChanged.push_back([mm = Ref<MenuManager>(m)](float) {
        if (mm) mm->EnableOrDisableCannonSelectionLeftRightArrow();
    });
    m->CannonLeftArrowButton =
        parts::button(
            scene, p,
            {.name = "CannonLeftArrowButton", .pos = {-850, -360}, .size = {100, 150}, .sprite = "arrow_left"},
            on(m, [](MenuManager& mm) { mm.CannonSelectionLeftArrow(); }))
            ->gameObject();
    m->CannonLeftArrowButton->setActive(false);  // the list opens at its start
    m->CannonRightArrowButton =
        parts::button(
            scene, p,
            {.name = "CannonRightArrowButton", .pos = {850, -360}, .size = {100, 150}, .sprite = "arrow_right"},
            on(m, [](MenuManager& mm) { mm.CannonSelectionRightArrow(); }))
            ->gameObject();

    Ref<GameObject> self(p);
    parts::button(scene, p, {.name = "Back", .pos = kBackPos, .size = {120, 120}, .sprite = "btn_back"},
                  on(m, [self, shopReturn](MenuManager& mm) {
                      setShown(self, false);
                      // Back goes to the page that opened the shop. Opened from the level page,
                      // the slot holds that page and it is shown again; with an empty slot, or if
                      // the page has gone, the menu panel is shown, so the player is never left
                      // without a page.
                      setShown(*shopReturn ? *shopReturn : mm.MenuPanel, true);
                      // The slot is emptied only after it has been read, so an old page can't be
                      // brought back by a later visit that recorded none.
                      shopReturn->reset();
                      mm.BackButtonInterstitialAd();
                  }));
}

void buildExitPanel(Scene& scene, GameObject* canvas, MenuManager* m) {
    GameObject* p = setLook(parts::panel(scene, canvas,
                                         {.name = "ExitPanel",
                                          .pos = {besideMediumRect(900), 0},
                                          .size = {900, 460},
                                          .sprite = "panel_notice",
                                          .raycastTarget = true}),
                            LookKind::SlidingPanel);
    // The panel is stored in the manager because the No handler reaches it from there.
    m->exitPanel = p;
    parts::text(scene, p,
                {.name = "Message",
                 .pos = {0, 100},
                 .text = "Do you want to quit?",
                 .fontSize = parts::type::Value,
                 .size = {840, 80}});
    parts::button(scene, p, {.name = "Yes", .pos = {-200, -110}, .label = "Yes", .sprite = "btn_ok"},
                  on(m, [](MenuManager& mm) { mm.ExitGame(); }));
    parts::button(scene, p, {.name = "No", .pos = {200, -110}, .label = "No", .sprite = "btn_cancel"},
                  on(m, [](MenuManager& mm) {
                      // The panel closes before the manager is told, the reverse of Yes, which
                      // leaves everything to ExitGame.
                      setShown(mm.exitPanel, false);
                      mm.HideReact();
                  }));
}

void buildNotices(Scene& scene, GameObject* canvas, MenuManager* m) {
    // Each notice is kept in a field of its own, which is how the manager shows it when the case
    // arises. They are built after the pages and therefore drawn over them.
    m->internetNotConnected = notice(scene, canvas, "InternetNotConnected", "No internet connection");
    m->noAdAvailablePanel = notice(scene, canvas, "NoAdAvailablePanel", "No video available right now");
    m->notEnoughCash = notice(scene, canvas, "NotEnoughCash", "Not enough coins");
    m->notEnoughGems = notice(scene, canvas, "NotEnoughGems", "Not enough gems");
    m->newGunToBuy = notice(scene, canvas, "NewGunToBuy", "A new gun is waiting in the shop");
}

void buildSuccessPanels(Scene& scene, GameObject* canvas, MenuManager* m) {
    // These use the same builder as the warnings, so their OK only closes them; the reward itself
    // must be given elsewhere.
    m->successfullyWatchAdPanelCoins = notice(scene, canvas, "SuccessfullyWatchAdPanelCoins", "You got free coins");
    m->successfullyWatchAdPanelGems = notice(scene, canvas, "SuccessfullyWatchAdPanelGems", "You got free gems");
}

// Room for the adaptive banner: each page's top row moves below it, as far as what lies under
// that row leaves room.
void buildBannerRoom(Scene& scene, GameObject* canvas, MenuManager* m) {
    m->bannerAdBar = bannerStrip(scene, canvas);
    struct Move {
        const char* path;
        float by;
    };
    // The full height of the banner, downwards, for rows with enough free space below. The other
    // rows carry smaller figures of their own.
    constexpr float kFull = -kAdaptiveBannerHeight;
    // The paths repeat the object names given by the builders above. A balance and its icon appear
    // as a pair with the same figure, or they would come apart. For example, the gun shop's title
    // at y 460 goes down by 90 to 370, still above the first stat row at 280.
    const Move moves[] = {
        {"MenuPanel/Title", -80},
        {"MenuPanel/ScoreText", -100},
        {"MenuPanel/ScoreTextIcon", -100},
        {"MenuPanel/GemsText", -100},
        {"MenuPanel/GemsTextIcon", -100},
        {"MenuPanel/Settings", kFull},
        {"ModeSelectionPanel/Title", kFull},
        {"ModeSelectionPanel/Back", kFull},
        {"LevelSelectionPanel/Header", -100},
        {"LevelSelectionPanel/Cannonbutton", -100},
        {"LevelSelectionPanel/Back", kFull},
        {"GunShopPage/Title", -90},
        {"GunShopPage/CashText", -90},
        {"GunShopPage/CashTextIcon", -90},
        {"GunShopPage/Back", -110},
        {"CannonShopPage/Title", -90},
        {"CannonShopPage/GemsText", -90},
        {"CannonShopPage/GemsTextIcon", -90},
        {"CannonShopPage/Back", -110},
    };
    std::vector<BannerMove> list;
    // The objects are looked up at once, so the pages must exist by now. A path that finds nothing
    // is skipped without a word, so renaming an object above quietly loses its move.
    for (const Move& mv : moves)
        if (GameObject* g = scene.find(mv.path)) list.push_back({.obj = g, .by = {0.f, mv.by}});
    bannerBackdrop(scene, canvas, list);
}

void buildLoadingPanel(Scene& scene, GameObject* canvas, MenuManager* m) {
    // Built hidden, unlike in a level scene, since the menu needs it only when a level is about to
    // load.
    LoadingScreen loading = loadingScreen(scene, canvas, false);
    m->loadingPanel = loading.panel;
    m->loadingBar = loading.bar;
}

}  // namespace

void buildMainMenu(Scene& scene) {
    // The manager comes first: the builders store their parts in its fields, and the button
    // handlers hold Refs to it.
    auto* m = scene.createObject("MenuManager")->addComponent<MenuManager>();
    GameObject* canvas = parts::uiRoot(scene, "Canvas");
    // Siblings are drawn in the order they are made, so the background has to come before the
    // pages, which are clear.
    parts::image(scene, canvas, {.name = "Background", .size = kScreen, .sprite = "menu_background"});
    // The slot is shared because it must outlive this function: the handlers of the menu, the
    // level page and the shop each keep a copy of the pointer.
    auto shopReturn = std::make_shared<Ref<GameObject>>();
    buildMenuPanel(scene, canvas, m, shopReturn);
    // The ad parts hang on the menu panel, so this must follow buildMenuPanel, which sets the
    // field.
    buildMenuAdParts(scene, m->MenuPanel.get());
    buildModeSelectionPanel(scene, canvas, m);
    buildLevelSelectionPanel(scene, canvas, m, shopReturn);
    buildGunShopPage(scene, canvas, m);
    buildCannonShopPage(scene, canvas, m, shopReturn);
    buildSettingsPanel(scene, canvas, [] {
        // The current manager is looked up at the press and tested, so this handler needs no Ref.
        if (MenuManager::instance) MenuManager::instance->CloseSeetingPanel();
    });
    buildNotices(scene, canvas, m);
    buildSuccessPanels(scene, canvas, m);
    buildExitPanel(scene, canvas, m);
    buildBannerRoom(scene, canvas, m);
    // The loading screen is built last so that it covers the pages, notices and banner strip.
    buildLoadingPanel(scene, canvas, m);
}

}  // namespace rs
