// The ad controller's life, its start-up, the connection watch and the interstitials.
#include "ads/ads_manager.h"

#include "ads/ad_units.h"
#include "ads/firebase_manager.h"
#include "engine/frame_thread.h"
#include "engine/single_instance.h"
#include "core/content.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/ad_network_client.h"

namespace rs {

// Drives the life of a single ad controller, the start-up of three ad networks and their
// interstitials. One routine per network waits for its remote switch and the fetched values,
// initializes the client, then requests the first ads. Loads for AdMob and Audience Network take a
// constant record of member pointers and log texts, so one body serves several units, while Unity
// Ads is polled by a timed loop. Reports come back through onFrameThread and change the flags and
// ad pointers that the availability tests and shows read. The update step keeps the connection
// flag on which most of this depends.
Ref<AdsManager> AdsManager::Instance;
// Rewritten by update on every frame, and tested before Audience Network and Unity loads and
// before an interstitial is shown.
bool AdsManager::isNetConnected = false;
// While this is set, the interstitial tests answer false and no interstitial is shown. Loading of
// the Unity rewarded unit goes on regardless.
bool AdsManager::isAdsRemovedByReward = false;

namespace {
// "NO_FILL: no ad to show" is the error's name and its message.
std::string errorName(const std::string& e) { return e.substr(0, e.find(':')); }
// For "NO_FILL: no ad to show" the separator is found at 7, so the text from 9 on, "no ad to
// show", is returned. Without a separator the whole string comes back, and errorName does the same
// when there is no colon.
std::string errorMessage(const std::string& e) {
    size_t at = e.find(": ");
    return at == std::string::npos ? e : e.substr(at + 2);
}
AdNetworkClient& admobClient() { return AdNetworkClient::admob(); }
AdNetworkClient& unityClient() { return AdNetworkClient::unity(); }
AdNetworkClient& audienceClient() { return AdNetworkClient::audience(); }
// Accepts an empty pointer, so callers can test a unit that was never requested or has been
// dropped.
bool ready(const std::shared_ptr<SimAd>& ad) { return ad && ad->canShow(); }
}  // namespace

// Statics outlive the controller, so a fresh start within the same process needs them put back to
// their initial values by hand.
void AdsManager::resetStatics() {
    Instance.reset();
    isNetConnected = false;
    isAdsRemovedByReward = false;
}

// The three switches read as off while there is no FirebaseManager, which lets the start-up
// routines poll them before it exists.
bool AdsManager::admobSwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->admob; }
bool AdsManager::unitySwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->unity; }
bool AdsManager::facebookSwitch() const { return FirebaseManager::Instance && FirebaseManager::Instance->facebook; }

void AdsManager::awake() {
    keepFirstInstance(Instance, this);
    // A duplicate controller stops here without settings. The same test in start and update keeps
    // it from starting routines or touching the connection flags.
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

// Every AdMob banner shape shares one test id, and so do both interstitials. The Audience Network
// and Unity ids stay as configured.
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
    // The ids are read when a request is made, so the test ids must be in place before the
    // start-up routines below can load anything.
    if (testMode) applyTestUnits();
    CompareDate();
    // The Audience Network client exists on every platform this game builds for, so its
    // start-up always runs.
    startRoutine(AudienceStartup());
    startRoutine(UnityStartup());
    admobClient().onAppStateChanged(onFrameThread(this, [](AdsManager& a, bool fg) { a.OnAppStateChanged(fg); }));
}

// Coming to the foreground is the only change acted on; going to the background is just logged.
void AdsManager::OnAppStateChanged(bool foreground) {
    Log::info(std::string("App State changed to : ") + (foreground ? "Foreground" : "Background"));
    if (foreground) ShowAppOpenAd();
}

void AdsManager::update() {
    if (Instance.get() != this) return;
    // Two flags are kept: the static one is the current state that others read, the member
    // remembers the last state seen here. Their difference marks a return of the connection. Both
    // begin false, so the first online frame also counts as a return and starts AdMob.
    if (Application::internetReachability() != Application::Reachability::NotReachable) {
        isNetConnected = true;
        if (!NetConnected) {
            NetConnected = true;
            // Started again after every loss and return, but one still waiting does the same steps
            // once the values come: a flapping link would otherwise pile up one routine per return.
            if (!admobStartupPending_) {
                // Raised before the routine starts because the routine's own guard lowers it. In
                // the other order, a routine that finished inside startRoutine would leave the
                // flag up for good and block later start-ups.
                admobStartupPending_ = true;
                startRoutine(AdmobStartup());
            }
        }
    } else {
        // This branch runs on every offline frame, not just on the change, so the destroy calls
        // must cope with having nothing left to destroy. Interstitials already held are kept;
        // ShowInterstitialAd refuses them until the connection is back.
        isNetConnected = false;
        NetConnected = false;
        DestroyBanner();
        DestroyAdaptiveBanner();
        if (useMediumRectBanner) DestroyMediumRectBanner();
    }
}

void AdsManager::onDestroy() {
    // A duplicate that goes away must not clear the reference to the controller that was kept.
    if (Instance.get() == this) Instance.reset();
}

namespace {
// Clears the controller's pending start-up when the routine ends or is stopped; the routine's frame
// may outlive the controller, hence the Ref.
struct StartupPending {
    Ref<AdsManager> owner;
    // A pointer to member, because the flag is private: AdmobStartup may name it and passes it in,
    // and this struct then needs no access of its own.
    bool AdsManager::*flag;
    // A destructor runs both when the routine reaches its end and when its frame is destroyed
    // while waiting, so update can start a new start-up in either case.
    ~StartupPending() {
        if (AdsManager* a = owner.get()) a->*flag = false;
    }
};
}  // namespace

// Runs once per return of the connection. The guard comes first so that it covers every wait
// below.
Routine AdsManager::AdmobStartup() {
    StartupPending pending{Ref<AdsManager>(this), &AdsManager::admobStartupPending_};
    // While the switch is off or the values are not in, the routine stays parked here with the
    // pending flag up, and further returns of the connection add no second copy.
    WaitUntil switches = waitUntil([this] { return admobSwitch() && FirebaseManager::isVariablesFetched.load(); });
    co_await switches;
    // Both arguments of the report are ignored: the arrival of a report is what releases the wait
    // below, whatever its outcome.
    admobClient().initialize(onFrameThread(this, [](AdsManager& a, bool, std::string) { a.isAdsInitialized = true; }));
    // The flag stays true after the first start-up, so a later run, after a lost connection, finds
    // this condition already met.
    WaitUntil initialised = waitUntil([this] { return isAdsInitialized; });
    co_await initialised;
    // Looked up after the waits, as the manager may have changed during them. Without it the units
    // that hang on its remote flags are skipped, while the others go through their own checks.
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
    // This polls the client itself, not the report. A failed initialization is only logged, and no
    // Audience Network load is made from here until the client says it is initialized.
    WaitUntil initialised = waitUntil([] { return audienceClient().isInitialized(); });
    co_await initialised;
    LoadFacebookBanner();
    InitializeAndLoadFacebookInterstitialAd();
    InitializeAndLoadFacebookRewardedVideoAd();
}

Routine AdsManager::UnityStartup() {
    WaitUntil switches = waitUntil([this] { return unitySwitch() && FirebaseManager::isVariablesFetched.load(); });
    co_await switches;
    // With no game id this routine does not initialize the client, but it still waits, so the
    // loops start if InitializeUnityAds is called from elsewhere.
    if (!UnityAdId.empty()) InitializeUnityAds();
    WaitUntil initialised = waitUntil([] { return unityClient().isInitialized(); });
    co_await initialised;
    // Each unit gets its own endless loop, so a load in progress on one never holds up the other.
    startRoutine(UnityLoadLoop(false));
    startRoutine(UnityLoadLoop(true));
}

// This loop is what retries Unity units: a failed, shown or closed unit only has its flags
// cleared, and a later pass requests it again. Passes that find the unit loading or ready do
// nothing.
Routine AdsManager::UnityLoadLoop(bool rewarded) {
    co_await waitSeconds(2.f);
    for (;;) {
        loadUnityUnit(rewarded);
        // Worked out anew on each pass, so a changed setting takes effect after the current wait.
        // With 3 the passes fall at about 2, 5 and 8 seconds; zero or a negative value gives one
        // second, which keeps the loop from spinning without a pause.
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

// ---- AdMob full-screen units ----

void AdsManager::loadFullScreen(const FullScreenUnit& u) {
    // The record's members are pointers to members, applied to this controller with ->*. A null
    // one means that the unit has no such flag, and the step is skipped.
    if (u.loading) this->*u.loading = true;
    if (u.loadingLine) Log::info(u.loadingLine);
    AdCallbacks cb;
    // The record is captured by reference and used long after this function returns, so it must
    // have static storage, as the constants below do.
    cb.loaded = onFrameThread(this, [&u](AdsManager& a, std::string info) {
        // A record that sets loadingLineInReports must also have a loadingLine, since the reports
        // log it without testing it.
        if (u.loadingLineInReports) Log::info(u.loadingLine);
        Log::info(u.loadedLine + info);
        if (u.loading) a.*u.loading = false;
    });
    // Emptying the pointer matters as much as lowering the flag: LoadAndRequestInterstitial makes
    // no request while an object is held. A failed load is not repeated here; the next
    // availability test asks again.
    cb.failedToLoad = onFrameThread(this, [&u](AdsManager& a, std::string error) {
        if (u.loadingLineInReports) Log::info(u.loadingLine);
        Log::error(u.failedLine + error);
        if (u.loading) a.*u.loading = false;
        (a.*u.ad).reset();
    });
    if (u.pays) cb.earnedReward = onFrameThread(this, [](AdsManager& a) { a.UserEarnedReward(); });
    if (u.reload) {
        // The used ad is dropped before the reload, because a reload that finds the pointer still
        // set would return without a request. The same order holds for a failed show.
        cb.closed = onFrameThread(this, [&u](AdsManager& a, ShowOutcome) {
            (a.*u.ad).reset();
            (a.*u.reload)();
            Log::info(u.closedLine);
        });
        cb.failedToShow = onFrameThread(this, [&u](AdsManager& a, std::string error) {
            (a.*u.ad).reset();
            (a.*u.reload)();
            Log::error(u.showFailedLine + error);
        });
    }
    // A reference to the member itself, so the assignment below stores the new ad in the
    // controller.
    std::shared_ptr<SimAd>& ad = this->*u.ad;
    if (u.replacesOld && ad) ad->destroy();
    ad = admobClient().load(u.format, this->*u.id, std::move(cb));
}

namespace {
// The reload step leads back to this same record, which closes the cycle: an ad that is closed or
// fails to show is dropped and the next one requested.
constexpr FullScreenUnit kInterstitial{
    .ad = &AdsManager::admobInterstitialAd,
    .id = &AdsManager::admobInterstitialId,
    .format = AdFormat::Interstitial,
    .loading = &AdsManager::isInterstitialAdLoading,
    .reload = &AdsManager::LoadAndRequestInterstitial,
    .loadedLine = "Interstitial ad loaded with response : ",
    .failedLine = "interstitial ad failed to load an ad id : with error : ",
    .closedLine = "Interstitial ad full screen content closed.",
    .showFailedLine = "Interstitial ad failed to open full screen content with error : "};
// Shown once, on the way out of the loading screen: nothing loads it again.
constexpr FullScreenUnit kInterstitialOnLoading{
    .ad = &AdsManager::admobInterstitialAdOnLoading,
    .id = &AdsManager::admobInterstitialIdOnLoading,
    .format = AdFormat::InterstitialOnLoading,
    .loadedLine = "Loading Admob Interstitial loaded with response : ",
    .failedLine = "Loading Admob Interstitial failed to load an ad id : with error : "};
}  // namespace

void AdsManager::InitializeAdmobInterstitialAd() {
    // These checks belong to the first request; LoadAndRequestInterstitial does not repeat them.
    if (isAdsRemovedByReward || !admobSwitch()) return;
    if (admobInterstitialId.empty()) {
        Log::info("Admob Interstitial ID Cannot Be Empty...");
        return;
    }
    LoadAndRequestInterstitial();
}

void AdsManager::LoadAndRequestInterstitial() {
    // The object is held from the request on; it can be shown once it reports loaded.
    if (!admobInterstitialAd) loadFullScreen(kInterstitial);
}

// Not a pure query: when no ad is ready and none is loading, it requests one. That call still
// returns false, and a later one returns true once the load has reported.
bool AdsManager::IsAdmobInterstitialLoaded() {
    if (isAdsRemovedByReward || !admobSwitch()) return false;
    if (ready(admobInterstitialAd)) return true;
    // The flag tells an ad still on its way from one that is spent. Without this test each poll
    // would throw away the pending request and begin another.
    if (!isInterstitialAdLoading) {
        admobInterstitialAd.reset();
        LoadAndRequestInterstitial();
        Log::error("Interstitial Ad Loaing is Calling");
    }
    return false;
}

void AdsManager::InitializeAdmobInterstitialAdOnLoading() {
    if (isAdsRemovedByReward) return;
    if (admobInterstitialIdOnLoading.empty()) {
        Log::info("Loading Admob Interstitial On Loading ID Cannot Be Empty...");
        return;
    }
    LoadAndRequestInterstitialOnLoading();
}

void AdsManager::LoadAndRequestInterstitialOnLoading() { loadFullScreen(kInterstitialOnLoading); }

// Unlike the test for the regular interstitial, this one never starts a load.
bool AdsManager::IsAdmobInterstitialLoadedOnLoading() {
    if (isAdsRemovedByReward) return false;
    return ready(admobInterstitialAdOnLoading);
}

// ---- Audience Network full-screen units ----

void AdsManager::loadAudience(const AudienceUnit& u) {
    // The loaded flag stops a second request while an unused ad is held, so each report that uses
    // up an ad must clear it before reloading. The ad-free period holds back only the records that
    // ask for it.
    if (!isNetConnected || (u.heldByAdFree && isAdsRemovedByReward) || this->*u.loaded) return;
    if ((this->*u.id).empty()) {
        Log::info(u.emptyIdLine);
        return;
    }
    AdCallbacks cb;
    // A new ad also clears the closed flag, so that the failed-show handler below works again for
    // this ad.
    cb.loaded = onFrameThread(this, [&u](AdsManager& a, std::string) {
        Log::info(u.loadedLine);
        a.*u.loaded = true;
        a.*u.closed = false;
    });
    cb.failedToLoad = onFrameThread(this, [&u](AdsManager& a, std::string error) {
        Log::info(u.failedLine + error);
        a.*u.loaded = false;
        a.*u.closed = false;
    });
    if (u.pays) cb.earnedReward = onFrameThread(this, [](AdsManager& a) { a.FacebookRewardedAdComplete(); });
    cb.closed = onFrameThread(this, [&u](AdsManager& a, ShowOutcome) {
        Log::info(u.closedLine);
        // Cleared before the reload, which would otherwise return at its first check. The closed
        // flag is raised here too, so a failed-show report following the close does not trigger a
        // second reload.
        a.*u.loaded = false;
        a.*u.closed = true;
        (a.*u.reload)();
    });
    // The activity going away without a close: the ad is gone, a new one is loaded.
    cb.failedToShow = onFrameThread(this, [&u](AdsManager& a, std::string) {
        // The close has already dropped this ad and asked for the next one.
        if (a.*u.closed) return;
        Log::info(u.destroyedLine);
        a.*u.loaded = false;
        a.*u.closed = false;
        (a.*u.reload)();
    });
    std::shared_ptr<SimAd>& ad = this->*u.ad;
    // Assigning the pointer would only drop this reference; the old ad is destroyed explicitly
    // before its place is taken.
    if (ad) ad->destroy();
    ad = audienceClient().load(u.format, this->*u.id, std::move(cb));
}

namespace {
// Its reload is the function that loads this very record, so every close requests the next ad,
// unless the checks in loadAudience hold it back.
constexpr AudienceUnit kAudienceInterstitial{
    .ad = &AdsManager::fbInterstitialAd,
    .id = &AdsManager::fbInterstitialId,
    .format = AdFormat::Interstitial,
    .loaded = &AdsManager::isFbInterstitialLoaded,
    .closed = &AdsManager::isFbInterstititalClosed,
    .reload = &AdsManager::InitializeAndLoadFacebookInterstitialAd,
    .heldByAdFree = true,
    .emptyIdLine = "Facebook Interstitial Id Can't Be Empty..",
    .loadedLine = "Facebook Interstitial Ad Loaded.",
    .failedLine = "Facebook Interstitial Ad Failed To Load With Error: ",
    .closedLine = "Interstitial Ad Closed.",
    .destroyedLine = "Interstitial activity destroyed without being closed first."};
}  // namespace

void AdsManager::InitializeAndLoadFacebookInterstitialAd() { loadAudience(kAudienceInterstitial); }

// Only reads the flag kept by the reports; no load is started from here, unlike the AdMob test.
bool AdsManager::IsFacebookInterstitialLoaded() {
    if (isAdsRemovedByReward || !facebookSwitch()) return false;
    return isFbInterstitialLoaded;
}

// ---- Unity Ads units ----

void AdsManager::loadUnityUnit(bool rewarded) {
    // References to the chosen unit's own members, so raising the flag at the end changes the
    // controller.
    bool& loading = rewarded ? isUnityRewardedLoading : isUnityInterstitialLoading;
    bool& isReady = rewarded ? isUnityRewardedReady : isUnityInterstitialReady;
    if (loading || !isNetConnected || isReady) return;
    if (!rewarded && isAdsRemovedByReward) return;
    // A copy that each handler captures by value, since the handlers outlive this call. It also
    // tells settleUnity which unit a report belongs to.
    const std::string unit = rewarded ? unityRewardedId : unityInterstitialId;
    Log::info("Loading Unity Ad: " + unit);
    AdCallbacks cb;
    cb.loaded = onFrameThread(this, [unit](AdsManager& a, std::string) {
        a.settleUnity(unit, true);
        Log::info("Unity Ad: " + unit + " Loaded");
    });
    cb.failedToLoad = onFrameThread(this, [unit](AdsManager& a, std::string e) {
        a.settleUnity(unit, false);
        Log::info("Error loading Ad Unit: " + unit + " Error: " + errorName(e) + " Message: " + errorMessage(e));
    });
    cb.failedToShow = onFrameThread(this, [unit](AdsManager& a, std::string e) {
        a.settleUnity(unit, false);
        Log::info("Error showing Ad Unit: " + unit + "Error: " + errorName(e) + " Message: " + errorMessage(e));
    });
    // Only the rewarded unit pays, and only when watched to the end; any other outcome just
    // settles the unit. It is then neither loading nor ready, and the load loop picks it up again.
    cb.closed = onFrameThread(this, [unit](AdsManager& a, ShowOutcome o) {
        if (unit == a.unityRewardedId && o == ShowOutcome::Completed) {
            a.payReward();
            Log::info("Unity Ads Rewarded Ad Completed");
        }
        a.settleUnity(unit, false);
    });
    (rewarded ? unityRewardedUnit_ : unityInterstitialUnit_) =
        unityClient().load(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, unit, std::move(cb));
    // Raised after the request, unlike in loadFullScreen. This relies on reports not running
    // inside load(), since one that did would have its settled flag overwritten and the unit would
    // count as loading from then on.
    loading = true;
}

// A report on `unit` ends its load; it is then ready, or spent (failed, shown or closed).
void AdsManager::settleUnity(const std::string& unit, bool isReady) {
    // Reports are matched by id against the current settings, so an id must not be changed while
    // its load is out: the report would match neither unit and the loading flag would stay up. If
    // both units share one id, a report settles both.
    if (unit == unityInterstitialId) {
        isUnityInterstitialLoading = false;
        isUnityInterstitialReady = isReady;
    }
    if (unit == unityRewardedId) {
        isUnityRewardedLoading = false;
        isUnityRewardedReady = isReady;
    }
}

// Tests only that an object exists. Whether it is ready is for the caller to check first.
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
    // One gate for all sources: nothing is shown while offline or ad-free, even if an ad is
    // loaded.
    if (isAdsRemovedByReward || !isNetConnected) return;
    auto showAdmob = [this] {
        if (ready(admobInterstitialAd)) admobInterstitialAd->show();
    };
    // The ready flag alone is not enough; the client must report itself initialized as well.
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
        // Unity goes first and AdMob is the fallback. If neither is ready nothing is shown, and no
        // load is started from here.
        case InterstitialAdnetwork::UnityVideoOrAdmobInterstitial:
            if (unityReady())
                showUnityUnit(false);
            else
                showAdmob();
            break;
        default: Log::warnOnce("interstitial-source", "ShowInterstitialAd: no such ad source"); break;
    }
}

// Entries in the argument must be in the fixed order AdMob, Unity Ads, Audience Network, because
// the table's values index them and the returned number has the same meaning.
int AdsManager::firstLoadedByPriority(const std::array<LoadedTest, 3>& loaded) {
    // Each priority's order, as indices of AdMob (0), Unity Ads (1) and Audience Network (2).
    static constexpr size_t kOrder[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 0, 2}};
    // With no FirebaseManager the priority is 0, which the range check turns into -1. The check
    // also keeps the table index within its three rows. Priority 2 reads row 1, {2, 0, 1}: if
    // Audience Network has no ad but AdMob does, the result is 0 and Unity is not asked.
    int priority = FirebaseManager::Instance ? FirebaseManager::Instance->AdsPriority : 0;
    if (priority < 1 || priority > 3) return -1;
    // The tests stop at the first that says yes, so AdMob's reload runs only when those before it have none.
    for (size_t network : kOrder[priority - 1])
        if ((this->*loaded[network])()) return static_cast<int>(network);
    return -1;
}

void AdsManager::ShowInterstitialAdPriority() {
    using N = InterstitialAdnetwork;
    // Indexed by the number firstLoadedByPriority returns, so its order must match that of the
    // tests passed below.
    static constexpr N kShow[3] = {N::AdmobInterstitial, N::UnityInterstitial, N::FacebookInterstitial};
    int network = firstLoadedByPriority({&AdsManager::IsAdmobInterstitialLoaded, &AdsManager::IsUnityInterstitialLoaded,
                                         &AdsManager::IsFacebookInterstitialLoaded});
    // The availability tests do not look at the connection, so a network can be picked while
    // offline; ShowInterstitialAd then refuses it.
    if (network >= 0) ShowInterstitialAd(kShow[network]);
}

}  // namespace rs
namespace rs {

void AdsManager::bind(ClassBinder<AdsManager>& b) {
    using A = AdsManager;
    // The address of the static reference is handed over, not its present value, so binding does
    // not need a controller to exist yet. The strings are the names scripts use, so renaming a
    // member here must leave its string alone. Ad objects and the pending start-up flag are not
    // exposed.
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
