/*
 * Hides the ad panel at start, then a coroutine polls until the remote settings and the ad
 * controller allow a request, and loads one native ad. The load's callbacks either show and fill
 * the panel or drop the ad. The shared state is nativeAd: taps and ShowNativeAd both do nothing
 * while it is null.
 */
#include "ads/native_ad_manager.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "engine/frame_thread.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/ad_network_client.h"

namespace rs {

void NativeAdManager::start() {
    if (parent) {
        parent->setActive(false);
        // A tap anywhere on the panel, its call to action too, goes to the ad, which decides
        // whether it counts (only once the panel is registered with it).
        Button* taps = parent->getComponent<Button>();
        if (!taps) taps = parent->addComponent<Button>();
        // The listener holds a Ref and tests it on each tap, since the button may outlive this
        // manager; nativeAd is also null before the request and after a failed load.
        Ref<NativeAdManager> self(this);
        taps->addListener([self] {
            if (self && self->nativeAd) self->nativeAd->click();
        });
    }
    startRoutine(RequestNativeAd());
}

Routine NativeAdManager::RequestNativeAd() {
    // The ad-free period does not hold native ads back.
    WaitUntil allowed = waitUntil([] {
        // Both instances are looked up again on each poll, so either controller may appear after
        // this one has started.
        FirebaseManager* fb = FirebaseManager::Instance.get();
        AdsManager* ads = AdsManager::Instance.get();
        // The null tests must precede the member reads, and showNativeAd counts only once the
        // remote variables have been fetched.
        return fb && fb->admob && FirebaseManager::isVariablesFetched.load() && fb->showNativeAd && ads &&
               ads->isAdsInitialized;
    });
    co_await allowed;
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](NativeAdManager& m, std::string) {
        Log::info("Native ad loaded.");
        if (m.parent) m.parent->setActive(true);
        m.ShowNativeAd(m.parent.get(), m.AdIconTexture.get(), m.AdHeadline.get(), m.AdDescription.get(),
                       m.CallToAction.get(), m.icon.get());
    });
    // Dropping the ad makes later taps do nothing; the panel stays hidden, and no second request
    // is made.
    cb.failedToLoad = onFrameThread(this, [](NativeAdManager& m, std::string error) {
        Log::info("Native ad failed to load: " + error);
        m.nativeAd.reset();
    });
    std::string unit = AdsManager::Instance ? AdsManager::Instance->admobNativeId : std::string();
    nativeAd = AdNetworkClient::admob().load(AdFormat::Native, unit, std::move(cb));
}

void NativeAdManager::ShowNativeAd(GameObject*, RawImage* adicontexture, Text* adHeadlineText, Text* AddescriptionText,
                                   Text* CallToActionText, RawImage* AdChoiceIcon) {
    if (!nativeAd) return;
    NativeAssets a = nativeAd->nativeAssets();
    if (adicontexture) adicontexture->texture = a.icon;
    if (AdChoiceIcon) AdChoiceIcon->texture = a.adChoices;
    if (adHeadlineText) adHeadlineText->text = a.headline;
    if (AddescriptionText) AddescriptionText->text = a.body;
    if (CallToActionText) CallToActionText->text = a.callToAction;
    // Registration comes after the assets are in place; if it fails, the filled panel stays up and
    // only a log line tells of it.
    if (!nativeAd->registerBodyElement()) Log::info("error registering description");
}

void NativeAdManager::bind(ClassBinder<NativeAdManager>&) {}

}  // namespace rs
