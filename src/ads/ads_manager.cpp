// The ad controller's life, its start-up, the connection watch and the interstitials.
#include "ads/ads_manager.h"

#include <map>

#include "ads/firebase_manager.h"
#include "ads/frame_thread.h"
#include "ads/single_instance.h"
#include "core/content.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

Ref<AdsManager> AdsManager::Instance;
bool AdsManager::isNetConnected = false;
bool AdsManager::isAdsRemovedByReward = false;

namespace {
// "NO_FILL: no ad to show" is the error's name and its message.
std::string errorName(const std::string& e) { return e.substr(0, e.find(':')); }
std::string errorMessage(const std::string& e) {
    size_t at = e.find(": ");
    return at == std::string::npos ? e : e.substr(at + 2);
}
std::map<std::string, int>& calls() {
    static std::map<std::string, int> c;
    return c;
}
AdNetworkClient& admobClient() { return AdNetworkClient::admob(); }
AdNetworkClient& unityClient() { return AdNetworkClient::unity(); }
AdNetworkClient& audienceClient() { return AdNetworkClient::audience(); }
bool ready(const std::shared_ptr<SimAd>& ad) { return ad && ad->canShow(); }
}  // namespace

void AdsManager::count(const char* op) { calls()[op]++; }

int AdsManager::callCount(const std::string& op) {
    auto it = calls().find(op);
    return it == calls().end() ? 0 : it->second;
}

void AdsManager::resetStatics() {
    Instance.reset();
    isNetConnected = false;
    isAdsRemovedByReward = false;
    calls().clear();
}

bool AdsManager::admobSwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->admob; }
bool AdsManager::unitySwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->unity; }
bool AdsManager::facebookSwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->facebook; }

void AdsManager::awake() {
    keepFirstInstance(Instance, this);
    if (Instance.get() != this) return;
    // The scene's settings.
    const AdsConfig& c = Content::get().ads;
    testMode = c.testMode;
    admobNormalBannerId = c.units.admobNormalBannerId;
    admobAdaptiveBannerId = c.units.admobAdaptiveBannerId;
    admobMediumRectBannerId = c.units.admobMediumRectBannerId;
    admobNativeId = c.units.admobNativeId;
    admobAppOpenId = c.units.admobAppOpenId;
    admobInterstitialId = c.units.admobInterstitialId;
    admobInterstitialIdOnLoading = c.units.admobInterstitialIdOnLoading;
    admobRewardedVideoId = c.units.admobRewardedVideoId;
    fbBannerId = c.fbBannerId;
    fbInterstitialId = c.fbInterstitialId;
    fbRewardedVideoId = c.fbRewardedVideoId;
    UnityAdId = c.UnityAdId;
    unityInterstitialId = c.unityInterstitialId;
    unityRewardedId = c.unityRewardedId;
    useMediumRectBanner = c.useMediumRectBanner;
    useAppOpenAd = c.useAppOpenAd;
    timeToLoadAds = c.timeToLoadAds;
    bind_detail::parse(c.selectedBannerPosition, selectedBannerPosition);
}

void AdsManager::applyTestUnits() {
    const AdUnits& t = Content::get().ads.testUnits;
    admobNormalBannerId = admobAdaptiveBannerId = admobMediumRectBannerId = t.admobNormalBannerId;
    admobAppOpenId = t.admobAppOpenId;
    admobInterstitialId = admobInterstitialIdOnLoading = t.admobInterstitialId;
    admobRewardedVideoId = t.admobRewardedVideoId;
    admobNativeId = t.admobNativeId;
}

void AdsManager::start() {
    if (Instance.get() != this) return;
    if (testMode) applyTestUnits();
    CompareDate();
    // The Audience Network client exists on every platform this game builds for, so its
    // start-up always runs.
    startRoutine(AudienceStartup());
    startRoutine(UnityStartup());
    admobClient().onAppStateChanged(onFrameThread(this, [](AdsManager& a, bool fg) { a.OnAppStateChanged(fg); }));
}

void AdsManager::OnAppStateChanged(bool foreground) {
    Log::info(std::string("App State changed to : ") + (foreground ? "Foreground" : "Background"));
    if (foreground) ShowAppOpenAd();
}

void AdsManager::update() {
    if (Instance.get() != this) return;
    if (Application::internetReachability() != Application::Reachability::NotReachable) {
        isNetConnected = true;
        if (!NetConnected) {
            NetConnected = true;
            // Started again after every loss and return; a routine still waiting is not stopped.
            startRoutine(AdmobStartup());
        }
    } else {
        isNetConnected = false;
        NetConnected = false;
        DestroyBanner();
        DestroyAdaptiveBanner();
        if (useMediumRectBanner) DestroyMediumRectBanner();
    }
}

void AdsManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

Routine AdsManager::AdmobStartup() {
    WaitUntil switches = waitUntil([this] { return admobSwitch() && FirebaseManager::isVariablesFetched.load(); });
    co_await switches;
    admobClient().initialize(onFrameThread(this, [](AdsManager& a, bool, std::string) { a.isAdsInitialized = true; }));
    WaitUntil initialised = waitUntil([this] { return isAdsInitialized; });
    co_await initialised;
    FirebaseManager* fb = FirebaseManager::Instance.get();
    if (fb && fb->isAdaptiveBanner) InitialzeAdmobAdaptiveBannerAd();
    InitializeAdmobInterstitialAd();
    if (fb && fb->isNewInterstitialOnLoading) InitializeAdmobInterstitialAdOnLoading();
    InitializeAdmobRewardedVideoAd();
    if (useMediumRectBanner && fb && fb->NewMediumRectBannerF) InitialzeAdmobMediumRectBannerAd();
    if (useAppOpenAd) LoadAppOpenAd();
}

Routine AdsManager::AudienceStartup() {
    WaitUntil switches = waitUntil([this] { return facebookSwitch() && FirebaseManager::isVariablesFetched.load(); });
    co_await switches;
    audienceClient().initialize(onFrameThread(this, [](AdsManager&, bool ok, std::string error) {
        if (!ok) Log::error("Audience Network failed to initialize: " + error);
    }));
    WaitUntil initialised = waitUntil([] { return audienceClient().isInitialized(); });
    co_await initialised;
    LoadFacebookBanner();
    InitializeAndLoadFacebookInterstitialAd();
    InitializeAndLoadFacebookRewardedVideoAd();
}

Routine AdsManager::UnityStartup() {
    WaitUntil switches = waitUntil([this] { return unitySwitch() && FirebaseManager::isVariablesFetched.load(); });
    co_await switches;
    if (!UnityAdId.empty()) InitializeUnityAds();
    WaitUntil initialised = waitUntil([] { return unityClient().isInitialized(); });
    co_await initialised;
    startRoutine(UnityLoadLoop(false));
    startRoutine(UnityLoadLoop(true));
}

Routine AdsManager::UnityLoadLoop(bool rewarded) {
    co_await waitSeconds(2.f);
    for (;;) {
        loadUnityUnit(rewarded);
        float pace = static_cast<float>(timeToLoadAds > 0 ? timeToLoadAds : 1);
        co_await waitSeconds(pace);
    }
}

void AdsManager::InitializeUnityAds() {
    if (unityClient().isInitialized()) return;
    unityClient().initialize(onFrameThread(this, [](AdsManager&, bool ok, std::string error) {
        if (ok)
            Log::info("Unity Ads Initialized Complete.");
        else
            Log::info("Unity Ads Initialization Failed:" + errorName(error) + "Message: " + errorMessage(error));
    }));
}

// ---- AdMob interstitial ----

void AdsManager::InitializeAdmobInterstitialAd() {
    if (isAdsRemovedByReward || !admobSwitch()) return;
    if (admobInterstitialId.empty()) {
        Log::info("Admob Interstitial ID Cannot Be Empty...");
        return;
    }
    LoadAndRequestInterstitial();
}

void AdsManager::LoadAndRequestInterstitial() {
    if (admobInterstitialAd) return;
    isInterstitialAdLoading = true;
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string info) {
        Log::info("Interstitial ad loaded with response : " + info);
        a.isInterstitialAdLoading = false;
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::error("interstitial ad failed to load an ad id : with error : " + error);
        a.isInterstitialAdLoading = false;
        a.admobInterstitialAd.reset();
    });
    cb.closed = onFrameThread(this, [](AdsManager& a, ShowOutcome) {
        a.admobInterstitialAd.reset();
        a.LoadAndRequestInterstitial();
        Log::info("Interstitial ad full screen content closed.");
    });
    cb.failedToShow = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.admobInterstitialAd.reset();
        a.LoadAndRequestInterstitial();
        Log::error("Interstitial ad failed to open full screen content with error : " + error);
    });
    // The object is held from the request on; it can be shown once it reports loaded.
    admobInterstitialAd = admobClient().load(AdFormat::Interstitial, admobInterstitialId, std::move(cb));
}

bool AdsManager::IsAdmobInterstitialLoaded() {
    if (isAdsRemovedByReward || !admobSwitch()) return false;
    if (ready(admobInterstitialAd)) return true;
    if (!isInterstitialAdLoading) {
        admobInterstitialAd.reset();
        LoadAndRequestInterstitial();
        Log::error("Interstitial Ad Loaing is Calling");
    }
    return false;
}

// ---- On-loading interstitial ----

void AdsManager::InitializeAdmobInterstitialAdOnLoading() {
    if (isAdsRemovedByReward) return;
    if (admobInterstitialIdOnLoading.empty()) {
        Log::info("Loading Admob Interstitial On Loading ID Cannot Be Empty...");
        return;
    }
    LoadAndRequestInterstitialOnLoading();
}

void AdsManager::LoadAndRequestInterstitialOnLoading() {
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager&, std::string info) {
        Log::info("Loading Admob Interstitial loaded with response : " + info);
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        Log::error("Loading Admob Interstitial failed to load an ad id : with error : " + error);
        a.admobInterstitialAdOnLoading.reset();
    });
    admobInterstitialAdOnLoading =
        admobClient().load(AdFormat::InterstitialOnLoading, admobInterstitialIdOnLoading, std::move(cb));
}

bool AdsManager::IsAdmobInterstitialLoadedOnLoading() {
    if (isAdsRemovedByReward) return false;
    return ready(admobInterstitialAdOnLoading);
}

// ---- Audience Network interstitial ----

void AdsManager::InitializeAndLoadFacebookInterstitialAd() {
    if (!isNetConnected || isAdsRemovedByReward || isFbInterstitialLoaded) return;
    if (fbInterstitialId.empty()) {
        Log::info("Facebook Interstitial Id Can't Be Empty..");
        return;
    }
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [](AdsManager& a, std::string) {
        a.isFbInterstititalClosed = false;
        a.isFbInterstitialLoaded = true;
        Log::info("Facebook Interstitial Ad Loaded.");
    });
    cb.failedToLoad = onFrameThread(this, [](AdsManager& a, std::string error) {
        a.isFbInterstitialLoaded = false;
        a.isFbInterstititalClosed = false;
        Log::info("Facebook Interstitial Ad Failed To Load With Error: " + error);
    });
    cb.closed = onFrameThread(this, [](AdsManager& a, ShowOutcome) {
        Log::info("Interstitial Ad Closed.");
        a.isFbInterstitialLoaded = false;
        a.isFbInterstititalClosed = true;
        a.InitializeAndLoadFacebookInterstitialAd();
    });
    // The activity going away without a close: the ad is gone, a new one is loaded.
    cb.failedToShow = onFrameThread(this, [](AdsManager& a, std::string) {
        if (a.isFbInterstititalClosed) return;
        Log::info("Interstitial activity destroyed without being closed first.");
        a.isFbInterstitialLoaded = false;
        a.isFbInterstititalClosed = false;
        a.InitializeAndLoadFacebookInterstitialAd();
    });
    if (fbInterstitialAd) fbInterstitialAd->destroy();
    fbInterstitialAd = audienceClient().load(AdFormat::Interstitial, fbInterstitialId, std::move(cb));
}

bool AdsManager::IsFacebookInterstitialLoaded() {
    if (isAdsRemovedByReward || !facebookSwitch()) return false;
    return isFbInterstitialLoaded;
}

// ---- Unity Ads units ----

void AdsManager::loadUnityUnit(bool rewarded) {
    bool& loading = rewarded ? isUnityRewardedLoading : isUnityInterstitialLoading;
    bool& isReady = rewarded ? isUnityRewardedReady : isUnityInterstitialReady;
    if (loading || !isNetConnected || isReady) return;
    if (!rewarded && isAdsRemovedByReward) return;
    const std::string unit = rewarded ? unityRewardedId : unityInterstitialId;
    Log::info("Loading Unity Ad: " + unit);
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [unit](AdsManager& a, std::string) { a.onUnityLoaded(unit); });
    cb.failedToLoad = onFrameThread(this, [unit](AdsManager& a, std::string e) { a.onUnityFailedToLoad(unit, e); });
    cb.failedToShow = onFrameThread(this, [unit](AdsManager& a, std::string e) { a.onUnityShowFailure(unit, e); });
    cb.closed = onFrameThread(
        this, [unit](AdsManager& a, ShowOutcome o) { a.onUnityShowComplete(unit, o == ShowOutcome::Completed); });
    (rewarded ? unityRewardedUnit_ : unityInterstitialUnit_) =
        unityClient().load(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, unit, std::move(cb));
    loading = true;
}

void AdsManager::onUnityLoaded(const std::string& unit) {
    if (unit == unityInterstitialId) {
        isUnityInterstitialLoading = false;
        isUnityInterstitialReady = true;
    }
    if (unit == unityRewardedId) {
        isUnityRewardedLoading = false;
        isUnityRewardedReady = true;
    }
    Log::info("Unity Ad: " + unit + " Loaded");
}

void AdsManager::onUnityFailedToLoad(const std::string& unit, const std::string& error) {
    if (unit == unityInterstitialId) isUnityInterstitialLoading = isUnityInterstitialReady = false;
    if (unit == unityRewardedId) isUnityRewardedLoading = isUnityRewardedReady = false;
    Log::info("Error loading Ad Unit: " + unit + " Error: " + errorName(error) + " Message: " + errorMessage(error));
}

void AdsManager::onUnityShowFailure(const std::string& unit, const std::string& error) {
    if (unit == unityInterstitialId) isUnityInterstitialLoading = isUnityInterstitialReady = false;
    if (unit == unityRewardedId) isUnityRewardedLoading = isUnityRewardedReady = false;
    Log::info("Error showing Ad Unit: " + unit + "Error: " + errorName(error) + " Message: " + errorMessage(error));
}

void AdsManager::onUnityShowComplete(const std::string& unit, bool completed) {
    if (unit == unityRewardedId && completed) {
        payReward();
        Log::info("Unity Ads Rewarded Ad Completed");
    }
    if (unit == unityInterstitialId) isUnityInterstitialLoading = isUnityInterstitialReady = false;
    if (unit == unityRewardedId) isUnityRewardedLoading = isUnityRewardedReady = false;
}

void AdsManager::showUnityUnit(bool rewarded) {
    auto& unit = rewarded ? unityRewardedUnit_ : unityInterstitialUnit_;
    if (unit) unit->show();
}

bool AdsManager::IsUnityInterstitialLoaded() {
    if (isAdsRemovedByReward || !unitySwitch()) return false;
    return isUnityInterstitialReady;
}

// ---- Showing ----

void AdsManager::ShowInterstitialAd(InterstitialAdnetwork adNetwork) {
    count("ShowInterstitialAd");
    if (isAdsRemovedByReward || !isNetConnected) return;
    auto showAdmob = [this] {
        if (ready(admobInterstitialAd)) admobInterstitialAd->show();
    };
    auto unityReady = [this] { return unityClient().isInitialized() && isUnityInterstitialReady; };
    switch (adNetwork) {
        case InterstitialAdnetwork::AdmobInterstitial: showAdmob(); break;
        case InterstitialAdnetwork::AdmobInterstitialOnLoading:
            if (ready(admobInterstitialAdOnLoading)) admobInterstitialAdOnLoading->show();
            break;
        case InterstitialAdnetwork::UnityInterstitial:
            if (unityReady()) showUnityUnit(false);
            break;
        case InterstitialAdnetwork::FacebookInterstitial:
            if (isFbInterstitialLoaded && fbInterstitialAd) fbInterstitialAd->show();
            break;
        case InterstitialAdnetwork::UnityVideoOrAdmobInterstitial:
            if (unityReady())
                showUnityUnit(false);
            else
                showAdmob();
            break;
        default: Log::warnOnce("interstitial-source", "ShowInterstitialAd: no such ad source"); break;
    }
}

void AdsManager::ShowInterstitialAdPriority() {
    count("ShowInterstitialAdPriority");
    using N = InterstitialAdnetwork;
    auto admob = [this] { return IsAdmobInterstitialLoaded(); };
    auto unity = [this] { return IsUnityInterstitialLoaded(); };
    auto facebook = [this] { return IsFacebookInterstitialLoaded(); };
    int priority = FirebaseManager::Instance ? FirebaseManager::Instance->AdsPriority : 0;
    // The tests stop at the first that says yes, so AdMob's reload runs only when those before it have none.
    switch (priority) {
        case 1:
            if (admob())
                ShowInterstitialAd(N::AdmobInterstitial);
            else if (unity())
                ShowInterstitialAd(N::UnityInterstitial);
            else if (facebook())
                ShowInterstitialAd(N::FacebookInterstitial);
            break;
        case 2:
            if (facebook())
                ShowInterstitialAd(N::FacebookInterstitial);
            else if (admob())
                ShowInterstitialAd(N::AdmobInterstitial);
            else if (unity())
                ShowInterstitialAd(N::UnityInterstitial);
            break;
        case 3:
            if (unity())
                ShowInterstitialAd(N::UnityInterstitial);
            else if (admob())
                ShowInterstitialAd(N::AdmobInterstitial);
            else if (facebook())
                ShowInterstitialAd(N::FacebookInterstitial);
            break;
        default: break;
    }
}

}  // namespace rs
namespace rs {

void AdsManager::bind(ClassBinder<AdsManager>& b) {
    using A = AdsManager;
    b.instance(&Instance)
        .op("ShowInterstitialAdPriority", &A::ShowInterstitialAdPriority)
        .op("ShowInterstitialAd", &A::ShowInterstitialAd)
        .op("IsAdmobInterstitialLoaded", &A::IsAdmobInterstitialLoaded)
        .op("IsUnityInterstitialLoaded", &A::IsUnityInterstitialLoaded)
        .op("IsFacebookInterstitialLoaded", &A::IsFacebookInterstitialLoaded)
        .op("IsAdmobInterstitialLoadedOnLoading", &A::IsAdmobInterstitialLoadedOnLoading)
        .op("InitializeAdmobInterstitialAd", &A::InitializeAdmobInterstitialAd)
        .op("LoadAndRequestInterstitial", &A::LoadAndRequestInterstitial)
        .op("InitializeAdmobInterstitialAdOnLoading", &A::InitializeAdmobInterstitialAdOnLoading)
        .op("LoadAndRequestInterstitialOnLoading", &A::LoadAndRequestInterstitialOnLoading)
        .op("InitializeAndLoadFacebookInterstitialAd", &A::InitializeAndLoadFacebookInterstitialAd)
        .op("InitializeUnityAds", &A::InitializeUnityAds)
        .op("ShowRewardedAdPriority", &A::ShowRewardedAdPriority)
        .op("ShowRewardedVideoAd", &A::ShowRewardedVideoAd)
        .op("IsAdmobRewardedVideoLoaded", &A::IsAdmobRewardedVideoLoaded)
        .op("IsFacebookRewardedVideoLoaded", &A::IsFacebookRewardedVideoLoaded)
        .op("IsUnityRewardedVideoLoaded", &A::IsUnityRewardedVideoLoaded)
        .op("InitializeAdmobRewardedVideoAd", &A::InitializeAdmobRewardedVideoAd)
        .op("LoadRewardedAd", &A::LoadRewardedAd)
        .op("ShowRewardedAd", &A::ShowRewardedAd)
        .op("InitializeAndLoadFacebookRewardedVideoAd", &A::InitializeAndLoadFacebookRewardedVideoAd)
        .op("SaveDate", &A::SaveDate)
        .op("InitialzeAdmobBannerAd", &A::InitialzeAdmobBannerAd)
        .op("LoadBannerAd", &A::LoadBannerAd)
        .op("ShowBanner", &A::ShowBanner)
        .op("HideBanner", &A::HideBanner)
        .op("DestroyBanner", &A::DestroyBanner)
        .op("IsBannerLoaded", [](A& a) { return a.IsBannerLoaded(); })
        .op("InitialzeAdmobAdaptiveBannerAd", &A::InitialzeAdmobAdaptiveBannerAd)
        .op("LoadAdaptiveBannerAd", &A::LoadAdaptiveBannerAd)
        .op("ShowAdaptiveBanner", &A::ShowAdaptiveBanner)
        .op("HideAdaptiveBanner", &A::HideAdaptiveBanner)
        .op("DestroyAdaptiveBanner", &A::DestroyAdaptiveBanner)
        .op("IsAdaptiveBannerLoaded", [](A& a) { return a.IsAdaptiveBannerLoaded(); })
        .op("InitialzeAdmobMediumRectBannerAd", &A::InitialzeAdmobMediumRectBannerAd)
        .op("ShowMediumRectBanner", &A::ShowMediumRectBanner)
        .op("HideMediumRectBanner", &A::HideMediumRectBanner)
        .op("DestroyMediumRectBanner", &A::DestroyMediumRectBanner)
        .op("ChangeMediumRectBannerPosition", &A::ChangeMediumRectBannerPosition)
        .op("ShowFacebookBanner", &A::ShowFacebookBanner)
        .op("HideFacebookBanner", &A::HideFacebookBanner)
        .op("IsFacebookBannerShowing", &A::IsFacebookBannerShowing)
        // Scripts start the position routines on the controller itself.
        .op("ChangeBannerPosition", [](A& a, AdPosition p) { a.startRoutine(a.ChangeBannerPosition(p)); })
        .op("ChangeAdaptiveBannerPosition",
            [](A& a, AdPosition p) { a.startRoutine(a.ChangeAdaptiveBannerPosition(p)); })
        .op("LoadAppOpenAd", &A::LoadAppOpenAd)
        .op("ShowAppOpenAd", &A::ShowAppOpenAd)
        .op("DestroyAppOpenAd", &A::DestroyAppOpenAd)
        .staticField("isNetConnected", &isNetConnected)
        .staticField("isAdsRemovedByReward", &isAdsRemovedByReward)
        .field("testMode", &A::testMode)
        .field("admobAdaptiveBannerId", &A::admobAdaptiveBannerId)
        .field("admobNormalBannerId", &A::admobNormalBannerId)
        .field("admobMediumRectBannerId", &A::admobMediumRectBannerId)
        .field("admobNativeId", &A::admobNativeId)
        .field("admobAppOpenId", &A::admobAppOpenId)
        .field("admobInterstitialId", &A::admobInterstitialId)
        .field("admobInterstitialIdOnLoading", &A::admobInterstitialIdOnLoading)
        .field("admobRewardedVideoId", &A::admobRewardedVideoId)
        .field("useMediumRectBanner", &A::useMediumRectBanner)
        .field("useAppOpenAd", &A::useAppOpenAd)
        .field("selectedBannerPosition", &A::selectedBannerPosition)
        .field("fbBannerId", &A::fbBannerId)
        .field("fbInterstitialId", &A::fbInterstitialId)
        .field("fbRewardedVideoId", &A::fbRewardedVideoId)
        .field("UnityAdId", &A::UnityAdId)
        .field("unityInterstitialId", &A::unityInterstitialId)
        .field("unityRewardedId", &A::unityRewardedId)
        .field("timeToLoadAds", &A::timeToLoadAds)
        .field("NetConnected", &A::NetConnected)
        .field("isAdsInitialized", &A::isAdsInitialized)
        .field("isInterstitialAdLoading", &A::isInterstitialAdLoading)
        .field("isFbInterstitialLoaded", &A::isFbInterstitialLoaded)
        .field("isFbInterstititalClosed", &A::isFbInterstititalClosed)
        .field("isUnityInterstitialLoading", &A::isUnityInterstitialLoading)
        .field("isUnityInterstitialReady", &A::isUnityInterstitialReady)
        .field("isBannerLoaded", &A::isBannerLoaded)
        .field("isAdaptiveBannerLoaded", &A::isAdaptiveBannerLoaded)
        .field("isMediumBannerLoaded", &A::isMediumBannerLoaded)
        .field("isFbBannerLoaded", &A::isFbBannerLoaded)
        .field("isFbBannerShowing", &A::isFbBannerShowing)
        .field("currentRewardAdType", &A::currentRewardAdType)
        .field("isRewardedAdLoading", &A::isRewardedAdLoading)
        .field("isFbRewardedLoaded", &A::isFbRewardedLoaded)
        .field("isFbRewardedClosed", &A::isFbRewardedClosed)
        .field("isUnityRewardedLoading", &A::isUnityRewardedLoading)
        .field("isUnityRewardedReady", &A::isUnityRewardedReady);
}

}  // namespace rs
