// The four banners: AdMob's normal, adaptive and medium rectangle, and the Audience Network rectangle.
#include "ads/ad_units.h"
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/frame_thread.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

namespace {
// Relies on AdPosition and BannerSlot numbering their places alike up to Center. A negative or
// larger value becomes Top, so the cast cannot yield a slot outside that range.
BannerSlot slotOf(AdPosition p) {
    int i = static_cast<int>(p);
    return i >= 0 && i <= static_cast<int>(BannerSlot::Center) ? static_cast<BannerSlot>(i) : BannerSlot::Top;
}

// The one unit whose moves are remembered. They land in selectedBannerPosition, which the adaptive
// banner's next load reads too.
constexpr BannerUnit kNormalBanner{.ad = &AdsManager::bannerAd,
                                   .loaded = &AdsManager::isBannerLoaded,
                                   .id = &AdsManager::admobNormalBannerId,
                                   .format = AdFormat::Banner,
                                   .initHeldByAdFree = true,
                                   .initNeedsAdmob = true,
                                   .announceFirst = true,
                                   .destroyNeedsLoad = true,
                                   .remembersPosition = true,
                                   .initLine = "Initializing Admob Banner Ad...",
                                   .emptyIdLine = "Admob Normal Banner ID Cannot Be Empty...",
                                   .loadLine = "Loading Admob Banner Ad...",
                                   .loadedLine = "HandleOnBannerAdLoaded event received... Banner Is Loaded...",
                                   .failedLine = "HandleOnBannerAdFailedToLoad event received with message: "};
// Its destroy keeps the loaded flag, so a move after a destroy does not wait for a new load.
constexpr BannerUnit kAdaptiveBanner{
    .ad = &AdsManager::adaptiveBannerAd,
    .loaded = &AdsManager::isAdaptiveBannerLoaded,
    .id = &AdsManager::admobAdaptiveBannerId,
    .format = AdFormat::Adaptive,
    .announceFirst = true,
    .loadNeedsNet = true,
    .initLine = "Initializing Admob Adaptive Banner Ad...",
    .emptyIdLine = "Admob Adaptive Banner ID Cannot Be Empty...",
    .loadLine = "Loading Adaptive Admob Banner Ad...",
    .loadedLine = "HandleOnAdaptiveBannerAdLoaded event received... Banner Is Loaded...",
    .failedLine = "HandleOnAdaptiveBannerAdFailedToLoad event received with message: "};
// With announceFirst left false, an empty id logs only the empty-id line, where the other two
// units log their set-up line before it.
constexpr BannerUnit kMediumRect{.ad = &AdsManager::mediumBannerAd,
                                 .loaded = &AdsManager::isMediumBannerLoaded,
                                 .id = &AdsManager::admobMediumRectBannerId,
                                 .format = AdFormat::Mrec,
                                 .initHeldByAdFree = true,
                                 .loadNeedsNet = true,
                                 .rectangle = true,
                                 .destroyNeedsLoad = true,
                                 .initLine = "Initializing Admob MediumRect Banner Ad...",
                                 .emptyIdLine = "Admob MediumRect Banner ID Cannot Be Empty...",
                                 .loadLine = "Loading Medium Rect Banner.",
                                 .loadedLine = "HandleOnMediumRectBannerAdLoaded event received... Banner Is Loaded...",
                                 .failedLine = "HandleOnMediumRectBannerAdFailedToLoad event received with message: "};
}  // namespace

// ---- The AdMob banners' steps ----

void AdsManager::initBanner(const BannerUnit& u) {
    // These two tests return without a log line, so a unit held here leaves no trace of the
    // attempt. They belong to the set-up alone: a direct call to loadBanner does not pass through
    // them.
    if (u.initHeldByAdFree && isAdsRemovedByReward) return;
    if (u.initNeedsAdmob && !admobSwitch()) return;
    if (u.announceFirst) Log::info(u.initLine);
    if ((this->*u.id).empty()) {
        Log::info(u.emptyIdLine);
        return;
    }
    if (!u.announceFirst) Log::info(u.initLine);
    loadBanner(u);
}

void AdsManager::loadBanner(const BannerUnit& u) {
    // Tested here as well as in the set-up, because LoadAdaptiveBannerAd comes straight to this
    // step and the adaptive unit's set-up has no ad-free test of its own.
    if (u.loadNeedsNet && (isAdsRemovedByReward || !isNetConnected)) return;
    Log::info(u.loadLine);
    // Each load is a fresh view, as a view loads once here; the old one leaves the screen.
    std::shared_ptr<SimAd>& ad = this->*u.ad;
    // The variable is a reference to the manager's own member, so the assignment further down
    // replaces the pointer. Without this call the old view would lose its last handle here while
    // possibly still on screen.
    if (ad) ad->destroy();
    AdCallbacks cb;
    // The callback holds the unit by reference and runs after this function may have returned.
    // That works because the units are constants at namespace scope; a BannerUnit built on the
    // stack would dangle.
    cb.loaded = onFrameThread(this, [&u](AdsManager& a, std::string) {
        Log::info(u.loadedLine);
        // The rectangle shows only when a screen asks for it.
        if (u.rectangle && a.*u.ad) (a.*u.ad)->setVisible(false);
        // Setting this flag is also what releases a moveBanner routine waiting on the same unit.
        a.*u.loaded = true;
    });
    cb.failedToLoad = onFrameThread(this, [&u](AdsManager& a, std::string error) {
        Log::info(u.failedLine + error);
        a.*u.loaded = false;
    });
    ad = AdNetworkClient::admob().load(u.format, this->*u.id, std::move(cb));
    // Hidden from the request on, and once more when the load is reported, so a rectangle does not
    // appear until ShowMediumRectBanner asks for it.
    if (u.rectangle) ad->setVisible(false);
    ad->setSlot(u.rectangle ? BannerSlot::TopLeft : slotOf(selectedBannerPosition));
}

void AdsManager::showBanner(const BannerUnit& u, bool visible) {
    // Only showing is held by the ad-free period. Hiding goes through, so a banner already on
    // screen when the period begins can still be taken down.
    if (visible && isAdsRemovedByReward) return;
    if (this->*u.ad) (this->*u.ad)->setVisible(visible);
}

void AdsManager::destroyBanner(const BannerUnit& u) {
    std::shared_ptr<SimAd>& ad = this->*u.ad;
    // The flag picks which test applies. The normal banner and the rectangle go by their loaded
    // flag, so a view still waiting for its report is left alone; the adaptive banner goes by the
    // object, so it can be dropped before it has loaded.
    if (u.destroyNeedsLoad ? !(this->*u.loaded) : !ad) return;
    if (ad) ad->destroy();
    ad.reset();
    if (u.destroyNeedsLoad) this->*u.loaded = false;
}

Routine AdsManager::moveBanner(const BannerUnit& u, AdPosition bannerPosition) {
    // The routine can outlive the manager while it waits, so it goes through this Ref after the
    // wait and never touches the raw this pointer again.
    Ref<AdsManager> self(this);
    WaitUntil loaded = waitUntil([self, &u] { return self && self.get()->*u.loaded; });
    co_await loaded;
    if (!self) co_return;
    // Stored only after the wait, so a load that starts before the unit has loaded still uses the
    // earlier position.
    if (u.remembersPosition) self->selectedBannerPosition = bannerPosition;
    if (self.get()->*u.ad) (self.get()->*u.ad)->setSlot(slotOf(bannerPosition));
}

// ---- The operations scripts call ----

void AdsManager::InitialzeAdmobBannerAd() { initBanner(kNormalBanner); }
// Skips the set-up's tests: this unit has loadNeedsNet off, so the request goes out whatever the
// ad-free period, the AdMob switch or the id say.
void AdsManager::LoadBannerAd() { loadBanner(kNormalBanner); }
void AdsManager::ShowBanner() { showBanner(kNormalBanner, true); }
void AdsManager::HideBanner() { showBanner(kNormalBanner, false); }
void AdsManager::DestroyBanner() { destroyBanner(kNormalBanner); }
Routine AdsManager::ChangeBannerPosition(AdPosition p) { return moveBanner(kNormalBanner, p); }

void AdsManager::InitialzeAdmobAdaptiveBannerAd() { initBanner(kAdaptiveBanner); }
void AdsManager::LoadAdaptiveBannerAd() { loadBanner(kAdaptiveBanner); }
void AdsManager::ShowAdaptiveBanner() { showBanner(kAdaptiveBanner, true); }
void AdsManager::HideAdaptiveBanner() { showBanner(kAdaptiveBanner, false); }
void AdsManager::DestroyAdaptiveBanner() { destroyBanner(kAdaptiveBanner); }
Routine AdsManager::ChangeAdaptiveBannerPosition(AdPosition p) { return moveBanner(kAdaptiveBanner, p); }

void AdsManager::InitialzeAdmobMediumRectBannerAd() { initBanner(kMediumRect); }
void AdsManager::ShowMediumRectBanner() { showBanner(kMediumRect, true); }
void AdsManager::HideMediumRectBanner() { showBanner(kMediumRect, false); }
void AdsManager::DestroyMediumRectBanner() { destroyBanner(kMediumRect); }
// Unlike the other two, this acts at once: with no view it does nothing, and the position is not
// kept, so the next load puts the rectangle back at the top left.
void AdsManager::ChangeMediumRectBannerPosition(AdPosition bannerPosition) {
    if (mediumBannerAd) mediumBannerAd->setSlot(slotOf(bannerPosition));
}

// ---- Audience Network rectangle ----

void AdsManager::LoadFacebookBanner() {
    // The loaded flag keeps a second call from replacing a rectangle that has already arrived.
    if (!isNetConnected || isAdsRemovedByReward || isFbBannerLoaded) return;
    if (fbBannerId.empty()) {
        Log::info("Facebook Banner Id Can't Be Empty..");
        return;
    }
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        Log::info("Facebook Banner Loaded.");
        a.isFbBannerLoaded = true;
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::info("Facebook Banner Failed To Load With Error: " + error);
        // The manager still holds the failed object, so the flag is what tells ShowFacebookBanner
        // there is nothing to show. Nothing here retries; with the flag down, another
        // LoadFacebookBanner call may.
        a.isFbBannerLoaded = false;
    });
    fbBannerAd = AdNetworkClient::audience().load(AdFormat::Banner, fbBannerId, std::move(cb));
    // At the top of the screen, in the corner the medium rectangle takes, where the panels leave room.
    fbBannerAd->setSlot(BannerSlot::TopLeft);
}

void AdsManager::ShowFacebookBanner() {
    // A call before the load is reported is dropped, not queued: the showing flag stays false and
    // the caller has to ask again.
    if (isAdsRemovedByReward || !isFbBannerLoaded) return;
    if (fbBannerAd) fbBannerAd->setVisible(true);
    isFbBannerShowing = true;
}

void AdsManager::HideFacebookBanner() {
    // The first hide ends the rectangle for the run: it is not loaded again.
    isFbBannerLoaded = false;
    isFbBannerShowing = false;
    // The flags go down even when there is no view. Resetting the pointer afterwards makes a
    // second hide harmless, since it finds null and skips the destroy.
    if (fbBannerAd) fbBannerAd->destroy();
    fbBannerAd.reset();
}

// Answers from the last accepted show or hide, without asking the view itself.
bool AdsManager::IsFacebookBannerShowing() { return isFbBannerShowing; }

}  // namespace rs
