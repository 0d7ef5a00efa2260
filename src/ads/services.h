// What the runner, the command line and the window may ask of the simulated services, so that
// only src/ads/ talks to the clients: the world, its record, the run's start, the analytics store
// and report, and what the window draws over the game.
#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rs {

class Engine;

namespace services {

// The world: every value at its default; `online` false is the runner's world without a file.
void resetWorld(bool online);
bool loadWorld(const std::string& file, std::string& error);
bool setWorld(const std::string& path, const std::string& value, std::string& error);
void setNet(bool online);
// Every value of the world in force now, as JSON text, and a world from such a text (a replay's).
std::string worldValues();
bool loadWorldText(const std::string& text, std::string& error);
// The state document's `world`.
nlohmann::json worldRecord();

// A new run on this engine: the clients start over and the service clock drives its frames.
void attach(Engine& engine);

// Analytics.
// The event table beside the preference store (none for ":memory:").
void openAnalyticsStore(const std::string& prefsPath);
// The end of a run: a last try (which does not wait for a lock) for events still waiting, then closed.
void closeAnalyticsStore();
std::string analyticsPathFor(const std::string& prefsPath);
// Prints the funnel and writes it as CSV; returns the exit code.
int printReport(const std::string& prefsPath, const std::string& csvPath, std::ostream& out);

// What the window draws over the game.
struct FullScreenView {
    std::string network, format;
    double secondsLeft = 0;
};
struct BannerView {
    std::string network, format;
    int slot = 0;  // AdPosition
};
std::optional<FullScreenView> fullScreenAd();
void closeFullScreenAd();
std::vector<BannerView> banners();
bool consentFormShowing();
// A downloaded picture by the texture name its RawImage carries (RGBA rows, top first).
struct PictureView {
    int width = 0, height = 0;
    const unsigned char* rgba = nullptr;
};
std::optional<PictureView> picture(const std::string& textureName);
void dismissConsentForm();

}  // namespace services
}  // namespace rs
