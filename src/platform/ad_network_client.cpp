/*
 * Plays out the life of test ads for three networks, with outcomes and delays read from
 * ServiceWorld. load() fixes the answer at once and schedules its delivery; show() turns a loaded
 * full-screen ad into the shared cover, and finishCover() later removes it and reports. Each
 * client's jobs are scheduled on its own worker, so an ad's state lives in atomics, while the
 * banner list and app listener are guarded by m_ and the cover by g_coverMutex. Banners skip the
 * cover: they count as on screen while loaded and visible.
 */
#include "platform/ad_network_client.h"

#include "engine/application.h"
#include "platform/service_clock.h"
#include "platform/service_world.h"

namespace rs {

namespace {
// The full-screen ad now showing. A finish job may end it only if it carries the same token; the
// times in info are for readers and end nothing.
struct Cover {
    std::shared_ptr<SimAd> ad;
    CoverInfo info;
    uint64_t token = 0;
    ShowOutcome outcome = ShowOutcome::Completed;
};
std::mutex g_coverMutex;
std::optional<Cover> g_cover;
// Grows under g_coverMutex and is not set back by resetAll(), so a finish job left from before a
// reset cannot match a later cover.
uint64_t g_coverToken = 0;
// Where a tap on a test ad leads.
constexpr const char* kTestAdPage = "https://example.com/test-ad";
}  // namespace

const char* formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::InterstitialOnLoading: return "interstitialOnLoading";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::Adaptive: return "adaptive";
        case AdFormat::Mrec: return "mrec";
        case AdFormat::AppOpen: return "appOpen";
        case AdFormat::Native: return "native";
    }
    return "?";
}

bool isFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::InterstitialOnLoading || f == AdFormat::Rewarded ||
           f == AdFormat::AppOpen;
}

// ---- SimAd ----

SimAd::SimAd(AdNetworkClient& client, AdFormat format, std::string unit, AdCallbacks callbacks)
    : client_(client), format_(format), unit_(std::move(unit)), cb_(std::move(callbacks)) {}

const std::string& SimAd::network() const { return client_.name(); }
bool SimAd::isLoaded() const { return state_.load(std::memory_order_acquire) == Loaded; }
// show() moves the state from Loaded to Shown, so being loaded already implies not yet shown and
// not destroyed.
bool SimAd::canShow() const { return isLoaded(); }
bool SimAd::destroyed() const { return state_.load(std::memory_order_acquire) == Destroyed; }

void SimAd::show() {
    if (!isFullScreen(format_)) return;
    // Jobs hold this pointer so the ad outlives the caller's own reference. It requires an ad
    // owned by a shared_ptr, as load() makes it.
    auto self = shared_from_this();
    int expected = Loaded;
    // One atomic step from Loaded to Shown: of two calls at the same time one wins, and the other
    // reports a failure.
    if (!state_.compare_exchange_strong(expected, Shown, std::memory_order_acq_rel)) {
        client_.schedule(0, [self] {
            // The state is read when the job runs, so the message fits the ad's state at that
            // time, and an ad destroyed meanwhile stays silent.
            if (!self->destroyed() && self->cb_.failedToShow)
                self->cb_.failedToShow(self->state_.load() == Shown ? "ALREADY_SHOWN: the ad has already been shown"
                                                                    : "NOT_READY: the ad is not ready to be shown");
        });
        return;
    }
    ServiceWorld& world = ServiceWorld::get();
    // The ad is already Shown here, so a show that the world makes fail still uses it up.
    std::string path = client_.worldPath(format_);
    std::string how = world.text(path + ".show");
    if (how == "failed") {
        client_.schedule(0, [self] {
            if (self->cb_.failedToShow)
                self->cb_.failedToShow("INTERNAL_ERROR: the ad failed to open full screen content");
        });
        return;
    }
    world.recordShown(client_.name(), formatName(format_));
    // Any text other than "failed" or "skipped" counts as a completed show.
    client_.startCover(self, world.seconds(path + ".duration"),
                       how == "skipped" ? ShowOutcome::Skipped : ShowOutcome::Completed);
}

void SimAd::destroy() {
    state_.store(Destroyed, std::memory_order_release);
    visible_.store(false, std::memory_order_release);
}

void SimAd::setVisible(bool visible) {
    if (destroyed()) return;
    // The exchange returns the old value, so repeating setVisible(true) records one showing. A
    // banner made visible before it has loaded is recorded by the job in load() instead.
    bool was = visible_.exchange(visible, std::memory_order_acq_rel);
    if (visible && !was && isLoaded()) ServiceWorld::get().recordShown(client_.name(), formatName(format_));
}
bool SimAd::visible() const { return visible_.load(std::memory_order_acquire) && isLoaded(); }
void SimAd::setSlot(BannerSlot slot) { slot_.store(static_cast<int>(slot), std::memory_order_release); }
BannerSlot SimAd::slot() const { return static_cast<BannerSlot>(slot_.load(std::memory_order_acquire)); }

NativeAssets SimAd::nativeAssets() const {
    if (format_ != AdFormat::Native || !isLoaded()) return {};
    return {"Test ad: " + client_.name() + " native", "A game you may like, shown by the test network.", "Install",
            "icon", "adchoices"};
}

bool SimAd::registerBodyElement() {
    // Registration is refused until a native ad has loaded, and click() needs it, so a tap before
    // then opens nothing and is not recorded.
    bool ok = format_ == AdFormat::Native && isLoaded();
    if (ok) registered_.store(true, std::memory_order_release);
    return ok;
}

bool SimAd::click() {
    if (!registered_.load(std::memory_order_acquire) || !isLoaded()) return false;
    ServiceWorld::get().recordClicked(client_.name(), formatName(format_));
    Application::openURL(kTestAdPage);
    return true;
}

// ---- AdNetworkClient ----

AdNetworkClient::AdNetworkClient(std::string name, bool bannersShowOnLoad)
    : name_(std::move(name)), bannersShowOnLoad_(bannersShowOnLoad), worker_(name_) {}

// Built on first use and kept for the program's life. The flag makes banners of this network
// appear as soon as they load; those of the other two wait for setVisible(true).
AdNetworkClient& AdNetworkClient::admob() {
    static AdNetworkClient c("admob", true);
    return c;
}
AdNetworkClient& AdNetworkClient::unity() {
    static AdNetworkClient c("unity", false);
    return c;
}
AdNetworkClient& AdNetworkClient::audience() {
    static AdNetworkClient c("audience", false);
    return c;
}
AdNetworkClient* AdNetworkClient::byName(const std::string& name) {
    if (name == "admob") return &admob();
    if (name == "unity") return &unity();
    if (name == "audience") return &audience();
    return nullptr;
}

std::string AdNetworkClient::worldPath(AdFormat f) const { return name_ + "." + formatName(f); }

void AdNetworkClient::schedule(double delay, std::function<void()> job) {
    ServiceClock::get().schedule(delay, worker_, std::move(job));
}

void AdNetworkClient::initialize(std::function<void(bool, std::string)> done) {
    ServiceWorld& world = ServiceWorld::get();
    // Read now, not when the delay ends, so a change in the world during the wait does not alter
    // the answer.
    bool ok = world.flag(name_ + ".init");
    schedule(world.seconds(name_ + ".initLatency"), [this, ok, done = std::move(done)] {
        // Set before done() is called, so the callback can load ads straight away.
        if (ok) initialized_.store(true, std::memory_order_release);
        done(ok, ok ? "" : "INTERNAL_ERROR: the network could not be initialised");
    });
}

std::shared_ptr<SimAd> AdNetworkClient::load(AdFormat format, const std::string& unit, AdCallbacks callbacks) {
    auto ad = std::make_shared<SimAd>(*this, format, unit, std::move(callbacks));
    ServiceWorld& world = ServiceWorld::get();
    std::string path = worldPath(format);
    // The answer is fixed when the request leaves; it arrives after the format's latency.
    std::string error;
    // The first failing check wins: an empty unit on a network not yet initialised reports
    // NOT_INITIALIZED. Unknown formats are caught before the fill flag is looked up.
    if (!isInitialized())
        error = "NOT_INITIALIZED: the network has not been initialised";
    else if (unit.empty())
        error = "INVALID_REQUEST: empty ad unit";
    else if (!world.hasFormat(name_, formatName(format)))
        error = "INVALID_REQUEST: " + name_ + " has no " + formatName(format) + " ads";
    else if (!world.net())
        error = "NETWORK_ERROR: no connection";
    else if (!world.flag(path + ".fill"))
        error = "NO_FILL: no ad to show";
    // What remains here is banner, adaptive and mrec. Visibility is set before the job is
    // scheduled, so the job sees it; the list holds weak pointers and does not keep an ad alive.
    if (!isFullScreen(format) && format != AdFormat::Native) {
        ad->visible_.store(bannersShowOnLoad_);
        std::lock_guard<std::mutex> lock(m_);
        bannerViews_.push_back(ad);
    }
    // A format the network lacks has its error scheduled with no delay.
    double latency = world.hasFormat(name_, formatName(format)) ? world.seconds(path + ".latency") : 0.0;
    schedule(latency, [ad, error] {
        // A destroyed ad reports nothing and leaves nothing on screen.
        if (ad->destroyed()) return;
        if (!error.empty()) {
            ad->state_.store(SimAd::Failed, std::memory_order_release);
            if (ad->cb_.failedToLoad) ad->cb_.failedToLoad(error);
            return;
        }
        ServiceWorld::get().recordLoaded(ad->network(), formatName(ad->format()));
        // The state changes before the loaded callback runs, so that callback may call show() at
        // once.
        ad->state_.store(SimAd::Loaded, std::memory_order_release);
        // A banner already visible is first seen now, so its showing is recorded here. A hidden
        // one is recorded by setVisible() later.
        if (ad->visible_.load()) ServiceWorld::get().recordShown(ad->network(), formatName(ad->format()));
        if (ad->cb_.loaded) ad->cb_.loaded("TestAdapter (" + ad->network() + " " + formatName(ad->format()) + ")");
    });
    return ad;
}

void AdNetworkClient::onAppStateChanged(std::function<void(bool)> listener) {
    std::lock_guard<std::mutex> lock(m_);
    appListener_ = std::move(listener);
}

void AdNetworkClient::appStateChanged(bool foreground) {
    std::function<void(bool)> listener;
    {
        std::lock_guard<std::mutex> lock(m_);
        // The job gets its own copy, so a listener replaced after this point does not affect a
        // report already scheduled, and m_ is not held while the listener runs.
        listener = appListener_;
    }
    if (listener) schedule(0, [listener, foreground] { listener(foreground); });
}

std::vector<BannerInfo> AdNetworkClient::banners() const {
    std::vector<BannerInfo> out;
    std::lock_guard<std::mutex> lock(m_);
    // Ads that are gone fail to lock and are skipped, as are hidden, unloaded and destroyed ones.
    for (auto& w : bannerViews_)
        if (auto ad = w.lock(); ad && ad->visible()) out.push_back({name_, formatName(ad->format()), ad->slot()});
    return out;
}

// Forgets the initialisation, banners and listener, but cancels no scheduled job.
void AdNetworkClient::reset() {
    initialized_.store(false, std::memory_order_release);
    std::lock_guard<std::mutex> lock(m_);
    bannerViews_.clear();
    appListener_ = nullptr;
}

void AdNetworkClient::startCover(const std::shared_ptr<SimAd>& ad, double duration, ShowOutcome outcome) {
    uint64_t token;
    {
        std::lock_guard<std::mutex> lock(g_coverMutex);
        // Token and cover change under one lock, so a finish job sees both or neither. If this
        // cover gets 5 and closeCover() changes it to 6, the timed job for 5 finds a mismatch and
        // returns, and the job for 6 ends the cover.
        token = ++g_coverToken;
        double now = ServiceClock::get().now();
        g_cover = Cover{ad, {name_, formatName(ad->format()), now, now + duration}, token, outcome};
    }
    schedule(duration, [token, outcome] { finishCover(token, outcome); });
}

// On the ad's network thread: the ad leaves the screen and reports how it ended.
void AdNetworkClient::finishCover(uint64_t token, ShowOutcome outcome) {
    std::shared_ptr<SimAd> ad;
    {
        std::lock_guard<std::mutex> lock(g_coverMutex);
        if (!g_cover || g_cover->token != token) return;
        // The ad is taken out under the lock and its callbacks run after it is released; a
        // callback that shows the next ad needs the same mutex and would otherwise deadlock.
        ad = g_cover->ad;
        g_cover.reset();
    }
    if (ad->destroyed()) return;
    // The reward is reported before the close, so the closed callback can rely on it having
    // arrived.
    if (ad->format() == AdFormat::Rewarded && outcome == ShowOutcome::Completed && ad->cb_.earnedReward)
        ad->cb_.earnedReward();
    if (ad->cb_.closed) ad->cb_.closed(outcome);
}

// Returns a copy. The cover stays until finishCover() runs, even once endsAt has passed.
std::optional<CoverInfo> AdNetworkClient::cover() {
    std::lock_guard<std::mutex> lock(g_coverMutex);
    if (!g_cover) return std::nullopt;
    return g_cover->info;
}

void AdNetworkClient::closeCover() {
    std::lock_guard<std::mutex> lock(g_coverMutex);
    if (!g_cover) return;
    // Closed before the end: a rewarded ad pays nothing.
    uint64_t token = ++g_coverToken;
    // The new token disarms the timed finish job. A second call before the new job runs takes
    // another token, so still just one job ends the cover.
    g_cover->token = token;
    // Other formats keep the outcome chosen at show().
    ShowOutcome outcome = g_cover->ad->format() == AdFormat::Rewarded ? ShowOutcome::Skipped : g_cover->outcome;
    g_cover->ad->client_.schedule(0, [token, outcome] { finishCover(token, outcome); });
}

void AdNetworkClient::resetAll() {
    {
        std::lock_guard<std::mutex> lock(g_coverMutex);
        g_cover.reset();
    }
    admob().reset();
    unity().reset();
    audience().reset();
}

}  // namespace rs
