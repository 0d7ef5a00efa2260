// Simulated client of one ad network (AdMob, Unity Ads, Audience Network): initialisation, ad
// objects that load (fill or no fill), show (completed, skipped or failed), reward and close, as
// the world says. Every report arrives on the network's own thread; an ad object is used once.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/worker.h"

namespace rs {

enum class AdFormat { Interstitial, InterstitialOnLoading, Rewarded, Banner, Adaptive, Mrec, AppOpen, Native };
const char* formatName(AdFormat f);
bool isFullScreen(AdFormat f);

enum class BannerSlot { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ShowOutcome { Completed, Skipped };

// Each is called on the network's thread.
struct AdCallbacks {
    std::function<void(const std::string& responseInfo)> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void()> earnedReward;
    std::function<void(ShowOutcome)> closed;
};

struct NativeAssets {
    std::string headline, body, callToAction, icon, adChoices;
};

class AdNetworkClient;

class SimAd : public std::enable_shared_from_this<SimAd> {
public:
    SimAd(AdNetworkClient& client, AdFormat format, std::string unit, AdCallbacks callbacks);

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    const std::string& network() const;
    bool isLoaded() const;
    // Loaded, not yet shown and not destroyed.
    bool canShow() const;
    // Full-screen formats: covers the game until it closes. A second show reports a failure.
    void show();
    // Reports stop; a banner leaves the screen.
    void destroy();
    bool destroyed() const;

    // Banner views.
    void setVisible(bool visible);
    bool visible() const;
    void setSlot(BannerSlot slot);
    BannerSlot slot() const;

    NativeAssets nativeAssets() const;
    // The element whose taps count as taps on the ad; false when the ad is not loaded.
    bool registerBodyElement();
    // A tap on the registered element: the network opens the ad's page. False when nothing is
    // registered or the ad is not loaded.
    bool click();

private:
    friend class AdNetworkClient;
    enum State : int { Loading, Loaded, Failed, Shown, Destroyed };
    AdNetworkClient& client_;
    AdFormat format_;
    std::string unit_;
    AdCallbacks cb_;
    std::atomic<int> state_{Loading};
    std::atomic<bool> visible_{false};
    std::atomic<int> slot_{static_cast<int>(BannerSlot::Top)};
    std::atomic<bool> registered_{false};
};

// A full-screen ad on screen.
struct CoverInfo {
    std::string network, format;
    double startedAt = 0, endsAt = 0;  // service clock
};

// A banner on screen, for the window to draw.
struct BannerInfo {
    std::string network, format;
    BannerSlot slot;
};

class AdNetworkClient {
public:
    static AdNetworkClient& admob();
    static AdNetworkClient& unity();
    static AdNetworkClient& audience();
    static AdNetworkClient* byName(const std::string& name);

    const std::string& name() const { return name_; }
    // `done(ok, error)` on the network's thread after the world's initLatency.
    void initialize(std::function<void(bool, std::string)> done);
    bool isInitialized() const { return initialized_.load(std::memory_order_acquire); }
    std::shared_ptr<SimAd> load(AdFormat format, const std::string& unit, AdCallbacks callbacks);

    // The app moving between background and foreground (AdMob reports it).
    void onAppStateChanged(std::function<void(bool foreground)> listener);
    void appStateChanged(bool foreground);

    std::vector<BannerInfo> banners() const;
    void reset();

    // The one full-screen ad of any network on screen, if any.
    static std::optional<CoverInfo> cover();
    // The player closes it now (a rewarded ad closed early is skipped).
    static void closeCover();
    static void resetAll();

private:
    friend class SimAd;
    explicit AdNetworkClient(std::string name, bool bannersShowOnLoad);
    void startCover(const std::shared_ptr<SimAd>& ad, double duration, ShowOutcome outcome);
    static void finishCover(uint64_t token, ShowOutcome outcome);
    void schedule(double delay, std::function<void()> job);
    std::string worldPath(AdFormat f) const;

    std::string name_;
    bool bannersShowOnLoad_;
    Worker worker_;
    std::atomic<bool> initialized_{false};
    mutable std::mutex m_;
    std::vector<std::weak_ptr<SimAd>> bannerViews_;
    std::function<void(bool)> appListener_;
};

}  // namespace rs
