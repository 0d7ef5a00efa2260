#include "ads/services.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "ads/get_image_from_url.h"
#include "ads/reward_dispatch.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "platform/ad_network_client.h"
#include "platform/analytics_client.h"
#include "platform/analytics_report.h"
#include "platform/consent_client.h"
#include "platform/http_image.h"
#include "platform/service_clock.h"
#include "platform/service_step.h"
#include "platform/service_world.h"

namespace rs::services {

void resetWorld(bool online) { ServiceWorld::get().reset(online); }
bool loadWorld(const std::string& file, std::string& error) { return ServiceWorld::get().load(file, error); }
bool setWorld(const std::string& path, const std::string& value, std::string& error) {
    return ServiceWorld::get().set(path, value, error);
}

void setNet(bool online) {
    std::string ignored;
    ServiceWorld::get().set("net", online ? "true" : "false", ignored);
    Application::setOnline(online);
}

nlohmann::json worldRecord() {
    nlohmann::json r = ServiceWorld::get().record();
    r["linksOpened"] = Application::openedLinks();
    return r;
}

void attach(Engine& engine) {
    resetServiceClients();
    clearRewardReceivers();
    Application::setOnline(ServiceWorld::get().net());
    engine.serviceHook = [](float seconds) { return stepServices(seconds); };
}

std::string analyticsPathFor(const std::string& prefsPath) {
    if (prefsPath.empty() || prefsPath == ":memory:") return "";
    return (std::filesystem::path(prefsPath).parent_path() / "analytics.db").string();
}

void openAnalyticsStore(const std::string& prefsPath) { AnalyticsClient::get().openStore(analyticsPathFor(prefsPath)); }
void flushAnalytics() { AnalyticsClient::get().flush(); }

int printReport(const std::string& prefsPath, const std::string& csvPath, std::ostream& out) {
    std::string db = analyticsPathFor(prefsPath);
    std::vector<std::string> names;
    std::string error;
    if (db.empty() || !std::filesystem::exists(db)) {
        out << "no analytics recorded yet" << (db.empty() ? "" : " (" + db + ")") << "\n";
    } else if (!readEventNames(db, names, error)) {
        out << "cannot read " << db << ": " << error << "\n";
        return 1;
    }
    Funnel f = funnelFromEvents(names);
    printFunnel(f, out);
    std::ofstream csv(csvPath);
    if (!csv) {
        out << "cannot write " << csvPath << "\n";
        return 1;
    }
    writeFunnelCsv(f, csv);
    out << "written to " << csvPath << "\n";
    return 0;
}

std::optional<FullScreenView> fullScreenAd() {
    auto c = AdNetworkClient::cover();
    if (!c) return std::nullopt;
    double left = c->endsAt - ServiceClock::get().now();
    return FullScreenView{c->network, c->format, left > 0 ? left : 0};
}

void closeFullScreenAd() { AdNetworkClient::closeCover(); }

std::vector<BannerView> banners() {
    std::vector<BannerView> out;
    for (AdNetworkClient* n : {&AdNetworkClient::admob(), &AdNetworkClient::audience()})
        for (const BannerInfo& b : n->banners()) out.push_back({b.network, b.format, static_cast<int>(b.slot)});
    return out;
}

bool consentFormShowing() { return ConsentClient::get().formShowing(); }
void dismissConsentForm() { ConsentClient::get().dismissForm(); }

std::optional<PictureView> picture(const std::string& textureName) {
    const DownloadedImage* img = GetImageFromURL::picture(textureName);
    if (!img || img->rgba.empty()) return std::nullopt;
    return PictureView{img->width, img->height, img->rgba.data()};
}

}  // namespace rs::services
