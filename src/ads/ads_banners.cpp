// The four banners: AdMob's normal, adaptive and medium rectangle, and the Audience Network rectangle.
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/frame_thread.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

namespace {
BannerSlot slotOf(AdPosition p) {
    int i = static_cast<int>(p);
    return i >= 0 && i <= static_cast<int>(BannerSlot::Center) ? static_cast<BannerSlot>(i) : BannerSlot::Top;
}
}  // namespace

// ---- Normal banner ----

void AdsManager::InitialzeAdmobBannerAd() {
    if (isAdsRemovedByReward || !admobSwitch()) return;
    Log::info("Initializing Admob Banner Ad...");
    if (admobNormalBannerId.empty()) {
        Log::info("Admob Normal Banner ID Cannot Be Empty...");
        return;
    }
    LoadBannerAd();
}

void AdsManager::LoadBannerAd() {
    Log::info("Loading Admob Banner Ad...");
    // Each load is a fresh view, as a view loads once here; the old one leaves the screen.
    if (bannerAd) bannerAd->destroy();
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        a.isBannerLoaded = true;
        Log::info("HandleOnBannerAdLoaded event received... Banner Is Loaded...");
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.isBannerLoaded = false;
        Log::info("HandleOnBannerAdFailedToLoad event received with message: " + error);
    });
    bannerAd = AdNetworkClient::admob().load(AdFormat::Banner, admobNormalBannerId, std::move(cb));
    bannerAd->setSlot(slotOf(selectedBannerPosition));
}

void AdsManager::ShowBanner() {
    count("ShowBanner");
    if (isAdsRemovedByReward) return;
    if (bannerAd) bannerAd->setVisible(true);
}

void AdsManager::HideBanner() {
    count("HideBanner");
    if (bannerAd) bannerAd->setVisible(false);
}

void AdsManager::DestroyBanner() {
    count("DestroyBanner");
    if (!isBannerLoaded) return;
    if (bannerAd) bannerAd->destroy();
    bannerAd.reset();
    isBannerLoaded = false;
}

// ---- Adaptive banner ----

void AdsManager::InitialzeAdmobAdaptiveBannerAd() {
    Log::info("Initializing Admob Adaptive Banner Ad...");
    if (admobAdaptiveBannerId.empty()) {
        Log::info("Admob Adaptive Banner ID Cannot Be Empty...");
        return;
    }
    LoadAdaptiveBannerAd();
}

void AdsManager::LoadAdaptiveBannerAd() {
    if (isAdsRemovedByReward || !isNetConnected) return;
    Log::info("Loading Adaptive Admob Banner Ad...");
    if (adaptiveBannerAd) adaptiveBannerAd->destroy();
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        a.isAdaptiveBannerLoaded = true;
        Log::info("HandleOnAdaptiveBannerAdLoaded event received... Banner Is Loaded...");
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.isAdaptiveBannerLoaded = false;
        Log::info("HandleOnAdaptiveBannerAdFailedToLoad event received with message: " + error);
    });
    adaptiveBannerAd = AdNetworkClient::admob().load(AdFormat::Adaptive, admobAdaptiveBannerId, std::move(cb));
    adaptiveBannerAd->setSlot(slotOf(selectedBannerPosition));
}

void AdsManager::ShowAdaptiveBanner() {
    count("ShowAdaptiveBanner");
    if (isAdsRemovedByReward) return;
    if (adaptiveBannerAd) adaptiveBannerAd->setVisible(true);
}

void AdsManager::HideAdaptiveBanner() {
    count("HideAdaptiveBanner");
    if (adaptiveBannerAd) adaptiveBannerAd->setVisible(false);
}

void AdsManager::DestroyAdaptiveBanner() {
    count("DestroyAdaptiveBanner");
    if (!adaptiveBannerAd) return;
    adaptiveBannerAd->destroy();
    adaptiveBannerAd.reset();
}

// ---- Medium rectangle ----

void AdsManager::InitialzeAdmobMediumRectBannerAd() {
    if (isAdsRemovedByReward) return;
    if (admobMediumRectBannerId.empty()) {
        Log::info("Admob MediumRect Banner ID Cannot Be Empty...");
        return;
    }
    Log::info("Initializing Admob MediumRect Banner Ad...");
    if (!isNetConnected) return;
    Log::info("Loading Medium Rect Banner.");
    if (mediumBannerAd) mediumBannerAd->destroy();
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        Log::info("HandleOnMediumRectBannerAdLoaded event received... Banner Is Loaded...");
        // It shows only when a screen asks for it.
        if (a.mediumBannerAd) a.mediumBannerAd->setVisible(false);
        a.isMediumBannerLoaded = true;
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::info("HandleOnMediumRectBannerAdFailedToLoad event received with message: " + error);
        a.isMediumBannerLoaded = false;
    });
    mediumBannerAd = AdNetworkClient::admob().load(AdFormat::Mrec, admobMediumRectBannerId, std::move(cb));
    mediumBannerAd->setVisible(false);
    mediumBannerAd->setSlot(BannerSlot::TopLeft);
}

void AdsManager::ShowMediumRectBanner() {
    count("ShowMediumRectBanner");
    if (isAdsRemovedByReward) return;
    if (mediumBannerAd) mediumBannerAd->setVisible(true);
}

void AdsManager::HideMediumRectBanner() {
    count("HideMediumRectBanner");
    if (mediumBannerAd) mediumBannerAd->setVisible(false);
}

void AdsManager::DestroyMediumRectBanner() {
    count("DestroyMediumRectBanner");
    if (!isMediumBannerLoaded) return;
    if (mediumBannerAd) mediumBannerAd->destroy();
    mediumBannerAd.reset();
    isMediumBannerLoaded = false;
}

void AdsManager::ChangeMediumRectBannerPosition(AdPosition bannerPosition) {
    if (mediumBannerAd) mediumBannerAd->setSlot(slotOf(bannerPosition));
}

// ---- Audience Network rectangle ----

void AdsManager::LoadFacebookBanner() {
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
        a.isFbBannerLoaded = false;
    });
    fbBannerAd = AdNetworkClient::audience().load(AdFormat::Banner, fbBannerId, std::move(cb));
    fbBannerAd->setSlot(BannerSlot::Top);
}

void AdsManager::ShowFacebookBanner() {
    count("ShowFacebookBanner");
    if (isAdsRemovedByReward || !isFbBannerLoaded) return;
    if (fbBannerAd) fbBannerAd->setVisible(true);
    isFbBannerShowing = true;
}

void AdsManager::HideFacebookBanner() {
    count("HideFacebookBanner");
    // The first hide ends the rectangle for the run: it is not loaded again.
    isFbBannerLoaded = false;
    isFbBannerShowing = false;
    if (fbBannerAd) fbBannerAd->destroy();
    fbBannerAd.reset();
}

bool AdsManager::IsFacebookBannerShowing() { return isFbBannerShowing; }

// ---- Position routines ----

Routine AdsManager::ChangeBannerPosition(AdPosition bannerPosition) {
    Ref<AdsManager> self(this);
    WaitUntil loaded = waitUntil([self] { return self && self->isBannerLoaded; });
    co_await loaded;
    if (!self) co_return;
    self->selectedBannerPosition = bannerPosition;
    if (self->bannerAd) self->bannerAd->setSlot(slotOf(bannerPosition));
}

Routine AdsManager::ChangeAdaptiveBannerPosition(AdPosition bannerPosition) {
    Ref<AdsManager> self(this);
    WaitUntil loaded = waitUntil([self] { return self && self->isAdaptiveBannerLoaded; });
    co_await loaded;
    if (!self) co_return;
    if (self->adaptiveBannerAd) self->adaptiveBannerAd->setSlot(slotOf(bannerPosition));
}

}  // namespace rs
